/*
 * Checks the record types as plain values: what a fresh record holds, and whether copying and
 * comparing take account of the listed fields. Four tables of named changes drive this. Each table
 * goes to addMutationRows() in a data slot and to checkMutation() in the matching test, with a
 * base record and the fetched index `which`. That index is the only link between a row and its
 * change, so both slots must use the same table. Further tests cover metatype ids, round trips
 * through QVariant and the exceptions for indexes outside a list.
 */
#include "FieldProperties.h"
#include "OutlineEntry.h"
#include "pdf_action_t.h"
#include "pdf_bookmarks.h"
#include "RecordMutations.h"

#include <QtTest>

#include <stdexcept>
#include <vector>

namespace {

// The values here must differ from those that actionMutations() sets, or a change would leave the
// action as it was: index 2 becomes 5, "Hide" becomes "URI" and "E" becomes "Bl". The two field
// names give the change that pops one something to remove.
pdf_action_t sampleAction()
{
    pdf_action_t a;
    a.index = 2;
    a.type = "Hide";
    a.trigger = "E";
    a.fieldNames = { "street", "city" };
    a.hide = true;
    return a;
}

// Each row must alter the value that populatedField() holds, since a change to the same value
// would leave the records equal. Border width goes from 1 to 3 and selected index from 0 to -1,
// for example, while the booleans are flipped so that their defaults do not matter. The row that
// writes actions[0] needs a base with at least one action. A field added to the record needs a row
// here to be covered.
const std::vector<Mutation<FieldProperties>>& fieldMutations()
{
    // Built on the first call and kept for the whole run, so the reference returned stays valid
    // and an index refers to the same row in the data slot and in the test.
    static const std::vector<Mutation<FieldProperties>> m = {
        { "rect", [](FieldProperties& p) { p.rect = QRect(1, 2, 3, 4); } },
        { "name", [](FieldProperties& p) { p.name = "n"; } },
        { "caption", [](FieldProperties& p) { p.caption = "4"; } },
        { "tooltip", [](FieldProperties& p) { p.tooltip = "t"; } },
        { "rollover caption", [](FieldProperties& p) { p.rolloverCaption = "r"; } },
        { "down caption", [](FieldProperties& p) { p.downCaption = "d"; } },
        { "option texts", [](FieldProperties& p) { p.optionTexts.push_back("x"); } },
        { "export values", [](FieldProperties& p) { p.exportValues.push_back("x"); } },
        { "actions", [](FieldProperties& p) { p.actions.push_back(sampleAction()); } },
        { "action inside list", [](FieldProperties& p) { p.actions[0].page = 9; } },
        { "fill colour", [](FieldProperties& p) { p.fillColor = Qt::blue; } },
        { "border colour", [](FieldProperties& p) { p.borderColor = Qt::blue; } },
        { "field kind", [](FieldProperties& p) { p.fieldKind = 5; } },
        { "border style", [](FieldProperties& p) { p.borderStyle = "D"; } },
        { "border width", [](FieldProperties& p) { p.borderWidth = 3; } },
        { "read-only", [](FieldProperties& p) { p.readOnly = !p.readOnly; } },
        { "visible", [](FieldProperties& p) { p.visible = !p.visible; } },
        { "print", [](FieldProperties& p) { p.print = !p.print; } },
        { "required", [](FieldProperties& p) { p.required = !p.required; } },
        { "locked", [](FieldProperties& p) { p.locked = !p.locked; } },
        { "checked", [](FieldProperties& p) { p.checked = !p.checked; } },
        { "field flags", [](FieldProperties& p) { p.fieldFlags = 0x8000; } },
        { "rotation", [](FieldProperties& p) { p.rotation = 90; } },
        { "link border width", [](FieldProperties& p) { p.linkBorderWidth = 12; } },
        { "maximum length", [](FieldProperties& p) { p.maxLength = 8; } },
        { "value", [](FieldProperties& p) { p.value = "v"; } },
        { "export value", [](FieldProperties& p) { p.exportValue = "e"; } },
        { "font name", [](FieldProperties& p) { p.fontName = "Arial"; } },
        { "font size", [](FieldProperties& p) { p.fontSize = 12; } },
        { "text colour", [](FieldProperties& p) { p.textColor = Qt::green; } },
        { "highlight mode", [](FieldProperties& p) { p.highlightMode = 2; } },
        { "quadding", [](FieldProperties& p) { p.quadding = 1; } },
        { "selected index", [](FieldProperties& p) { p.selectedIndex = -1; } },
    };
    return m;
}

// The base is sampleAction(). Popping a name turns { "street", "city" } into { "street" }, so the
// lists differ in length, and the base list must not be empty. The numbers are chosen away from
// the base as well: page goes from -1 to 3 and zoom from 0 to 150.
const std::vector<Mutation<pdf_action_t>>& actionMutations()
{
    static const std::vector<Mutation<pdf_action_t>> m = {
        { "object number", [](pdf_action_t& a) { a.objectNumber = 7; } },
        { "next object number", [](pdf_action_t& a) { a.nextObjectNumber = 8; } },
        { "index", [](pdf_action_t& a) { a.index = 5; } },
        { "hide", [](pdf_action_t& a) { a.hide = !a.hide; } },
        { "submit flags", [](pdf_action_t& a) { a.submitFlags = 256; } },
        { "type", [](pdf_action_t& a) { a.type = "URI"; } },
        { "trigger", [](pdf_action_t& a) { a.trigger = "Bl"; } },
        { "field names", [](pdf_action_t& a) { a.fieldNames.pop_back(); } },
        { "script", [](pdf_action_t& a) { a.script = "app.alert(1)"; } },
        { "address", [](pdf_action_t& a) { a.address = "http://example.org"; } },
        { "file", [](pdf_action_t& a) { a.file = "a.pdf"; } },
        { "page", [](pdf_action_t& a) { a.page = 3; } },
        { "left", [](pdf_action_t& a) { a.left = 3; } },
        { "top", [](pdf_action_t& a) { a.top = 3; } },
        { "zoom", [](pdf_action_t& a) { a.zoom = 150; } },
    };
    return m;
}

// The base is populatedBookmark(), whose one action is edited in the last row: its trigger goes
// from "E" to "D" while the list keeps its length. Equality therefore has to compare the elements,
// not just the size.
const std::vector<Mutation<pdf_bookmarks>>& bookmarkMutations()
{
    static const std::vector<Mutation<pdf_bookmarks>> m = {
        { "level", [](pdf_bookmarks& b) { b.level = 2; } },
        { "flag", [](pdf_bookmarks& b) { b.flag = !b.flag; } },
        { "title", [](pdf_bookmarks& b) { b.title = "Other"; } },
        { "red", [](pdf_bookmarks& b) { b.red = 255; } },
        { "green", [](pdf_bookmarks& b) { b.green = 255; } },
        { "blue", [](pdf_bookmarks& b) { b.blue = 255; } },
        { "page", [](pdf_bookmarks& b) { b.page = 4; } },
        { "style", [](pdf_bookmarks& b) { b.style = 3; } },
        { "action inside list", [](pdf_bookmarks& b) { b.actions[0].trigger = "D"; } },
    };
    return m;
}

// The "bookmark" row changes only the style inside the nested record, from 0 to 2, so entry
// equality has to reach into the bookmark. The link rows move away from the default of -1.
const std::vector<Mutation<OutlineEntry>>& entryMutations()
{
    static const std::vector<Mutation<OutlineEntry>> m = {
        { "title", [](OutlineEntry& e) { e.title = "Other"; } },
        { "first child", [](OutlineEntry& e) { e.firstChild = 1; } },
        { "last child", [](OutlineEntry& e) { e.lastChild = 2; } },
        { "next", [](OutlineEntry& e) { e.next = 3; } },
        { "bookmark", [](OutlineEntry& e) { e.bookmark.style = 2; } },
        { "child count", [](OutlineEntry& e) { e.childCount = 2; } },
        { "written", [](OutlineEntry& e) { e.written = true; } },
        { "object number", [](OutlineEntry& e) { e.objectNumber = 12; } },
    };
    return m;
}

// Starts from the new-field defaults rather than a bare FieldProperties, so the colours are valid
// and the flags have their usual values before a change is applied.
FieldProperties populatedField()
{
    FieldProperties p = defaultFieldProperties();
    p.actions.push_back(sampleAction());
    return p;
}

// The title must not be "Other", which is what the title change writes.
pdf_bookmarks populatedBookmark()
{
    pdf_bookmarks b = defaultBookmark();
    b.title = "Chapter";
    b.actions.push_back(sampleAction());
    return b;
}

} // namespace

// Qt Test pairs a slot with its rows by name: fieldCopyAndEquality_data() fills the table for
// fieldCopyAndEquality(). Rename the two together, or the test loses its rows. The class lives in
// a source file, so the .moc include at the end is what brings in the code for Q_OBJECT.
class tst_Records : public QObject
{
    Q_OBJECT

private slots:
    void newFieldDefaults_data();
    void newFieldDefaults();
    void memberConstructorIsEmpty();
    void actionAndBookmarkDefaults();
    void fieldCopyAndEquality_data();
    void fieldCopyAndEquality();
    void actionCopyAndEquality_data();
    void actionCopyAndEquality();
    void bookmarkCopyAndEquality_data();
    void bookmarkCopyAndEquality();
    void outlineEntryCopyAndEquality_data();
    void outlineEntryCopyAndEquality();
    void metaTypesTravelInVariants();
    void indexedAccessIsRangeChecked();
};

// Both columns are QVariant so that one test body can compare colours, strings, numbers and
// rectangles. List sizes are cast to int to give them the same type as the expected 0.
void tst_Records::newFieldDefaults_data()
{
    const FieldProperties p = defaultFieldProperties();
    QTest::addColumn<QVariant>("actual");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("fill yellow") << QVariant(p.fillColor) << QVariant(QColor(Qt::yellow));
    QTest::newRow("border red") << QVariant(p.borderColor) << QVariant(QColor(Qt::red));
    QTest::newRow("text black") << QVariant(p.textColor) << QVariant(QColor(Qt::black));
    QTest::newRow("border style S") << QVariant(p.borderStyle) << QVariant(QString("S"));
    QTest::newRow("border width 1") << QVariant(p.borderWidth) << QVariant(1);
    QTest::newRow("visible") << QVariant(p.visible) << QVariant(true);
    QTest::newRow("print") << QVariant(p.print) << QVariant(true);
    QTest::newRow("read-only off") << QVariant(p.readOnly) << QVariant(false);
    QTest::newRow("required off") << QVariant(p.required) << QVariant(false);
    QTest::newRow("locked off") << QVariant(p.locked) << QVariant(false);
    QTest::newRow("checked off") << QVariant(p.checked) << QVariant(false);
    // Not 4: that bit is NoExport, which would drop new check boxes from submissions.
    QTest::newRow("field flags 0") << QVariant(p.fieldFlags) << QVariant(0);
    QTest::newRow("selected index 0") << QVariant(p.selectedIndex) << QVariant(0);
    QTest::newRow("field kind link") << QVariant(p.fieldKind) << QVariant(0);
    QTest::newRow("no actions") << QVariant(int(p.actions.size())) << QVariant(0);
    QTest::newRow("no options") << QVariant(int(p.optionTexts.size())) << QVariant(0);
    // A null QRect runs from (0, 0) to (-1, -1): its width is right - left + 1, here -1 - 0 + 1 =
    // 0.
    QTest::newRow("rect null") << QVariant(p.rect) << QVariant(QRect(QPoint(0, 0), QPoint(-1, -1)));
    QTest::newRow("name empty") << QVariant(p.name) << QVariant(QString());
}

void tst_Records::newFieldDefaults()
{
    QFETCH(QVariant, actual);
    QFETCH(QVariant, expected);
    QCOMPARE(actual, expected);
}

// A bare FieldProperties is a different thing from a new field: its colours are invalid and its
// border style is empty, where defaultFieldProperties() gives yellow, red, black and "S". The last
// check keeps the two from becoming the same.
void tst_Records::memberConstructorIsEmpty()
{
    const FieldProperties p;
    QVERIFY(p.rect.isNull());
    QCOMPARE(p.rect, QRect(QPoint(0, 0), QPoint(-1, -1)));
    QVERIFY(!p.fillColor.isValid());
    QVERIFY(!p.borderColor.isValid());
    QVERIFY(!p.textColor.isValid());
    QVERIFY(p.borderStyle.isEmpty());
    QVERIFY(p.actions.empty());
    QVERIFY(p != defaultFieldProperties());
}

// A bookmark has two starting states. The plain constructor gives level 0 and page 0, while
// defaultBookmark() gives -1 for both, so the two cannot be exchanged.
void tst_Records::actionAndBookmarkDefaults()
{
    const pdf_action_t a;
    QCOMPARE(a.index, -1);
    QCOMPARE(a.page, -1);
    QCOMPARE(a.hide, false);
    QCOMPARE(a.submitFlags, 0);
    QCOMPARE(a.left + a.top + a.zoom, 0);
    QVERIFY(a.type.isEmpty() && a.trigger.isEmpty() && a.fieldNames.empty());

    const pdf_bookmarks zero;
    QCOMPARE(zero.level, 0);
    QCOMPARE(zero.page, 0);
    QVERIFY(zero.title.isEmpty() && zero.actions.empty());

    const pdf_bookmarks fresh = defaultBookmark();
    QCOMPARE(fresh.level, -1);
    QCOMPARE(fresh.page, -1);
    QCOMPARE(fresh.flag, false);
    QCOMPARE(fresh.red + fresh.green + fresh.blue + fresh.style, 0);
    QVERIFY(fresh.actions.empty());

    // The links of an entry are list indexes, so 0 would name a real entry; -1 has to stand for no
    // link.
    const OutlineEntry e;
    QCOMPARE(e.firstChild, -1);
    QCOMPARE(e.lastChild, -1);
    QCOMPARE(e.next, -1);
    QCOMPARE(e.objectNumber, -1);
    QCOMPARE(e.childCount, 0);
    QCOMPARE(e.written, false);
}

void tst_Records::fieldCopyAndEquality_data() { addMutationRows(fieldMutations()); }

void tst_Records::fieldCopyAndEquality()
{
    QFETCH(int, which);
    // The base is built anew for each row, so no change carries over into the next one.
    checkMutation(populatedField(), fieldMutations(), which);
}

void tst_Records::actionCopyAndEquality_data() { addMutationRows(actionMutations()); }

void tst_Records::actionCopyAndEquality()
{
    QFETCH(int, which);
    checkMutation(sampleAction(), actionMutations(), which);
}

void tst_Records::bookmarkCopyAndEquality_data() { addMutationRows(bookmarkMutations()); }

void tst_Records::bookmarkCopyAndEquality()
{
    QFETCH(int, which);
    checkMutation(populatedBookmark(), bookmarkMutations(), which);
}

void tst_Records::outlineEntryCopyAndEquality_data() { addMutationRows(entryMutations()); }

void tst_Records::outlineEntryCopyAndEquality()
{
    QFETCH(int, which);
    // The title and the nested bookmark are filled so that the copy has text and a list to carry,
    // and the rows for "title" and "bookmark" start from something other than an empty record.
    OutlineEntry e;
    e.title = "Chapter";
    e.bookmark = populatedBookmark();
    checkMutation(e, entryMutations(), which);
}

void tst_Records::metaTypesTravelInVariants()
{
    // The lookups by name come first because qMetaTypeId() can register a type itself. Called
    // earlier, it could make the names known and hide that nothing had registered them before.
    const int actionId = QMetaType::type("pdf_action_t");
    const int bookmarkId = QMetaType::type("pdf_bookmarks");
    QVERIFY(actionId != QMetaType::UnknownType);
    QVERIFY(bookmarkId != QMetaType::UnknownType);
    QCOMPARE(actionId, qMetaTypeId<pdf_action_t>());
    QCOMPARE(bookmarkId, qMetaTypeId<pdf_bookmarks>());
    // Registering once more must give back the id already in use.
    QCOMPARE(pdf_bookmarks::registerMetaType(), bookmarkId);

    const pdf_bookmarks b = populatedBookmark();
    const QVariant v = QVariant::fromValue(b);
    QCOMPARE(v.userType(), bookmarkId);
    QCOMPARE(QString(v.typeName()), QString("pdf_bookmarks"));
    // The record that comes out is compared by value, so its title and its list of actions have to
    // survive the trip.
    QVERIFY(v.value<pdf_bookmarks>() == b);

    const QVariant va = QVariant::fromValue(sampleAction());
    QVERIFY(va.value<pdf_action_t>() == sampleAction());
    // A variant without a bookmark reads as the all-zero record.
    QVERIFY(QVariant().value<pdf_bookmarks>() == pdf_bookmarks());
}

void tst_Records::indexedAccessIsRangeChecked()
{
    pdf_bookmarks b = populatedBookmark();
    // The list holds one action: index 0 is the last valid one and 1 the first beyond it.
    QCOMPARE(b.actions[0].type, QString("Hide"));
    QVERIFY_EXCEPTION_THROWN(b.actions[1], std::out_of_range);
    const FieldProperties p = defaultFieldProperties();
    // In an empty list even index 0 is out of range. This record is const while the bookmark is
    // not, so reading through both kinds of access is checked.
    QVERIFY_EXCEPTION_THROWN(p.optionTexts[0], std::out_of_range);
    // A negative index has to throw as well, here on a list of two names.
    QVERIFY_EXCEPTION_THROWN(b.actions[0].fieldNames[-1], std::out_of_range);
}

// Colours and rectangles are plain values that need no window system, so a core application is
// enough.
QTEST_GUILESS_MAIN(tst_Records)
#include "tst_Records.moc"
