// The page tree walk, inherited page attributes, contents, document information and
// destinations, with the ownership rule checked on every result.

#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfInfo.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// Writes the objects in list order under the given numbers and closes the file with one classic
// table. The trailer names 20 as /Info even when the list has no object 20, which gives the case
// of a reference that resolves to nothing.
QByteArray withObjects(const QList<QPair<int, QByteArray>>& objects)
{
    PdfFixtureBuilder b;
    for (const auto& o : objects)
        b.object(o.first, o.second);
    b.classicXRef("/Root 1 0 R /Info 20 0 R");
    return b.data();
}

// Three levels: root 2 (Rotate 90, MediaBox) > inner 3 (Rotate 180 on one branch) > pages.
QByteArray threeLevelTree()
{
    // In reading order the pages are objects 5, 6 and 7, at indexes 0, 1 and 2. Object 7 has no
    // /Type and still has to count as a page. Pages 0 and 1 have the same two content streams, one
    // through an array on the page and the other through a reference to array 12.
    return withObjects({
        { 1, "<< /Type /Catalog /Pages 2 0 R >>" },
        { 2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Rotate 90 /MediaBox [0 0 612 792] /Resources << /Font << >> >> >>" },
        { 3, "<< /Type /Pages /Parent 2 0 R /Kids [5 0 R 6 0 R] /Rotate 180 >>" },
        { 4, "<< /Type /Pages /Parent 2 0 R /Kids [7 0 R] >>" },
        { 5, "<< /Type /Page /Parent 3 0 R /Contents [10 0 R 11 0 R] >>" },
        { 6, "<< /Type /Page /Parent 3 0 R /Rotate 270 /CropBox [10 10 100 100] /Contents 12 0 R /Resources 13 0 R >>" },
        { 7, "<< /Parent 4 0 R /Contents 10 0 R >>" },
        { 10, "<< /Length 2 >>\nstream\nq\n\nendstream" },
        { 11, "<< /Length 2 >>\nstream\nQ\n\nendstream" },
        { 12, "[10 0 R 11 0 R]" },
        { 13, "<< /XObject << >> >>" },
    });
}

}

// Each test builds its own small file and parser, so a change to one fixture affects no other
// test, except for threeLevelTree, which several share.
class tst_PdfPageTree : public QObject
{
    Q_OBJECT

private slots:
    void inheritedAttributes();
    void contents();
    void resourcesOwnership();
    void pageIndex();
    void treeShapes_data();
    void treeShapes();
    void directPageInKids();
    void kidsCycle();
    void sharedKidsArrays_data();
    void sharedKidsArrays();
    void parentCycle();
    void directParentInsideTemporary();
    void ancestorsReadOnce();
    void ancestorOverManyPages();
    void damagedAncestorReadAfresh_data();
    void damagedAncestorReadAfresh();
    void info();
    void dests_data();
    void dests();
};

void tst_PdfPageTree::inheritedAttributes()
{
    PdfParser parser(threeLevelTree());
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetPageCount(), 3);
    // The nearest value wins: 180 on node 3 hides the root's 90 for page 0, page 1 has its own
    // 270, and page 2 goes through node 4, which has none, up to 90.
    QCOMPARE(parser.GetPageRotate(0), 180);
    QCOMPARE(parser.GetPageRotate(1), 270);
    QCOMPARE(parser.GetPageRotate(2), 90);
    // Page indexes start at 0, so 3 is past the end and gives the default rotation.
    QCOMPARE(parser.GetPageRotate(3), 0);
    // No /CropBox is on page 0 or above it, so the inherited /MediaBox stands in. In the same way
    // the trim box of page 1 below falls back to its crop box.
    QCOMPARE(*parser.GetPageCropBox(0), (QVector<double> { 0, 0, 612, 792 }));
    QCOMPARE(*parser.GetPageCropBox(1), (QVector<double> { 10, 10, 100, 100 }));
    QCOMPARE(*parser.GetPageMediaBox(1), (QVector<double> { 0, 0, 612, 792 }));
    QCOMPARE(*parser.GetPageTrimBox(1), (QVector<double> { 10, 10, 100, 100 }));
    QVERIFY(!parser.GetPageCropBox(5));

    PdfParser bare(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [3 0 R] >>" },
        { 3, "<< /Type /Page /Parent 2 0 R >>" } }));
    QCOMPARE(bare.GetPageCount(), 1);
    // Without a box anywhere on the way up there is no result; no default paper size is made up.
    QVERIFY(!bare.GetPageCropBox(0));
    QVERIFY(!bare.GetPageMediaBox(0));
}

void tst_PdfPageTree::contents()
{
    PdfParser parser(threeLevelTree());
    for (int page : { 0, 1 }) {
        QVector<PdfObject*> streams;
        parser.GetPageContents(page, streams);
        QCOMPARE(streams.size(), 2);
        QByteArray joined;
        for (PdfObject* s : streams) {
            // Taken into the holder before the check, because a failing QVERIFY returns from the
            // function at once.
            PdfObjectHolder held(s);
            QVERIFY(s->IsTemporary());
            joined += static_cast<PdfStream*>(s)->Data()->Data();
        }
        QCOMPARE(joined, QByteArray("q\nQ\n"));
    }
    QVector<PdfObject*> none;
    parser.GetPageContents(9, none);
    QVERIFY(none.isEmpty());

    // Arrays that each name the next one twice, headed -1 0 obj: each is walked once
    // whatever its header says (walking every path would give 8,192 streams).
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] >>");
    b.object(3, "<< /Type /Page /Contents 10 0 R >>");
    // Thirteen arrays, 10 to 22, with two references apiece: 2^13 = 8,192 paths down to stream 23.
    for (int n = 10; n < 23; ++n)
        b.object(n, "[" + QByteArray::number(n + 1) + " 0 R " + QByteArray::number(n + 1) + " 0 R]");
    b.object(23, "<< /Length 2 >>\nstream\nq\n\nendstream");
    b.classicXRef("/Root 1 0 R");
    QByteArray bytes = b.data();
    // The cross-reference table still lists these objects as 10 to 22, so the references keep
    // resolving; a walk that recognised arrays by the number in their header would see -1 for all
    // of them.
    for (int n = 10; n < 23; ++n)
        bytes.replace("\n" + QByteArray::number(n) + " 0 obj", "\n-1 0 obj");   // same length: offsets hold
    PdfParser shared(bytes);
    QVector<PdfObject*> streams;
    shared.GetPageContents(0, streams);
    // Released before the count is compared, so a failing comparison does not leave the streams
    // behind.
    for (PdfObject* s : streams)
        PdfObjectHolder held(s);
    // Array 22 is walked once but names stream 23 twice, and both mentions count: repeated streams
    // are kept, repeated arrays are not.
    QCOMPARE(streams.size(), 2);
}

// A result marked temporary belongs to the caller, who must delete it; one that is not marked
// stays with the parser. The cases differ in where the dictionary is written, since that decides
// which of the two a caller gets.
void tst_PdfPageTree::resourcesOwnership()
{
    PdfParser parser(threeLevelTree());
    // From an ancestor, written directly there: taken out and handed over as a temporary.
    PdfObjectHolder inherited(parser.GetPageResources(0));
    QCOMPARE(inherited.kind(), int(PdfObject::KindDictionary));
    QVERIFY(inherited->IsTemporary());
    QVERIFY(inherited.as<PdfDictionary>()->GetKey("Font"));
    // The page's own, by reference: a temporary too.
    PdfObjectHolder own(parser.GetPageResources(1));
    QVERIFY(own->IsTemporary());
    QVERIFY(own.as<PdfDictionary>()->GetKey("XObject"));
    // Asking again gives the same answer: the ancestor was read afresh.
    PdfObjectHolder again(parser.GetPageResources(2));
    QVERIFY(again.as<PdfDictionary>()->GetKey("Font"));

    PdfParser direct(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [3 0 R] >>" },
        { 3, "<< /Type /Page /Resources << /A 1 >> >>" } }));
    // Kept as a plain pointer because the test must not delete it.
    PdfObject* onPage = direct.GetPageResources(0);
    QVERIFY(onPage && !onPage->IsTemporary());   // owned by the page, which the parser keeps
}

void tst_PdfPageTree::pageIndex()
{
    PdfParser parser(threeLevelTree());
    // The argument is an object number and the answer counts from 1, unlike the page indexes used
    // elsewhere: object 5 is index 0 there and 1 here. Object 3 is an inner node, no page, hence
    // -1.
    QCOMPARE(parser.GetPageIndex(5), 1);
    QCOMPARE(parser.GetPageIndex(7), 3);
    QCOMPARE(parser.GetPageIndex(3), -1);
}

void tst_PdfPageTree::treeShapes_data()
{
    QTest::addColumn<QByteArray>("root");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("pages");
    // An empty array is a valid tree without pages, while a /Pages root with no /Kids at all stops
    // the load.
    QTest::newRow("empty Kids") << QByteArray("<< /Type /Pages /Kids [] >>") << true << 0;
    QTest::newRow("missing Kids") << QByteArray("<< /Type /Pages >>") << false << 0;
    // The file has no object 40; the page after it must still be found.
    QTest::newRow("kid that resolves to none is skipped") << QByteArray("<< /Type /Pages /Kids [40 0 R 3 0 R] >>") << true << 1;
    // Neither dictionary has a /Type, so the presence of /Kids has to tell node from page.
    QTest::newRow("leaf without Type") << QByteArray("<< /Kids [4 0 R] >>") << true << 1;
    QTest::newRow("Kids by reference") << QByteArray("<< /Type /Pages /Kids 5 0 R >>") << true << 2;
}

void tst_PdfPageTree::treeShapes()
{
    QFETCH(QByteArray, root);
    QFETCH(bool, loaded);
    QFETCH(int, pages);
    // Set up before the parser, whose constructor does the loading and reports the errors.
    PdfErrorRecorder recorder;
    PdfParser parser(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, root }, { 3, "<< /Type /Page >>" },
        { 4, "<< /MediaBox [0 0 1 1] >>" }, { 5, "[3 0 R 4 0 R]" } }));
    QCOMPARE(parser.IsLoaded(), loaded);
    // A refused file has no page count to compare, so the 0 in the row for the missing /Kids is a
    // filler.
    if (loaded)
        QCOMPARE(parser.GetPageCount(), pages);
}

void tst_PdfPageTree::directPageInKids()
{
    // Pages and page dictionaries written directly inside /Kids, themselves inside
    // temporaries: the pages must outlive the nodes they were read from.
    PdfParser parser(withObjects({
        { 1, "<< /Pages 2 0 R >>" },
        { 2, "<< /Type /Pages /Rotate 90 /Kids [<< /Type /Page /MediaBox [0 0 10 20] >> 3 0 R "
             "<< /Type /Pages /Kids [<< /Type /Page /Rotate 180 >>] >>] >>" },
        { 3, "<< /Type /Pages /Kids [<< /Type /Page /CropBox [1 2 3 4] >>] >>" },
    }));
    QVERIFY(parser.IsLoaded());
    // Page 0 is written in the root's /Kids, page 1 in those of object 3, and page 2 in a node
    // that is itself written directly in the root.
    QCOMPARE(parser.GetPageCount(), 3);
    QCOMPARE(*parser.GetPageMediaBox(0), (QVector<double> { 0, 0, 10, 20 }));
    QCOMPARE(*parser.GetPageCropBox(1), (QVector<double> { 1, 2, 3, 4 }));
    QCOMPARE(parser.GetPageRotate(2), 180);
    // Pages stay with the parser, so callers must not delete what GetPage returns.
    QVERIFY(!parser.GetPage(0)->IsTemporary());
}

void tst_PdfPageTree::kidsCycle()
{
    PdfParser parser(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [3 0 R 4 0 R] >>" },
        { 3, "<< /Type /Pages /Kids [2 0 R 3 0 R 4 0 R] >>" }, { 4, "<< /Type /Page >>" } }));
    QVERIFY(parser.IsLoaded());
    // Inside node 3 the references to 2 and 3 lead back to nodes being walked and are skipped, but
    // page 4 counts there and again under the root. Nodes are visited once; a page may appear
    // several times.
    QCOMPARE(parser.GetPageCount(), 2);
}

void tst_PdfPageTree::sharedKidsArrays_data()
{
    QTest::addColumn<bool>("directNodes");
    QTest::addColumn<bool>("negativeHeaders");
    // Two direct nodes are separate objects without numbers, so remembering visited nodes is not
    // enough: the array behind their /Kids has to be recognised as already walked.
    QTest::newRow("direct Pages nodes in shared arrays") << true << false;
    QTest::newRow("direct Pages nodes, arrays headed -1 0 obj") << true << true;
    QTest::newRow("shared Pages nodes headed -1 0 obj") << false << true;
}

void tst_PdfPageTree::sharedKidsArrays()
{
    // Each level names the next one twice, through two Pages nodes written directly in a
    // /Kids array or twice in the /Kids of a Pages node; whatever number the objects'
    // headers give, walking each path would give 65,536 copies of the one page.
    QFETCH(bool, directNodes);
    QFETCH(bool, negativeHeaders);
    PdfFixtureBuilder b;
    b.object(1, "<< /Pages 2 0 R >>");
    // Object 10 is the /Kids array itself in the direct form, and a node to be listed in an array
    // in the other.
    b.object(2, "<< /Type /Pages /Kids " + QByteArray(directNodes ? "10 0 R" : "[10 0 R]") + " >>");
    b.object(3, "<< /Type /Page >>");
    // Levels 10 to 25 double the paths sixteen times, 2^16 = 65,536; object 26 ends the chain in
    // the same form as the levels above it.
    for (int i = 0; i < 16; ++i) {
        const QByteArray next = QByteArray::number(11 + i) + " 0 R";
        const QByteArray node = "<< /Type /Pages /Kids " + next + " >>";
        b.object(10 + i, directNodes ? "[" + node + " " + node + "]" : "<< /Type /Pages /Kids [" + next + " " + next + "] >>");
    }
    b.object(26, directNodes ? "[3 0 R]" : "<< /Type /Pages /Kids [3 0 R] >>");
    b.classicXRef("/Root 1 0 R");
    QByteArray bytes = b.data();
    if (negativeHeaders) {
        for (int n = 10; n <= 26; ++n)
            bytes.replace("\n" + QByteArray::number(n) + " 0 obj", "\n-1 0 obj");   // same length: offsets hold
    }
    PdfParser parser(bytes);
    QVERIFY(parser.IsLoaded());
    // The last level is entered once and names page 3 once, so a single page is left.
    QCOMPARE(parser.GetPageCount(), 1);
}

// Objects 3 and 5 are each other's parent, so a lookup that finds nothing must notice the loop and
// end with the default: rotation 0 and no resources.
void tst_PdfPageTree::parentCycle()
{
    PdfParser parser(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [4 0 R] >>" },
        { 3, "<< /Parent 5 0 R >>" }, { 5, "<< /Parent 3 0 R >>" }, { 4, "<< /Type /Page /Parent 3 0 R >>" } }));
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetPageRotate(0), 0);
    QVERIFY(!parser.GetPageResources(0));
}

void tst_PdfPageTree::directParentInsideTemporary()
{
    // The page's parent 3 holds its own parent written directly: the chain of resolved
    // ancestors must be released newest first (found by the fuzzer).
    PdfParser parser(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [4 0 R] >>" },
        { 3, "<< /Parent << /Rotate 90 /Resources << /A 1 >> /MediaBox [0 0 5 5] >> >>" },
        { 4, "<< /Type /Page /Parent 3 0 R >>" } }));
    QVERIFY(parser.IsLoaded());
    // Lookups follow the page's /Parent and not the path by which /Kids led to it: object 3 is in
    // no /Kids array, yet the 90 written inside it is found.
    QCOMPARE(parser.GetPageRotate(0), 90);
    QCOMPARE(*parser.GetPageCropBox(0), (QVector<double> { 0, 0, 5, 5 }));
    PdfObjectHolder resources(parser.GetPageResources(0));
    // The dictionary lies inside another dictionary inside object 3, and still has to reach the
    // caller as a separate object to delete.
    QVERIFY(resources->IsTemporary());
    QCOMPARE(resources.as<PdfDictionary>()->GetNumber("A"), 1.0);
}

void tst_PdfPageTree::ancestorsReadOnce()
{
    // Ancestors are parsed once and kept; what callers get must not depend on that.
    PdfParser parser(threeLevelTree());
    // The second round asks when the ancestors have already been read, and must see the same as
    // the first.
    for (int round = 0; round < 2; ++round) {
        // Pages 0 and 2 sit on different branches and both get the /Resources of root 2. Two
        // answers alive together must be two objects, or the holders would delete the same one
        // twice.
        PdfObjectHolder first(parser.GetPageResources(0));
        PdfObjectHolder second(parser.GetPageResources(2));
        QVERIFY(first->IsTemporary() && second->IsTemporary());
        QVERIFY(first.get() != second.get());
        first.reset();   // deleting one answer leaves the others and the next one intact
        QVERIFY(second.as<PdfDictionary>()->GetKey("Font"));
        QCOMPARE(parser.GetPageRotate(0), 180);
        QCOMPARE(parser.GetPageRotate(2), 90);
        QCOMPARE(*parser.GetPageCropBox(2), (QVector<double> { 0, 0, 612, 792 }));
    }

}

// A node over more pages than the ancestor cache holds objects: every page's lookups
// must not parse its /Kids again, or the pages of a small file take hours to set up.
void tst_PdfPageTree::ancestorOverManyPages()
{
    // All the kids are references to the one page object 3, which keeps the file near 1.8 MB (six
    // bytes per reference) while still giving 300,000 page indexes.
    constexpr int kPages = 300000;
    constexpr qint64 kBudgetMs = 20000; // a parse of the node per lookup needs an hour
    QByteArray kids;
    for (int i = 0; i < kPages; ++i)
        kids += "3 0 R ";
    PdfParser parser(withObjects({ { 1, "<< /Type /Catalog /Pages 2 0 R >>" },
        { 2, "<< /Type /Pages /Kids [" + kids + "] /Rotate 90 /MediaBox [0 0 5 5] /ArtBox [1 1 4 4] >>" },
        { 3, "<< /Type /Page /Parent 2 0 R >>" } }));
    QVERIFY(parser.IsLoaded());
    QCOMPARE(parser.GetPageCount(), kPages);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kPages; ++i) {
        // Looks at the clock once in 100 pages, so a slow run fails soon after the budget is spent
        // instead of going on to the last page.
        if (i % 100 == 0 && timer.elapsed() > kBudgetMs)
            QFAIL(qPrintable(QStringLiteral("%1 pages took over %2 ms").arg(i).arg(kBudgetMs)));
        QCOMPARE(parser.GetPageRotate(i), 90);
    }
    // The boxes are asked for on the last page, after all the rotation lookups, and /ArtBox has
    // its own value so that a fallback to /MediaBox would show.
    QCOMPARE(*parser.GetPageMediaBox(kPages - 1), (QVector<double> { 0, 0, 5, 5 }));
    QCOMPARE(*parser.GetPageArtBox(kPages - 1), (QVector<double> { 1, 1, 4, 4 }));
}

void tst_PdfPageTree::damagedAncestorReadAfresh_data()
{
    QTest::addColumn<QByteArray>("ancestor");
    QTest::addColumn<QString>("message");
    // The 7 stands where a key is due. What was read before it, /Rotate, is kept; the /MediaBox
    // after it is lost.
    QTest::newRow("parser: key is no name") << QByteArray("<< /Rotate 90 7 /MediaBox [0 0 5 5] >>")
                                            << "PdfParser::ParseDictionary: Dictionary key is not a name.";
    // G is no hexadecimal digit, so here the error comes from the tokenizer, inside a value.
    QTest::newRow("tokenizer: bad hex string") << QByteArray("<< /Rotate 90 /Note <4G> /MediaBox [0 0 5 5] >>")
                                               << "PdfTokenizer::NextToken: Error reading string.";
}

void tst_PdfPageTree::damagedAncestorReadAfresh()
{
    // An ancestor whose reading met damage is read afresh, and reports it, each time.
    QFETCH(QByteArray, ancestor);
    QFETCH(QString, message);
    PdfParser damaged(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [4 0 R] >>" },
        { 3, ancestor }, { 4, "<< /Type /Page /Parent 3 0 R >>" } }));
    // Object 3 is reached through /Parent alone, so its damage does not prevent the load.
    QVERIFY(damaged.IsLoaded());
    for (int round = 0; round < 2; ++round) {
        // A new recorder per round starts the count at zero. The two lookups below read the
        // ancestor once each, which gives two messages; one would mean that the damaged copy had
        // been kept.
        PdfErrorRecorder recorder;
        QCOMPARE(damaged.GetPageRotate(0), 90);
        QVERIFY(!damaged.GetPageMediaBox(0));
        QCOMPARE(recorder.messages().count(message), 2);
    }
}

void tst_PdfPageTree::info()
{
    PdfParser parser(withObjects({
        { 1, "<< /Pages 2 0 R >>" },
        { 2, "<< /Type /Pages /Kids [] >>" },
        { 8, "(Ann)" },
        { 20, "<< /Title <FEFF00410042> /Author 8 0 R /Subject (Report) /Keywords 42 /ModDate (D:20240101) >>" },
    }));
    PdfInfo info;
    info.SetKeywords("kept");
    QVERIFY(parser.ReadInfo(info));
    QCOMPARE(info.Title(), QString("AB"));
    QCOMPARE(info.Author(), QString("Ann"));   // indirect values are resolved, not dropped
    QCOMPARE(info.Subject(), QString("Report"));
    // The file has the number 42 here, no string, so the value set beforehand is left alone.
    QCOMPARE(info.Keywords(), QString("kept"));
    QCOMPARE(info.ModDate(), QString("D:20240101"));
    QCOMPARE(info.Creator(), QString());

    // The trailer names object 20, which this file lacks: ReadInfo returns false and leaves the
    // info as it was.
    PdfParser noInfo(withObjects({ { 1, "<< /Pages 2 0 R >>" }, { 2, "<< /Type /Pages /Kids [] >>" } }));
    PdfInfo empty;
    QVERIFY(!noInfo.ReadInfo(empty));
    QCOMPARE(empty, PdfInfo());
}

void tst_PdfPageTree::dests_data()
{
    QTest::addColumn<QByteArray>("catalog");
    QTest::addColumn<QByteArray>("key");   // a key expected in the result, empty for none
    QTest::addColumn<bool>("temporary");
    // A /Names dictionary settles the matter even without /Dests in it: the catalog's own /Dests
    // is not used as a fallback.
    QTest::newRow("Names without Dests hides catalog Dests")
        << QByteArray("<< /Pages 2 0 R /Names << /A 1 >> /Dests 30 0 R >>") << QByteArray() << false;
    // Object 31 is read for this call, so the /Dests inside it must be taken out before 31 is
    // released, and then belongs to the caller.
    QTest::newRow("Dests direct inside temporary Names")
        << QByteArray("<< /Pages 2 0 R /Names 31 0 R >>") << QByteArray("Kids") << true;
    QTest::newRow("catalog Dests") << QByteArray("<< /Pages 2 0 R /Dests 30 0 R >>") << QByteArray("Old") << true;
    // Everything is written inside the catalog, which the parser keeps, so the result stays the
    // parser's.
    QTest::newRow("Dests direct inside direct Names")
        << QByteArray("<< /Pages 2 0 R /Names << /Dests << /Kids [] >> >> >>") << QByteArray("Kids") << false;
}

void tst_PdfPageTree::dests()
{
    QFETCH(QByteArray, catalog);
    QFETCH(QByteArray, key);
    QFETCH(bool, temporary);
    PdfParser parser(withObjects({ { 1, catalog }, { 2, "<< /Type /Pages /Kids [] >>" }, { 30, "<< /Old 1 >>" },
        { 31, "<< /Dests << /Kids [] >> >>" } }));
    QVERIFY(parser.IsLoaded());
    PdfObjectHolder dests(parser.GetDests());
    // With no object expected there is nothing to ask for ownership, so the temporary column is
    // ignored.
    if (key.isEmpty()) {
        QVERIFY(!dests);
        return;
    }
    QCOMPARE(dests.kind(), int(PdfObject::KindDictionary));
    QVERIFY(dests.as<PdfDictionary>()->GetKey(QString::fromLatin1(key)));
    QCOMPARE(dests->IsTemporary(), temporary);
}

QTEST_GUILESS_MAIN(tst_PdfPageTree)
#include "tst_PdfPageTree.moc"
