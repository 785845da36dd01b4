/*
 * Checks that undo records come back last in first out, with their shapes intact and cut off from
 * later edits. One table of mutations drives the copy and equality test, giving both its data rows
 * and the change applied for a row.
 */
#include "RecordMutations.h"
#include "UndoStack.h"

#include <QtTest>

namespace {

Shape fieldShape(const QString& name, const QRect& rect)
{
    Shape s(Shape::TextField, QColor(), QString(), rect);
    s.setName(name);
    s.setIsField(true);
    // The defaults replace the whole property set, so they must come before the name and kind are
    // filled in.
    s.fieldProperties() = defaultFieldProperties();
    s.fieldProperties().name = name;
    s.fieldProperties().fieldKind = FieldProperties::KindTextField;
    // A zoom other than 1 makes rect() differ from baseRect(), so a record that lost either one
    // shows up.
    s.setZoom(1.5, false, true);
    return s;
}

const std::vector<Mutation<UndoRecord>>& recordMutations()
{
    // Rows are picked by position, so both users must read this same table. Each change must
    // differ from the record built in recordCopyAndEquality: index 2 becomes 4, width 10 becomes
    // 11.
    static const std::vector<Mutation<UndoRecord>> m = {
        { "index", [](UndoRecord& r) { r.index = 4; } },
        { "shape", [](UndoRecord& r) { r.shape.setBaseRect(QRect(0, 0, 11, 10)); } },
        { "field inside shape", [](UndoRecord& r) { r.shape.fieldProperties().value = "v"; } },
    };
    return m;
}

} // namespace

class tst_UndoStack : public QObject
{
    Q_OBJECT

private slots:
    void lastInFirstOut();
    void popReturnsTheWholeShape();
    void keepsEveryRecord();
    void recordCopyAndEquality_data();
    void recordCopyAndEquality();
};

void tst_UndoStack::lastInFirstOut()
{
    // Each page has its own stack: records pushed on one never come off another.
    UndoStack stack;
    UndoStack otherPage;
    QVERIFY(stack.isEmpty());
    const UndoRecord first(0, fieldShape("a", QRect(0, 0, 10, 10)));
    const UndoRecord second(3, fieldShape("b", QRect(5, 5, 20, 20)));
    const UndoRecord elsewhere(1, fieldShape("c", QRect(1, 1, 5, 5)));
    stack.push(first);
    otherPage.push(elsewhere);
    stack.push(second);
    QCOMPARE(stack.size(), 2);
    QCOMPARE(otherPage.size(), 1);
    QVERIFY(stack.pop() == second);
    QVERIFY(stack.pop() == first);
    QVERIFY(stack.isEmpty());
    QVERIFY(otherPage.pop() == elsewhere);
    QVERIFY(otherPage.isEmpty());
}

void tst_UndoStack::popReturnsTheWholeShape()
{
    Shape s = fieldShape("street", QRect(10, 20, 100, 50));
    // Gives the shape a nested list element, whose type is edited after the push to show whether
    // the record shares it.
    s.fieldProperties().actions.push_back(pdf_action_t());
    UndoStack stack;
    stack.push(UndoRecord(7, s));

    // Changing the page's shape afterwards does not reach the record.
    const Shape before = s;
    s.setRect(QRect(0, 0, 1, 1));
    s.fieldProperties().actions[0].type = "URI";
    s.setName("other");

    const UndoRecord back = stack.pop();
    QCOMPARE(back.index, 7);
    QVERIFY(back.shape == before);
    QCOMPARE(back.shape.baseRect(), QRect(10, 20, 100, 50));
    // Base rect times 1.5: the corner (10, 20) becomes (15, 30) and the size 100 x 50 becomes 150
    // x 75. QRect's far corner is inclusive, hence 15 + 150 - 1 = 164 and 30 + 75 - 1 = 104.
    QCOMPARE(back.shape.rect(), QRect(QPoint(15, 30), QPoint(164, 104)));
    QCOMPARE(back.shape.name(), QString("street"));
    QVERIFY(back.shape.fieldProperties().actions[0].type.isEmpty());
}

void tst_UndoStack::keepsEveryRecord()
{
    UndoStack stack;
    const Shape s = fieldShape("f", QRect(0, 0, 10, 10));
    for (int i = 0; i < 1000; ++i)
        stack.push(UndoRecord(i, s));
    QCOMPARE(stack.size(), 1000);
    // Popping from 999 down to 0 shows that old records are not dropped as the stack grows.
    for (int i = 999; i >= 0; --i)
        QCOMPARE(stack.pop().index, i);
    QVERIFY(stack.isEmpty());
}

void tst_UndoStack::recordCopyAndEquality_data()
{
    addMutationRows(recordMutations());
}

void tst_UndoStack::recordCopyAndEquality()
{
    QFETCH(int, which);
    checkMutation(UndoRecord(2, fieldShape("f", QRect(0, 0, 10, 10))), recordMutations(), which);
}

QTEST_GUILESS_MAIN(tst_UndoStack)
#include "tst_UndoStack.moc"
