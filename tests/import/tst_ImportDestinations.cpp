// Destinations: explicit arrays of every fit type and the GoTo actions made of them, the
// named destinations of name trees and /Dests dictionaries with their value forms, their
// look-up by string and by name, and name trees that loop or nest deeply.

#include "PdfErrorRecorder.h"
#include "StructureFixtures.h"

#include <QtTest>

using namespace StructureFixtures;

// Imports small PDFs and compares the link actions or the NamedDestinations() map they produce
// with literals. Most tests start from threePages(), whose pages are objects 3, 4 and 5, and
// splice a row's text into the first page's link or into the catalog. The two results use
// different coordinates: the map keeps the file's own top, such as 700, while an action holds the
// distance below the page top, such as 92. Pages count from 1 and zoom is in percent in both.
// pageLookups() writes its objects itself, because it varies the page tree.
Q_DECLARE_METATYPE(PdfDestination)
using DestinationMap = QMap<QString, PdfDestination>;

namespace {

// Left, top and zoom default to 0, the values expected for destinations that name a page but no
// position. The top is given as written in the file, not measured from the page top.
PdfDestination destination(int page, int left = 0, int top = 0, int zoom = 0)
{
    PdfDestination d;
    d.page = page;
    d.left = left;
    d.top = top;
    d.zoom = zoom;
    return d;
}

// Three pages: 612 x 792, 400 x 500, and 612 x 792 turned by 90 (its unturned height
// counts for destinations).
Document threePages()
{
    Document d;
    // The tests overwrite entry 0 with their annotations. That entry is empty here, so page 1
    // keeps the default size that the expected values assume.
    d.pages = { QByteArray(), "/MediaBox [0 0 400 500]", "/Rotate 90" };
    return d;
}

} // namespace

namespace QTest {
// Lets a failed QCOMPARE print the fields. Qt Test frees the returned text with delete[], so it
// has to come from qstrdup(), and the specialization must be seen before a comparison uses it.
template <> inline char* toString(const PdfDestination& d)
{
    return qstrdup(QStringLiteral("page %1 left %2 top %3 zoom %4").arg(d.page).arg(d.left).arg(d.top).arg(d.zoom)
                       .toUtf8().constData());
}
}

class tst_ImportDestinations : public QObject
{
    Q_OBJECT

private slots:
    void explicitDestinations_data();
    void explicitDestinations();
    void goToActionArrays_data();
    void goToActionArrays();
    void namedDestinations_data();
    void namedDestinations();
    void namedLookups_data();
    void namedLookups();
    void nameTreesEnd_data();
    void nameTreesEnd();
    void pageLookups_data();
    void pageLookups();
};

void tst_ImportDestinations::explicitDestinations_data()
{
    QTest::addColumn<QByteArray>("dest");
    QTest::addColumn<pdf_action_list>("expected");
    // Expected values are lists because the last row, null, expects no action at all.
    auto one = [](int page, int left, int top, int zoom) { return pdf_action_list { goTo(0, page, left, top, zoom) }; };
    // The first page is 792 high: the file's top 700 is 92 below the page top.
    QTest::newRow("XYZ") << QByteArray("[3 0 R /XYZ 72 700 1.5]") << one(1, 72, 92, 150);
    // Page 2 is 500 high, so a top of 400 is 500 - 400 = 100 below its upper edge.
    QTest::newRow("XYZ onto a page of another height") << QByteArray("[4 0 R /XYZ 10 400 0]") << one(2, 10, 100, 0);
    // 792 - 700 = 92. Measured against the turned height of 612, the result would be -88.
    QTest::newRow("XYZ onto a turned page: its unturned height") << QByteArray("[5 0 R /XYZ 0 700 0]")
                                                                 << one(3, 0, 92, 0);
    // A top of 0 is taken as not given; computed like the others it would be 792, the bottom of
    // the page.
    QTest::newRow("top 0 is the page top") << QByteArray("[3 0 R /XYZ 10 0 0]") << one(1, 10, 0, 0);
    QTest::newRow("null top is the page top") << QByteArray("[3 0 R /XYZ 10 null 2]") << one(1, 10, 0, 200);
    QTest::newRow("null left and zoom") << QByteArray("[3 0 R /XYZ null 700 null]") << one(1, 0, 92, 0);
    // The top is truncated before it is subtracted: 700.9 becomes 700 and gives 92, whereas 792 -
    // 700.9 would truncate to 91. The zoom, 12.5 percent, rounds to 13.
    QTest::newRow("fractions truncated, zoom rounded") << QByteArray("[3 0 R /XYZ 72.9 700.9 0.125]")
                                                       << one(1, 72, 92, 13);
    QTest::newRow("negative zoom rounds away from zero") << QByteArray("[3 0 R /XYZ 0 0 -0.125]") << one(1, 0, 0, -13);
    // With the zoom item missing, the array is too short for XYZ, so its 1 and 2 are not used
    // either and only the page remains.
    QTest::newRow("XYZ of four items keeps the view") << QByteArray("[3 0 R /XYZ 1 2]") << one(1, 0, 0, 0);
    QTest::newRow("XYZ written as a string") << QByteArray("[3 0 R (XYZ) 5 700 1]") << one(1, 5, 92, 100);
    // #59 is the escape for Y, so the name has to be decoded before it is compared.
    QTest::newRow("XYZ with an escape") << QByteArray("[3 0 R /X#59Z 5 700 1]") << one(1, 5, 92, 100);
    QTest::newRow("Fit") << QByteArray("[3 0 R /Fit]") << one(1, 0, 0, 0);
    // The fit types keep just the page; their numbers, 700 here, do not become a position.
    QTest::newRow("FitH") << QByteArray("[4 0 R /FitH 700]") << one(2, 0, 0, 0);
    QTest::newRow("FitV") << QByteArray("[3 0 R /FitV 30]") << one(1, 0, 0, 0);
    QTest::newRow("FitR") << QByteArray("[3 0 R /FitR 1 2 300 400]") << one(1, 0, 0, 0);
    QTest::newRow("FitB") << QByteArray("[5 0 R /FitB]") << one(3, 0, 0, 0);
    QTest::newRow("FitBH") << QByteArray("[3 0 R /FitBH 500]") << one(1, 0, 0, 0);
    QTest::newRow("FitBV") << QByteArray("[3 0 R /FitBV 40]") << one(1, 0, 0, 0);
    // The page is unknown, yet the position is still worked out, with a height of 792: 792 - 2 =
    // 790.
    QTest::newRow("no page object") << QByteArray("[99 0 R /XYZ 1 2 3]") << one(-1, 1, 790, 300);
    QTest::newRow("a page index only in GoTo actions") << QByteArray("[0 /Fit]") << one(-1, 0, 0, 0);
    // Compare with the next row: an array whose page cannot be found gives page -1, while a value
    // that is no destination gives page 0.
    QTest::newRow("empty array") << QByteArray("[]") << one(-1, 0, 0, 0);
    QTest::newRow("no destination at all: page 0") << QByteArray("12") << one(0, 0, 0, 0);
    // None of these numbers fits an int. The top is the delicate one: subtracting a large negative
    // value from 792 would overflow, so the subtraction must saturate too.
    QTest::newRow("huge numbers saturate") << QByteArray("[3 0 R /XYZ 99999999999 -99999999999 99999999999]")
                                           << one(1, INT_MAX, INT_MAX, INT_MAX);
    // In PDF a null entry counts as absent, so the link has no action.
    QTest::newRow("null is no destination") << QByteArray("null") << pdf_action_list();
}

void tst_ImportDestinations::explicitDestinations()
{
    QFETCH(QByteArray, dest);
    QFETCH(pdf_action_list, expected);
    Document d = threePages();
    d.pages[0] = "/Annots [<< /Subtype /Link /Rect [0 0 10 10] /Dest " + dest + " >>]";
    Imported imported(d.bytes());
    QCOMPARE(imported.result, 0);
    // The link's shape exists in every row, including the null one, where its action list is
    // empty.
    QCOMPARE(imported.builder.formShapes.size(), 1);
    QCOMPARE(imported.onlyActions(), expected);
}

void tst_ImportDestinations::goToActionArrays_data()
{
    QTest::addColumn<QByteArray>("dest");
    QTest::addColumn<pdf_action_t>("expected");
    // Index 0 is page 1 in the result, and its top is 792 - 500 = 292.
    QTest::newRow("page index from 0") << QByteArray("[0 /XYZ 0 500 null]") << goTo(0, 1, 0, 292, 0);
    QTest::newRow("page index onto another height") << QByteArray("[1 /XYZ 0 400 1]") << goTo(0, 2, 0, 100, 100);
    QTest::newRow("null top is the page top") << QByteArray("[3 0 R /XYZ 0 null 2]") << goTo(0, 1, 0, 0, 200);
    // Simply adding 1 to the index would give page 0, which stands for no destination, so negative
    // indexes need their own check.
    QTest::newRow("negative index is no page") << QByteArray("[-1 /Fit]") << goTo(0, -1, 0, 0, 0);
    QTest::newRow("fractional index truncated") << QByteArray("[1.9 /Fit]") << goTo(0, 2, 0, 0, 0);
    // The index does not fit an int; it must end as -1 and not wrap round to an existing page.
    QTest::newRow("huge index is no page") << QByteArray("[99999999999 /Fit]") << goTo(0, -1, 0, 0, 0);
    // The first item is always the page position, so /XYZ is read as a page that does not exist
    // and the numbers after it are not taken as a view.
    QTest::newRow("no page") << QByteArray("[/XYZ 1 2 3]") << goTo(0, -1, 0, 0, 0);
    // A dictionary is unwrapped through its /D when it is the value of a name, as in
    // namedDestinations(), but not when it stands directly in the action.
    QTest::newRow("a dictionary is no destination") << QByteArray("<< /D [3 0 R /Fit] >>") << goTo(0, -1, 0, 0, 0);
}

void tst_ImportDestinations::goToActionArrays()
{
    QFETCH(QByteArray, dest);
    QFETCH(pdf_action_t, expected);
    Document d = threePages();
    d.pages[0] = "/Annots [<< /Subtype /Link /Rect [0 0 10 10] /A << /S /GoTo /D " + dest + " >> >>]";
    Imported imported(d.bytes());
    QCOMPARE(imported.onlyActions(), pdf_action_list { expected });
}

void tst_ImportDestinations::namedDestinations_data()
{
    QTest::addColumn<QByteArray>("catalog");
    QTest::addColumn<Objects>("objects");
    QTest::addColumn<DestinationMap>("expected");

    // The names sit at different depths: a and b under 10, 11 and 13, c under 10 and 12. The value
    // of a goes through object 20 and its /D, and its top stays 700 because the map is not
    // converted to page-top distances.
    QTest::newRow("name tree three levels deep")
        << QByteArray("/Names << /Dests 10 0 R >>")
        << Objects { { 10, "<< /Kids [11 0 R 12 0 R] >>" },
                                   { 11, "<< /Kids [13 0 R] /Limits [(a) (b)] >>" },
                                   { 12, "<< /Names [(c) << /D [3 0 R /XYZ 1 2 3] >>] >>" },
                                   { 13, "<< /Names [(a) 20 0 R (b) [4 0 R /Fit]] >>" },
                                   { 20, "<< /D [3 0 R /XYZ 72 700 1.5] >>" } }
        << DestinationMap { { "a", destination(1, 72, 700, 150) },
                            { "b", destination(2) },
                            { "c", destination(1, 1, 2, 300) } };
    // In this form the keys are PDF names, so escapes apply: #69 is i, which makes th#69rd the key
    // third.
    QTest::newRow("catalog Dests dictionary, keys decoded")
        << QByteArray("/Dests 10 0 R")
        << Objects { { 10, "<< /first [3 0 R /XYZ 5 6 0] /second 21 0 R /th#69rd [4 0 R /Fit] >>" },
                                   { 21, "<< /D [5 0 R /XYZ 0 10 0] >>" } }
        << DestinationMap { { "first", destination(1, 5, 6) },
                            { "second", destination(3, 0, 10) },
                            { "third", destination(2) } };
    // A bare page reference is accepted as a destination without a view. The last three values
    // lead nowhere, but their names stay in the map with page -1 instead of being left out.
    QTest::newRow("every value form")
        << QByteArray("/Names << /Dests << /Names [(page) 4 0 R (array) 21 0 R (dict D) 22 0 R (dict Dest) 23 0 R "
                      "(direct dict) << /D [5 0 R /Fit] >> (direct array) [3 0 R /Fit] (number) 7 "
                      "(dict without D) 24 0 R (dangling) 99 0 R] >> >>")
        << Objects { { 21, "[4 0 R /XYZ 1 1 1]" },
                                   { 22, "<< /D [3 0 R /XYZ 2 2 2] >>" },
                                   { 23, "<< /Dest [5 0 R /XYZ 3 3 3] >>" },
                                   { 24, "<< /S /GoTo >>" } }
        << DestinationMap { { "page", destination(2) },
                            { "array", destination(2, 1, 1, 100) },
                            { "dict D", destination(1, 2, 2, 200) },
                            { "dict Dest", destination(3, 3, 3, 300) },
                            { "direct dict", destination(3) },
                            { "direct array", destination(1) },
                            { "number", destination(-1) },
                            { "dict without D", destination(-1) },
                            { "dangling", destination(-1) } };
    // Nodes are read in the order of /Kids and entries from left to right, so a becomes page 1,
    // then 2, and finally 3 from object 12.
    QTest::newRow("a later entry replaces an earlier one")
        << QByteArray("/Names << /Dests 10 0 R >>")
        << Objects { { 10, "<< /Kids [11 0 R 12 0 R] >>" },
                                   { 11, "<< /Names [(a) [3 0 R /Fit] (a) [4 0 R /Fit]] >>" },
                                   { 12, "<< /Names [(a) [5 0 R /Fit]] >>" } }
        << DestinationMap { { "a", destination(3) } };
    // The stray array must not shift the reading: taking the items strictly in pairs would join it
    // to (b), yet b still has to get page 2.
    QTest::newRow("a value before any name")
        << QByteArray("/Names << /Dests << /Names [[3 0 R /Fit] (b) [4 0 R /Fit]] >> >>")
        << Objects()
        << DestinationMap { { "", destination(1) }, { "b", destination(2) } };
    // FEFF is the UTF-16 byte order mark, so 00E9 is read as one character instead of two bytes.
    QTest::newRow("UTF-16 names")
        << QByteArray("/Names << /Dests << /Names [<FEFF00E9> [3 0 R /Fit]] >> >>")
        << Objects()
        << DestinationMap { { QStringLiteral("\u00e9"), destination(1) } };
    QTest::newRow("a names array in place of the tree")
        << QByteArray("/Names << /Dests [(a) [4 0 R /Fit]] >>")
        << Objects()
        << DestinationMap { { "a", destination(2) } };
    QTest::newRow("a kid that is a names array")
        << QByteArray("/Names << /Dests << /Kids [[(a) [4 0 R /Fit]]] >> >>")
        << Objects()
        << DestinationMap { { "a", destination(2) } };
    // Object 10 holds valid names, but /Kids leads to a dictionary instead of an array, so it is
    // not followed and the map stays empty.
    QTest::newRow("kids that are no array")
        << QByteArray("/Names << /Dests << /Kids 10 0 R >> >>")
        << Objects { { 10, "<< /Names [(a) [3 0 R /Fit]] >>" } }
        << DestinationMap();
    QTest::newRow("none") << QByteArray() << Objects() << DestinationMap();
}

void tst_ImportDestinations::namedDestinations()
{
    QFETCH(QByteArray, catalog);
    QFETCH(Objects, objects);
    QFETCH(DestinationMap, expected);
    Document d = threePages();
    d.catalog = catalog;
    d.objects = objects;
    Imported imported(d.bytes());
    QCOMPARE(imported.result, 0);
    // The whole map is compared, so an extra entry fails as well as a missing one.
    QCOMPARE(imported.parser.NamedDestinations(), expected);
}

void tst_ImportDestinations::namedLookups_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<pdf_action_t>("expected");
    // chap1 is named in a tree, its destination on the second page (500 high).
    QTest::newRow("Dest string") << QByteArray("/Dest (chap1)") << goTo(0, 2, 72, 100, 150);
    QTest::newRow("Dest name") << QByteArray("/Dest /chap1") << goTo(0, 2, 72, 100, 150);
    // #61 is a, so the name decodes to chap1 before the look-up.
    QTest::newRow("Dest name with an escape") << QByteArray("/Dest /ch#61p1") << goTo(0, 2, 72, 100, 150);
    // An unknown name gives page 0 here but -1 in a GoTo action, as the GoTo missing row shows.
    // The two paths differ, so a shared look-up must keep them apart.
    QTest::newRow("Dest missing: page 0") << QByteArray("/Dest (missing)") << goTo(0, 0, 0, 0, 0);
    QTest::newRow("GoTo string") << QByteArray("/A << /S /GoTo /D (chap1) >>") << goTo(0, 2, 72, 100, 150);
    QTest::newRow("GoTo name") << QByteArray("/A << /S /GoTo /D /chap1 >>") << goTo(0, 2, 72, 100, 150);
    QTest::newRow("GoTo missing: no page") << QByteArray("/A << /S /GoTo /D (missing) >>") << goTo(0, -1, 0, 0, 0);
    // Two references are followed before the look-up: object 30 is the action, and its /D is
    // object 31, the string chap1.
    QTest::newRow("GoTo by reference") << QByteArray("/A 30 0 R") << goTo(0, 2, 72, 100, 150);
}

void tst_ImportDestinations::namedLookups()
{
    QFETCH(QByteArray, entries);
    QFETCH(pdf_action_t, expected);
    Document d = threePages();
    // The root has no names of its own, so the look-up must descend into a kid. There chap1 leads
    // to object 20, whose top of 400 on the 500 high page becomes 100.
    d.catalog = "/Names << /Dests << /Kids [10 0 R] >> >>";
    d.objects = { { 10, "<< /Names [(chap1) 20 0 R] >>" },
                  { 20, "<< /D [4 0 R /XYZ 72 400 1.5] >>" },
                  { 30, "<< /S /GoTo /D 31 0 R >>" },
                  { 31, "(chap1)" } };
    d.pages[0] = "/Annots [<< /Subtype /Link /Rect [0 0 10 10] " + entries + " >>]";
    Imported imported(d.bytes());
    QCOMPARE(imported.onlyActions(), pdf_action_list { expected });
}

void tst_ImportDestinations::nameTreesEnd_data()
{
    QTest::addColumn<Objects>("objects");
    QTest::addColumn<QStringList>("names");
    // Object 11 lists both its parent and itself as kids. The walk must skip nodes it has already
    // read and still collect the name a.
    QTest::newRow("a kid naming the root")
        << Objects { { 10, "<< /Kids [11 0 R] >>" },
                                   { 11, "<< /Kids [10 0 R 11 0 R] /Names [(a) [3 0 R /Fit]] >>" } }
        << QStringList { "a" };
    QTest::newRow("a kid named twice")
        << Objects { { 10, "<< /Kids [11 0 R 11 0 R 12 0 R] >>" },
                                   { 11, "<< /Names [(a) [3 0 R /Fit]] >>" },
                                   { 12, "<< /Names [(b) [3 0 R /Fit]] >>" } }
        << QStringList { "a", "b" };
    // Far deeper than any real tree (a reference manual's is 6 deep), read to the end.
    Objects deep;
    const int levels = 2000;
    // Node 10 + i points to node 11 + i, so objects 10 to 2009 form one chain. Numbering from 10
    // keeps them clear of the page objects 3 to 5.
    for (int i = 0; i < levels; ++i)
        deep.insert(10 + i, "<< /Kids [" + QByteArray::number(11 + i) + " 0 R] /Names [(n" + QByteArray::number(i)
                                + ") [3 0 R /Fit]] >>");
    // Closes the chain at object 2010. This name is found only if the walk gets through all the
    // levels above it.
    deep.insert(10 + levels, "<< /Names [(last) [4 0 R /Fit]] >>");
    QStringList deepNames { "last" };
    for (int i = 0; i < levels; ++i)
        deepNames << QStringLiteral("n%1").arg(i);
    // QMap returns its keys in ascending string order, so the expected list is sorted the same
    // way: last comes first, and n10 comes before n2.
    deepNames.sort();
    QTest::newRow("2,000 levels") << deep << deepNames;
}

void tst_ImportDestinations::nameTreesEnd()
{
    QFETCH(Objects, objects);
    QFETCH(QStringList, names);
    Document d = threePages();
    d.catalog = "/Names << /Dests 10 0 R >>";
    d.objects = objects;
    // Created before the import, so that messages raised during the walk are recorded.
    PdfErrorRecorder errors;
    Imported imported(d.bytes());
    QCOMPARE(imported.result, 0);
    QCOMPARE(imported.parser.NamedDestinations().keys(), names);
    // Each node read once: none of the bounds was needed to end the walk.
    QCOMPARE(errors.messages(), QStringList());
}

void tst_ImportDestinations::pageLookups_data()
{
    QTest::addColumn<QByteArray>("kids");
    QTest::addColumn<QByteArray>("dest");
    QTest::addColumn<int>("page");
    // Object 3 is both the first and the third kid; the link must lead to place 1, so a later
    // occurrence must not replace an earlier one.
    QTest::newRow("a page named twice in the tree: its first place")
        << QByteArray("[3 0 R 4 0 R 3 0 R]") << QByteArray("[3 0 R /Fit]") << 1;
    QTest::newRow("the last page") << QByteArray("[3 0 R 4 0 R 5 0 R]") << QByteArray("[5 0 R /Fit]") << 3;
    // Object 2 exists, but it is a node of the page tree and not a page, so it has no page number.
    QTest::newRow("the Pages node is no page") << QByteArray("[3 0 R 4 0 R]") << QByteArray("[2 0 R /Fit]") << -1;
    // A page written directly in /Kids has no number; a reference to -1 names nothing.
    QTest::newRow("a page written directly is no target")
        << QByteArray("[3 0 R << /Type /Page /Parent 2 0 R >>]") << QByteArray("[-1 0 R /Fit]") << -1;
}

void tst_ImportDestinations::pageLookups()
{
    QFETCH(QByteArray, kids);
    QFETCH(QByteArray, dest);
    QFETCH(int, page);
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // /Count stays 3 even in the rows with two kids, so the page numbers must come from walking
    // /Kids.
    b.object(2, "<< /Type /Pages /Kids " + kids + " /Count 3 /MediaBox [0 0 612 792] >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Link /Rect [0 0 1 1] /Dest " + dest + " >>] >>");
    b.object(4, "<< /Type /Page /Parent 2 0 R >>");
    b.object(5, "<< /Type /Page /Parent 2 0 R >>");
    // The cross-reference table records where the objects start, so it is written after them.
    b.classicXRef("/Root 1 0 R");
    Imported imported(b.data());
    QCOMPARE(imported.result, 0);
    // QCOMPARE leaves the function when it fails, so an empty list does not reach the index access
    // below.
    QCOMPARE(imported.onlyActions().size(), size_t(1));
    QCOMPARE(imported.onlyActions()[0].page, page);
}

QTEST_MAIN(tst_ImportDestinations)
#include "tst_ImportDestinations.moc"
