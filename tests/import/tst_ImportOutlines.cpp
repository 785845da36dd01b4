// The outline: the tree the bookmarks sink is given (every call in child mode, each chain
// in order under its parent's item), each bookmark's title, colour, style, page and
// actions, outlines that loop or nest too deeply, and the outline against what pikepdf
// reads from a fixture and what mutool shows of the R manuals.

#include "ImportLimits.h"
#include "PdfErrorRecorder.h"
#include "PdfToolRunner.h"
#include "StructureFixtures.h"
#include "TestData.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <cmath>

using namespace StructureFixtures;

namespace {

// An outline of items 20, 21, ... given as their entries; the root is object 10, whose
// First is the first item unless the root's entries say otherwise.
Document outline(const Objects& items, const QByteArray& rootEntries = "/First 20 0 R")
{
    // Item numbers start at 20 so they stay clear of the catalog's root object 10 and of the page
    // objects, which the target rows address as 4 0 R (page 2) and 6 0 R (page 4).
    Document d;
    // One page gets its own height, so a top position flipped against the wrong page shows up: y
    // 400 is 100 from the top of the 500 high page, but 392 from the top of a 792 high one.
    d.pages = { QByteArray(), "/MediaBox [0 0 400 500]", QByteArray(), QByteArray() };
    d.catalog = "/Outlines 10 0 R /Names << /Dests << /Names [(chap1) [4 0 R /XYZ 72 400 1.5]] >> >>";
    d.objects = items;
    // The root is added after the items have been assigned, under the fixed number that the
    // catalog names, so a row must not use 10 for an item of its own.
    d.objects.insert(10, "<< /Type /Outlines " + rootEntries + " >>");
    return d;
}

// Turns the recorded depths into indentation, two spaces a level, so that a plain string list
// compares order and nesting together. A title C at depth 1 becomes "  C", and an empty title at
// depth 1 is just two spaces.
QStringList treeLines(const RecordingBookmarkSink& sink)
{
    QStringList lines;
    for (const auto& e : sink.entries())
        lines << QString(e.depth * 2, ' ') + e.bookmark.title;
    return lines;
}

// Starts from defaultBookmark(), so the fields without a parameter keep their defaults in the
// expected value. A page of -1 stands for a bookmark that leads to no page.
pdf_bookmarks bookmark(const QString& title, int page, const pdf_action_list& actions, int style = 0,
                       int red = 0, int green = 0, int blue = 0)
{
    pdf_bookmarks b = defaultBookmark();
    b.title = title;
    b.page = page;
    b.actions = actions;
    b.style = style;
    b.red = red;
    b.green = green;
    b.blue = blue;
    return b;
}

// One line of `mutool show FILE outline`: its depth, page and view, -1 0 0 without a page.
struct MutoolItem
{
    // The defaults describe an item without a target, and parseMutoolOutline overwrites them only
    // when the link names a page.
    int depth = 0;
    int page = -1;
    double left = 0;
    double top = 0;
};

// Reads a marker character, then tabs for the depth, the title, a tab and the link. A line of +,
// one tab, "Intro", a tab and #page=3&zoom=100,72,90 gives depth 0, page 3, left 72 and top 90.
QVector<MutoolItem> parseMutoolOutline(const QByteArray& text)
{
    QVector<MutoolItem> items;
    static const QRegularExpression pageView(QStringLiteral("#page=(\\d+)(?:&zoom=[^,]*,([-0-9.]+),([-0-9.]+))?"));
    for (const QByteArray& line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        MutoolItem item;
        int tabs = 0;
        // Counting starts at index 1, behind the marker, and the size is tested before the
        // character is read, so a line of one character is not overrun.
        while (1 + tabs < line.size() && line[1 + tabs] == '\t')
            ++tabs;
        // A top level item has one tab behind its marker, hence depth 0; two tabs give depth 1.
        item.depth = tabs - 1;
        // The search begins at the last tab, so a title that itself contains #page= is not taken
        // for the link.
        const QRegularExpressionMatch m = pageView.match(QString::fromUtf8(line.mid(line.lastIndexOf('\t'))));
        if (m.hasMatch()) {
            item.page = m.captured(1).toInt();
            item.left = m.captured(2).toDouble();
            item.top = m.captured(3).toDouble();
        }
        items.append(item);
    }
    return items;
}

} // namespace

class tst_ImportOutlines : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for
    // every row; a slot without such a partner runs once.
    void treeShape_data();
    void treeShape();
    void itemTargets_data();
    void itemTargets();
    void outlinesEnd_data();
    void outlinesEnd();
    void withoutBookmarksTree();
    void matchesPikepdf();
    void rManualsMatchMutool_data();
    void rManualsMatchMutool();
};

void tst_ImportOutlines::treeShape_data()
{
    QTest::addColumn<Objects>("items");
    QTest::addColumn<QStringList>("tree");
    // A has both a child and a sibling. The expected order puts the child chain first, so C
    // arrives before B although B is the lower object number.
    QTest::newRow("First A, A's Next B, A's First C")
        << Objects { { 20, "<< /Title (A) /Next 21 0 R /First 22 0 R >>" },
                     { 21, "<< /Title (B) >>" },
                     { 22, "<< /Title (C) >>" } }
        << QStringList { "A", "  C", "B" };
    // The object numbers do not follow the reading order: 23 and 24 are children of 21 and must
    // come before its sibling 22. The order can therefore come only from the First and Next links.
    QTest::newRow("three levels, siblings in order")
        << Objects { { 20, "<< /Title (1) /First 21 0 R /Next 25 0 R >>" },
                     { 21, "<< /Title (1.1) /First 23 0 R /Next 22 0 R >>" },
                     { 22, "<< /Title (1.2) >>" },
                     { 23, "<< /Title (1.1.1) /Next 24 0 R >>" },
                     { 24, "<< /Title (1.1.2) >>" },
                     { 25, "<< /Title (2) /First 26 0 R >>" },
                     { 26, "<< /Title (2.1) >>" } }
        << QStringList { "1", "  1.1", "    1.1.1", "    1.1.2", "  1.2", "2", "  2.1" };
    // First and Next hold the dictionaries themselves here, so these items have no object number
    // of their own to be recognised by.
    QTest::newRow("items written directly")
        << Objects { { 20, "<< /Title (A) /First << /Title (A1) /Next << /Title (A2) >> >> /Next << /Title (B) >> >>" } }
        << QStringList { "A", "  A1", "  A2", "B" };
    // Object 21 is an array. The chain stops before it, A is kept, and treeShape still expects the
    // import to return 0.
    QTest::newRow("an item that is no dictionary ends its chain")
        << Objects { { 20, "<< /Title (A) /Next 21 0 R >>" }, { 21, "[1 2]" } } << QStringList { "A" };
}

void tst_ImportOutlines::treeShape()
{
    QFETCH(Objects, items);
    QFETCH(QStringList, tree);
    // Constructing Imported runs the import on the bytes; the result and the recorded sink calls
    // are then read from it.
    Imported imported(outline(items).bytes());
    QCOMPARE(imported.result, 0);
    QCOMPARE(treeLines(imported.bookmarks), tree);
    // Child mode only: every chain goes under the item returned for its parent.
    for (const QString& call : imported.bookmarks.calls)
        QVERIFY2(call.startsWith("child "), qPrintable(call));
}

// Every row is the inside of one item dictionary, which itemTargets wraps in << >> and places as
// the sole item of the outline.
void tst_ImportOutlines::itemTargets_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<pdf_bookmarks>("expected");
    // chap1 is on the second page (500 high), the other pages 792 high.
    const pdf_action_list chap1 { goTo(-1, 2, 72, 100, 150) };
    // The destination 72 400 1.5 becomes left 72, top 500 - 400 = 100 and zoom 150, a percentage.
    // The first argument of goTo is -1 for a Dest, while actions under A count from 0 along their
    // Next chain.
    QTest::newRow("Dest string") << QByteArray("/Title (a) /Dest (chap1)") << bookmark("a", 2, chap1);
    QTest::newRow("Dest name") << QByteArray("/Title (a) /Dest /chap1") << bookmark("a", 2, chap1);
    // Object 6 is the fourth page, 792 high, so the top is 792 - 700 = 92. A zoom of 0 in the file
    // stays 0.
    QTest::newRow("Dest array") << QByteArray("/Title (a) /Dest [6 0 R /XYZ 10 700 0]")
                                << bookmark("a", 4, { goTo(-1, 4, 10, 92, 0) });
    // A Dest that cannot be resolved leaves no action at all. The row with a GoTo action to a
    // missing name differs: there the action is kept with page -1.
    QTest::newRow("Dest missing: no action, no page") << QByteArray("/Title (a) /Dest (nothing)") << bookmark("a", -1, {});
    // No object 99 is written, so the array is well formed but names no page.
    QTest::newRow("Dest to no page: no action") << QByteArray("/Title (a) /Dest [99 0 R /Fit]") << bookmark("a", -1, {});
    // Fit carries no position, so left, top and zoom are all 0. The trigger argument is 0 because
    // this is the first action under A.
    QTest::newRow("GoTo action") << QByteArray("/Title (a) /A << /S /GoTo /D [6 0 R /Fit] >>")
                                 << bookmark("a", 4, { goTo(0, 4, 0, 0, 0) });
    // When both keys are present the URI action must not appear, not even after the destination.
    QTest::newRow("Dest and A: only the Dest") << QByteArray("/Title (a) /Dest [4 0 R /Fit] /A << /S /URI /URI (u) >>")
                                               << bookmark("a", 2, { goTo(-1, 2, 0, 0, 0) });
    // Built by hand because the script text has to be set in addition to the trigger and the type.
    pdf_action_t script = action(0, "JavaScript");
    script.script = "s";
    // The script comes first and has no page, so the bookmark takes page 4 from the second action,
    // while both actions stay in their file order.
    QTest::newRow("page from the first action with one")
        << QByteArray("/Title (a) /A << /S /JavaScript /JS (s) /Next << /S /GoTo /D [6 0 R /Fit] >> >>")
        << bookmark("a", 4, { script, goTo(1, 4, 0, 0, 0) });
    QTest::newRow("GoTo to a missing name: page -1 stays")
        << QByteArray("/Title (a) /A << /S /GoTo /D (nothing) >>") << bookmark("a", -1, { goTo(0, -1, 0, 0, 0) });
    // Components are scaled by 255 and rounded: 0.5 gives 127.5 and becomes 128, 0.25 gives 63.75
    // and becomes 64. The F value is passed on unchanged as the style.
    QTest::newRow("colour and style") << QByteArray("/Title (a) /C [1 0.5 0.25] /F 3")
                                      << bookmark("a", -1, {}, 3, 255, 128, 64);
    // 2 is limited to 255 and -1 to 0, while 0.999 lies in range and rounds up from 254.745 to
    // 255.
    QTest::newRow("colour clamped") << QByteArray("/Title (a) /C [2 -1 0.999] /F 2")
                                    << bookmark("a", -1, {}, 2, 255, 0, 255);
    // The colour stays at 0 0 0 as if C were absent, but the style beside it is still read.
    QTest::newRow("colour of two components is none") << QByteArray("/Title (a) /C [1 1] /F 1")
                                                      << bookmark("a", -1, {}, 1);
    // Object 30 is the array [0 1 0] that itemTargets adds to every row, so the expected colour is
    // pure green.
    QTest::newRow("colour by reference") << QByteArray("/Title (a) /C 30 0 R") << bookmark("a", -1, {}, 0, 0, 255, 0);
    // The leading FEFF marks the string as UTF-16 big endian and is not part of the title; 0041
    // and 0062 are A and b.
    QTest::newRow("UTF-16 title") << QByteArray("/Title <FEFF00410062>") << bookmark("Ab", -1, {});
    // Without a byte order mark each byte is one character, so E9 becomes the accented e.
    QTest::newRow("Latin-1 title") << QByteArray("/Title <436166E9>") << bookmark(QStringLiteral("Caf\u00e9"), -1, {});
    QTest::newRow("title by reference") << QByteArray("/Title 31 0 R") << bookmark("far", -1, {});
    // A name is not accepted as a title, yet the item still reaches the sink, with an empty one.
    QTest::newRow("title that is no string") << QByteArray("/Title /Name") << bookmark("", -1, {});
}

void tst_ImportOutlines::itemTargets()
{
    QFETCH(QByteArray, item);
    QFETCH(pdf_bookmarks, expected);
    Imported imported(outline({ { 20, "<< " + item + " >>" }, { 30, "[0 1 0]" }, { 31, "(far)" } }).bytes());
    const auto entries = imported.bookmarks.entries();
    // The count is checked first because QCOMPARE returns on failure, which keeps entries[0] from
    // being read out of an empty list.
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].bookmark, expected);
}

// The message column is empty for outlines that must end silently; loops belong to these, and just
// the depth limit reports something.
void tst_ImportOutlines::outlinesEnd_data()
{
    QTest::addColumn<Objects>("items");
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("message");
    // B leads back to A, which has already been delivered. The chain ends there, with neither a
    // second A nor a message.
    QTest::newRow("a Next back to the first")
        << Objects { { 20, "<< /Title (A) /Next 21 0 R >>" }, { 21, "<< /Title (B) /Next 20 0 R >>" } }
        << QByteArray("/First 20 0 R") << QStringList { "A", "B" } << QString();
    // The loop runs through First instead of Next, so an item has to count as visited before its
    // children are read.
    QTest::newRow("an item its own child")
        << Objects { { 20, "<< /Title (A) /First 20 0 R >>" } } << QByteArray("/First 20 0 R") << QStringList { "A" }
        << QString();
    // The root is read as an ordinary child here. It has no Title, which gives the line of two
    // spaces, and its First leads to item 20 again, where the loop ends.
    QTest::newRow("a child naming the root")
        << Objects { { 20, "<< /Title (A) /First 10 0 R >>" } } << QByteArray("/First 20 0 R")
        << QStringList { "A", "  " } << QString();
    // Last is present and valid but is no substitute for First, so the tree stays empty.
    QTest::newRow("a root without First")
        << Objects { { 20, "<< /Title (A) >>" } } << QByteArray("/Last 20 0 R") << QStringList() << QString();
    QTest::newRow("the root's own Next is not read")
        << Objects { { 20, "<< /Title (A) >>" }, { 21, "<< /Title (elsewhere) >>" } }
        << QByteArray("/First 20 0 R /Next 21 0 R") << QStringList { "A" } << QString();
    // A single chain of children, item 20 + i holding 21 + i as its First. The last link names an
    // object that is not written, but the limit stops the descent ten levels before the end.
    Objects deep;
    const int levels = ImportLimits::kMaxOutlineDepth + 10;
    QStringList deepTree;
    for (int i = 0; i < levels; ++i) {
        deep.insert(20 + i, "<< /Title (" + QByteArray::number(i) + ") /First " + QByteArray::number(21 + i) + " 0 R >>");
        // Depths 0 to kMaxOutlineDepth - 1 are expected, so the item titled with the limit itself
        // is the first one left out.
        if (i < ImportLimits::kMaxOutlineDepth)
            deepTree << QString(i * 2, ' ') + QString::number(i);
    }
    QTest::newRow("children nested too deeply")
        << deep << QByteArray("/First 20 0 R") << deepTree
        << QStringLiteral("QPDFParser::ReadOutlineItems: outline nested too deeply, the rest is left out.");
}

void tst_ImportOutlines::outlinesEnd()
{
    QFETCH(Objects, items);
    QFETCH(QByteArray, root);
    QFETCH(QStringList, tree);
    QFETCH(QString, message);
    // The recorder has to exist before Imported is constructed, since the import runs, and
    // reports, inside that constructor.
    PdfErrorRecorder errors;
    Imported imported(outline(items, root).bytes());
    QCOMPARE(imported.result, 0);
    QCOMPARE(treeLines(imported.bookmarks), tree);
    // The whole list is compared: a row without a message fails on any report, and the deep
    // outline must report exactly once rather than once per level.
    QCOMPARE(errors.messages(), message.isEmpty() ? QStringList() : QStringList { message });
}

void tst_ImportOutlines::withoutBookmarksTree()
{
    // The importer skips every call into a sink it was not given.
    RecordingDocumentBuilder builder;
    // bookmarksTree is left unset on this parser although the file has an outline. The page count
    // shows that the rest of the document is still delivered.
    QPDFParser parser;
    parser.SetDocument(&builder);
    QCOMPARE(parser.OpenData(outline({ { 20, "<< /Title (A) >>" } }).bytes(), QString()), 0);
    QCOMPARE(builder.counts.pages, 4);
}

void tst_ImportOutlines::matchesPikepdf()
{
    const QString fixture = TestData::path("structure/outline.pdf");
    QByteArray output;
    if (!PdfRunTool("/usr/bin/python3", { TestData::path("structure/expected.py"), "outline", fixture }, QByteArray(),
                    &output))
        QSKIP("pikepdf under /usr/bin/python3 is not available");
    // Output that is not valid JSON also yields an empty array, so the check below catches a
    // broken script before its result is compared with anything.
    const QJsonArray expected = QJsonDocument::fromJson(output).array();
    QVERIFY(!expected.isEmpty());

    Imported imported(TestData::read("structure/outline.pdf"));
    QCOMPARE(imported.result, 0);
    const auto entries = imported.bookmarks.entries();
    // Equal sizes are required before the loop, which uses one index for both lists.
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QJsonObject e = expected[i].toObject();
        const pdf_bookmarks& b = entries[i].bookmark;
        const QString where = QStringLiteral("item %1 '%2'").arg(i).arg(b.title);
        QVERIFY2(entries[i].depth == e["depth"].toInt(), qPrintable(where));
        QVERIFY2(b.title == e["title"].toString(), qPrintable(where));
        QVERIFY2(b.red == e["red"].toInt() && b.green == e["green"].toInt() && b.blue == e["blue"].toInt(),
                 qPrintable(where));
        QVERIFY2(b.style == e["style"].toInt(), qPrintable(where));
        QVERIFY2(b.page == e["page"].toInt(), qPrintable(where + QStringLiteral(": page %1").arg(b.page)));
        const QJsonArray actions = e["actions"].toArray();
        QVERIFY2(int(b.actions.size()) == actions.size(), qPrintable(where));
        for (int k = 0; k < actions.size(); ++k) {
            const QJsonObject a = actions[k].toObject();
            const pdf_action_t& got = b.actions[size_t(k)];
            const QString what = where + QStringLiteral(" action %1: %2").arg(k).arg(QTest::describe(got));
            QVERIFY2(got.type == a["type"].toString() && got.trigger == a["trigger"].toString(), qPrintable(what));
            // A key that the script leaves out reads as 0, and as an empty string in the text
            // comparisons, so a missing value must match a field at that default.
            QVERIFY2(got.page == a["page"].toInt() && got.left == a["left"].toInt() && got.top == a["top"].toInt()
                         && got.zoom == a["zoom"].toInt(),
                     qPrintable(what));
            QVERIFY2(got.address == a["address"].toString() && got.script == a["script"].toString(),
                     qPrintable(what));
        }
    }
}

void tst_ImportOutlines::rManualsMatchMutool_data()
{
    QTest::addColumn<QString>("path");
    const QDir manuals(QStringLiteral("/usr/share/R/doc/manual"));
    const QStringList names = manuals.entryList({ "*.pdf" }, QDir::Files, QDir::Name);
    // Skipping in the data function skips the whole test, so a machine without the manuals does
    // not count as a failure.
    if (names.isEmpty())
        QSKIP("the R manuals (r-doc-pdf) are not installed");
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << manuals.filePath(name);
}

void tst_ImportOutlines::rManualsMatchMutool()
{
    QFETCH(QString, path);
    QByteArray shown;
    if (!PdfRunTool("mutool", { "show", path, "outline" }, QByteArray(), &shown))
        QSKIP("mutool is not available");
    const QVector<MutoolItem> expected = parseMutoolOutline(shown);

    // The parser gets a bookmark sink and no document builder, the reverse of
    // withoutBookmarksTree, so the outline must be readable on its own.
    RecordingBookmarkSink bookmarks;
    QPDFParser parser;
    parser.bookmarksTree = &bookmarks;
    QCOMPARE(parser.Open(path, QString()), 0);
    const auto entries = bookmarks.entries();
    QCOMPARE(entries.size(), expected.size());
    for (int i = 0; i < entries.size(); ++i) {
        const pdf_bookmarks& b = entries[i].bookmark;
        // The first GoTo action stands for the item, because mutool shows one target per line. The
        // local name hides the fixture function goTo inside this loop.
        const auto goTo = std::find_if(b.actions.cbegin(), b.actions.cend(),
                                       [](const pdf_action_t& a) { return a.type == QLatin1String("GoTo"); });
        // An item without a GoTo gets -1, the same value MutoolItem starts with, so two items
        // without a target compare equal.
        const int page = goTo == b.actions.cend() ? -1 : goTo->page;
        const MutoolItem& m = expected[i];
        const QString where = QStringLiteral("item %1 '%2': depth %3 page %4 left %5 top %6, mutool %7 %8 %9 %10")
                                  .arg(i).arg(b.title).arg(entries[i].depth).arg(page)
                                  .arg(goTo == b.actions.cend() ? 0 : goTo->left)
                                  .arg(goTo == b.actions.cend() ? 0 : goTo->top)
                                  .arg(m.depth).arg(m.page).arg(m.left).arg(m.top);
        QVERIFY2(entries[i].depth == m.depth && page == m.page, qPrintable(where));
        // A positive page also proves that goTo is not the end iterator, since that case has set
        // page to -1; without this guard the dereference would be invalid. One unit of difference
        // passes because mutool prints fractions.
        if (page > 0) {
            QVERIFY2(std::abs(goTo->left - m.left) <= 1 && std::abs(goTo->top - m.top) <= 1, qPrintable(where));
        }
    }
}

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// at the end, after the class.
QTEST_MAIN(tst_ImportOutlines)
#include "tst_ImportOutlines.moc"
