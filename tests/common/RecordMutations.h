#pragma once
// A table of one-member changes to a value record, for the test that its copy is deep and
// its operator== reads every member: a member forgotten in operator== makes a changed
// copy compare equal, which undo and the dialogs would take for "nothing changed".
//
// Each test function takes the table as its _data() rows, one row per member.

#include <QtTest>

#include <functional>
#include <vector>

template <typename Record>
struct Mutation
{
    const char* name;
    std::function<void(Record&)> apply;
};

template <typename Record>
void addMutationRows(const std::vector<Mutation<Record>>& mutations)
{
    QTest::addColumn<int>("which");
    for (int i = 0; i < int(mutations.size()); ++i)
        QTest::newRow(mutations[i].name) << i;
}

// A copy is equal; changing any one member of the copy makes it unequal and leaves the
// original untouched (so lists and images are copied, not shared by reference).
template <typename Record>
void checkMutation(const Record& original, const std::vector<Mutation<Record>>& mutations,
                   int which)
{
    const Record before = original;
    Record copy = original;
    QVERIFY(copy == original);
    mutations[which].apply(copy);
    QVERIFY(copy != original);
    QVERIFY(!(copy == original));
    QVERIFY(original == before);
    copy = original;
    QVERIFY(copy == original);
}
