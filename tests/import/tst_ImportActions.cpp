// Actions of links and widgets: every action type with what it keeps, the triggers of
// A and AA in their order, Next chains, chains that loop, and the bounds of a list.

#include "ImportLimits.h"
#include "PdfErrorRecorder.h"
#include "StructureFixtures.h"

#include <QtTest>

using namespace StructureFixtures;

namespace {

// Imports a one-page file with a single link and compares the list of actions read from it with an
// expected list. A row gives entries of the link dictionary as PDF source; linkActions() builds
// the file, adds the numbered objects the entries refer to and returns what the import made of
// them. Expected actions start from action() and are completed by withText() and withFields().
// Both work on their own copy, so a base such as js or launch can serve several rows, and the
// member pointer chooses which string is set.
pdf_action_t withText(pdf_action_t a, QString pdf_action_t::*member, const QString& text)
{
    a.*member = text;
    return a;
}

// All three fields are set on each call, so the defaults also state that a ResetForm keeps neither
// a hide mark nor flags.
pdf_action_t withFields(pdf_action_t a, const QStringList& names, bool hide = false, int flags = 0)
{
    a.fieldNames = CheckedVector<QString>(names.begin(), names.end());
    a.hide = hide;
    a.submitFlags = flags;
    return a;
}

// The actions of a link with the entries given on a one-page file, with further objects.
pdf_action_list linkActions(const QByteArray& entries, const Objects& objects = {})
{
    // The entries become part of the link dictionary itself, which lets a row give A, AA or Dest.
    // The objects they refer to are numbered from 20 in these tests.
    Document d = annotated({ "/Subtype /Link /Rect [0 0 10 10] " + entries });
    d.objects = objects;
    Imported imported(d.bytes());
    return imported.onlyActions();
}

} // namespace

class tst_ImportActions : public QObject
{
    Q_OBJECT

private slots:
    void actionTypes_data();
    void actionTypes();
    void triggersAndChains_data();
    void triggersAndChains();
    void chainsEnd_data();
    void chainsEnd();
    void boundedLists();
};

void tst_ImportActions::actionTypes_data()
{
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<pdf_action_t>("expected");
    const pdf_action_t js = action(0, "JavaScript");
    // The doubled backslashes leave \( and \) in the PDF string, where they stand for plain
    // parentheses.
    QTest::newRow("JavaScript") << QByteArray("<< /S /JavaScript /JS (app.alert\\(1\\)) >>")
                                << withText(js, &pdf_action_t::script, "app.alert(1)");
    // FEFF marks the string as UTF-16, high byte first: 0061, 006C and 00E9 are a, l and e with an
    // acute accent.
    QTest::newRow("JavaScript in UTF-16") << QByteArray("<< /S /JavaScript /JS <FEFF0061006C00E9> >>")
                                          << withText(js, &pdf_action_t::script, QStringLiteral("al\u00e9"));
    QTest::newRow("JavaScript by reference") << QByteArray("<< /S /JavaScript /JS 20 0 R >>")
                                             << withText(js, &pdf_action_t::script, "print()");
    // The action itself is kept, with an empty script.
    QTest::newRow("JavaScript in a stream is not read") << QByteArray("<< /S /JavaScript /JS 21 0 R >>") << js;
    // #53 is the letter S, so the type is recognised and stored as JavaScript. A type that is not
    // recognised keeps its escape, as the Go#54oR row shows.
    QTest::newRow("type with an escape") << QByteArray("<< /S /Java#53cript /JS (x) >>")
                                         << withText(js, &pdf_action_t::script, "x");
    const pdf_action_t launch = action(0, "Launch");
    QTest::newRow("Launch string") << QByteArray("<< /S /Launch /F (notes.txt) >>")
                                   << withText(launch, &pdf_action_t::file, "notes.txt");
    // F comes before UF when both hold a name; the next row has an empty F and falls back to UF.
    QTest::newRow("Launch filespec dictionary") << QByteArray("<< /S /Launch /F << /Type /Filespec /F (a.pdf) /UF (b.pdf) >> >>")
                                               << withText(launch, &pdf_action_t::file, "a.pdf");
    QTest::newRow("Launch Unicode name when F is empty")
        << QByteArray("<< /S /Launch /F << /F () /UF <FEFF00E9002E007400780074> >> >>")
        << withText(launch, &pdf_action_t::file, QStringLiteral("\u00e9.txt"));
    QTest::newRow("Launch keeps only the file") << QByteArray("<< /S /Launch /Win << /F (cmd.exe) /P (/c calc) >> >>")
                                                << launch;
    QTest::newRow("URI") << QByteArray("<< /S /URI /URI (https://example.org/a?b=1) >>")
                         << withText(action(0, "URI"), &pdf_action_t::address, "https://example.org/a?b=1");
    const pdf_action_t hide = action(0, "Hide");
    QTest::newRow("Hide fields shown again") << QByteArray("<< /S /Hide /T [(a) (b)] /H false >>")
                                             << withFields(hide, { "a", "b" }, false);
    // A missing H counts as true, so hide is set here and cleared only by the explicit false
    // above.
    QTest::newRow("Hide without H hides") << QByteArray("<< /S /Hide /T (a) >>") << withFields(hide, { "a" }, true);
    // Strings and references may be mixed. Object 22 has no name of its own and takes "street"
    // from its parent, object 24; the number 5 names no field and is left out.
    QTest::newRow("Hide named by field dictionaries")
        << QByteArray("<< /S /Hide /T [22 0 R (b) 23 0 R 5] /H true >>")
        << withFields(hide, { "street", "b", "zip" }, true);
    const pdf_action_t submit = action(0, "SubmitForm");
    // The target of a form goes into file, not into address, whether it comes from a file
    // specification or, as in the next row, from a string.
    QTest::newRow("SubmitForm") << QByteArray("<< /S /SubmitForm /F << /FS /URL /F (https://example.org/f) >> "
                                              "/Flags 4 /Fields [(a) 23 0 R] >>")
                                << withText(withFields(submit, { "a", "zip" }, false, 4), &pdf_action_t::file,
                                            "https://example.org/f");
    // A real number as flags loses its fraction: 32.7 becomes 32.
    QTest::newRow("SubmitForm URL as a string") << QByteArray("<< /S /SubmitForm /F (https://example.org/g) /Flags 32.7 >>")
                                                << withText(withFields(submit, {}, false, 32), &pdf_action_t::file,
                                                            "https://example.org/g");
    // The Flags entry is not kept for a ResetForm, so the expected flags stay 0.
    QTest::newRow("ResetForm") << QByteArray("<< /S /ResetForm /Fields [(a) (c)] /Flags 1 >>")
                               << withFields(action(0, "ResetForm"), { "a", "c" });
    QTest::newRow("ResetForm of one field by reference") << QByteArray("<< /S /ResetForm /Fields 22 0 R >>")
                                                         << withFields(action(0, "ResetForm"), { "street" });
    QTest::newRow("other type keeps its name as read") << QByteArray("<< /S /Go#54oR /F (other.pdf) /D [0 /Fit] >>")
                                                       << action(0, "Go#54oR");
    QTest::newRow("Named") << QByteArray("<< /S /Named /N /NextPage >>") << action(0, "Named");
    // An action without a type still takes its place in the list, with an empty type and its URI
    // entry unread.
    QTest::newRow("no type") << QByteArray("<< /URI (x) >>") << action(0, "");
}

void tst_ImportActions::actionTypes()
{
    QFETCH(QByteArray, action);
    QFETCH(pdf_action_t, expected);
    // The same objects go into the file for each row, used or not. Object 21 is written out as a
    // complete stream, and its Length of 7 is the size of "print()".
    const Objects objects { { 20, "(print\\(\\))" },
                            { 21, "<< /Length 7 >>\nstream\nprint()\nendstream" },
                            { 22, "<< /FT /Tx /Parent 24 0 R >>" },
                            { 23, "<< /T (zip) /FT /Tx >>" },
                            { 24, "<< /T (street) >>" } };
    // Comparing whole lists also checks that exactly one action was made.
    QCOMPARE(linkActions("/A " + action, objects), pdf_action_list { expected });
}

void tst_ImportActions::triggersAndChains_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<pdf_action_list>("expected");
    const pdf_action_t uri = withText(action(0, "URI"), &pdf_action_t::address, "u");
    // The index is the position in the whole list, counted on across triggers and chains, not
    // within one chain.
    auto script = [](int index, const QString& text, const QString& trigger) {
        return withText(action(index, "JavaScript", trigger), &pdf_action_t::script, text);
    };
    // An action reached through Next carries the trigger of the action it hangs on, here A.
    QTest::newRow("A with a Next holding a script")
        << QByteArray("/A << /S /URI /URI (u) /Next << /S /JavaScript /JS (j) >> >>")
        << pdf_action_list { uri, script(1, "j", "A") };
    QTest::newRow("Next by reference, chained twice")
        << QByteArray("/A << /S /URI /URI (u) /Next 20 0 R >>")
        << pdf_action_list { uri, script(1, "one", "A"), script(2, "two", "A") };
    // The order is fixed by the reader, not by the file: U is written last and comes first. It is
    // recorded under A, while Bl keeps its own name.
    QTest::newRow("U before Bl, whatever the key order")
        << QByteArray("/AA << /Bl << /S /ResetForm >> /U << /S /Hide /T [(a) (b)] /H false >> >>")
        << pdf_action_list { withFields(action(0, "Hide"), { "a", "b" }), action(1, "ResetForm", "Bl") };
    // A chain is finished before the next trigger starts, so x2 takes index 3 and moves D to 4. K
    // is not one of the triggers read and leaves no action.
    QTest::newRow("every trigger in its order, each with its chain")
        << QByteArray("/AA << /Fo << /S /JavaScript /JS (fo) >> /X << /S /JavaScript /JS (x) /Next << /S /JavaScript "
                      "/JS (x2) >> >> /Bl << /S /JavaScript /JS (bl) >> /E << /S /JavaScript /JS (e) >> /D << /S "
                      "/JavaScript /JS (d) >> /U << /S /JavaScript /JS (u) >> /K << /S /JavaScript /JS (k) >> >>")
        << pdf_action_list { script(0, "u", "A"),  script(1, "e", "E"),   script(2, "x", "X"), script(3, "x2", "X"),
                             script(4, "d", "D"),  script(5, "fo", "Fo"), script(6, "bl", "Bl") };
    // The file holds the three in reverse. The destination becomes a go-to action at index 0 and
    // moves A to 1 and E to 2.
    QTest::newRow("destination, then A, then AA")
        << QByteArray("/AA << /E << /S /JavaScript /JS (e) >> >> /A << /S /URI /URI (u) >> /Dest [3 0 R /Fit]")
        << pdf_action_list { goTo(0, 1, 0, 0, 0), withText(action(1, "URI"), &pdf_action_t::address, "u"),
                             script(2, "e", "E") };
    QTest::newRow("AA by reference") << QByteArray("/AA 23 0 R")
                                     << pdf_action_list { script(0, "enter", "E") };
    // Only the chain ends at the array; the action that holds it stays in the list.
    QTest::newRow("a Next that is an array is not followed")
        << QByteArray("/A << /S /URI /URI (u) /Next [<< /S /JavaScript /JS (j) >>] >>") << pdf_action_list { uri };
    QTest::newRow("an A that is no dictionary") << QByteArray("/A [1 2]") << pdf_action_list();
}

void tst_ImportActions::triggersAndChains()
{
    QFETCH(QByteArray, entries);
    QFETCH(pdf_action_list, expected);
    const Objects objects { { 20, "<< /S /JavaScript /JS (one) /Next 21 0 R >>" },
                            { 21, "<< /S /JavaScript /JS (two) >>" },
                            { 23, "<< /E << /S /JavaScript /JS (enter) >> >>" } };
    QCOMPARE(linkActions(entries, objects), expected);
}

void tst_ImportActions::chainsEnd_data()
{
    QTest::addColumn<Objects>("objects");
    QTest::addColumn<int>("actions");
    // Each action is listed once, and the reference back to one already read ends the chain.
    QTest::newRow("an action naming itself") << Objects { { 20, "<< /S /URI /URI (a) /Next 20 0 R >>" } } << 1;
    QTest::newRow("two actions naming each other")
        << Objects { { 20, "<< /S /URI /URI (a) /Next 21 0 R >>" }, { 21, "<< /S /URI /URI (b) /Next 20 0 R >>" } } << 2;
    // The loop closes on object 21 and never returns to 20, so a check against the first action
    // alone would not end it. The three actions are a, b and c.
    QTest::newRow("a loop after the start")
        << Objects { { 20, "<< /S /URI /URI (a) /Next 21 0 R >>" },
                     { 21, "<< /S /URI /URI (b) /Next 22 0 R >>" },
                     { 22, "<< /S /URI /URI (c) /Next 21 0 R >>" } }
        << 3;
}

void tst_ImportActions::chainsEnd()
{
    QFETCH(Objects, objects);
    QFETCH(int, actions);
    PdfErrorRecorder errors;
    // The size is cast because QCOMPARE wants the same type on both sides.
    QCOMPARE(int(linkActions("/A 20 0 R", objects).size()), actions);
    // Ended by the loop, not by the bound of a list.
    QCOMPARE(errors.messages(), QStringList());
}

void tst_ImportActions::boundedLists()
{
    // A chain longer than any list keeps: the list ends at its bound, reported.
    Objects chain;
    // With 50 actions more than the bound, reading stops well before the last one, whose Next
    // names an object the file does not have.
    const int length = ImportLimits::kMaxActionsPerList + 50;
    for (int i = 0; i < length; ++i)
        chain.insert(20 + i, "<< /S /URI /URI (" + QByteArray::number(i) + ") /Next " + QByteArray::number(21 + i)
                                 + " 0 R >>");
    // The recorder has to exist before the import starts, or the report checked at the end would
    // be missed.
    PdfErrorRecorder errors;
    const pdf_action_list actions = linkActions("/A 20 0 R", chain);
    QCOMPARE(int(actions.size()), ImportLimits::kMaxActionsPerList);
    // Addresses count from 0, so the last one kept is the bound minus 1: the start of the chain
    // survives and the tail is dropped.
    QCOMPARE(actions.back().address, QString::number(ImportLimits::kMaxActionsPerList - 1));
    // The text is part of the check, so a change to the message in QPDFParser::ReadAction has to
    // be made here too.
    QVERIFY(errors.contains("QPDFParser::ReadAction: too many actions in one list, the rest is left out."));
}

QTEST_MAIN(tst_ImportActions)
#include "tst_ImportActions.moc"
