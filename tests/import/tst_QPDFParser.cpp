// Opening a file: the results and messages, the pages created with their sizes and crop
// boxes, the first page's content, the thumbnails and the pages marked importing.

#include "PageFixtures.h"
#include "PdfErrorRecorder.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfResourceCache.h"
#include "PdfDictionary.h"
#include "PdfToolRunner.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "RecordingSinks.h"
#include "TestData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// One import run from bytes in memory, with recorders in place of the real document and thumbnail
// list. The whole first phase happens in the constructor, so a test only inspects the members
// afterwards. The recorders are declared before the parser and are therefore destroyed after it,
// which keeps the pointers handed to the parser valid for its whole life.
struct Opened
{
    RecordingDocumentBuilder builder;
    RecordingThumbnailSink thumbnails;
    QPDFParser parser;
    int result = 0;

    explicit Opened(const QByteArray& bytes, const QString& password = QString())
    {
        // Both sinks are set before OpenData because pages, crop boxes and thumbnails are reported
        // while it runs, not after it.
        parser.SetDocument(&builder);
        parser.SetThumbnailsList(&thumbnails);
        result = parser.OpenData(bytes, password);
    }

    // Keeps the recorded order, so for a call made once per page, entry i of the result belongs to
    // page i.
    QStringList callsStartingWith(const QString& prefix) const
    {
        QStringList found;
        for (const QString& c : builder.calls)
            if (c.startsWith(prefix))
                found << c;
        return found;
    }
};

// Content long enough that half of its deflated bytes still inflate to something.
QByteArray longContent()
{
    // The number changes from line to line, "q 0 0 0 1 5 6 cm Q" up to "q 399 0 0 1 5 6 cm Q", so
    // the text is not one repeated line that would deflate to almost nothing.
    QByteArray content;
    for (int i = 0; i < 400; ++i)
        content += "q " + QByteArray::number(i) + " 0 0 1 5 6 cm Q\n";
    return content;
}

// The entries go into the page's own dictionary and parentEntries into the node above it, from
// which the page inherits.
QByteArray onePage(const QByteArray& entries, const QByteArray& parentEntries = QByteArray())
{
    return PageFixtures::document({ entries }, parentEntries);
}

} // namespace

// Drives QPDFParser through its two phases and compares what the recorders saw. Opening creates
// every page and imports the content of the first one; LoadRemainingPages then imports the others,
// emits updatePage for each and ends with Exit. Most tests need only the first phase and use
// Opened; those that need a file path, a page limit or no sinks build the parser themselves. Pages
// are numbered from 0 throughout.
class tst_QPDFParser : public QObject
{
    Q_OBJECT

private slots:
    void openResults_data();
    void openResults();
    void wrongThenRightPassword();
    void pageSizesAndCropBoxes_data();
    void pageSizesAndCropBoxes();
    void boxesMatchPikepdf();
    void contentStreamsAreJoined();
    void contentStreamDecodeOutcome_data();
    void contentStreamDecodeOutcome();
    void pagesThumbnailsAndMarks();
    void zeroPages();
    void withoutDocumentOrPanels();
    void resourcesResolvedOncePerReference();
    void pageLimitEndsTheLoader();
};

// The three results are 0 for an opened file, 1 when the password is missing or wrong, and -1 when
// the file cannot be read at all. A caller can ask for a password on 1, while on -1 asking again
// is useless. An empty message column marks a row in which no message is looked for.
void tst_QPDFParser::openResults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain file") << onePage("/MediaBox [0 0 200 200]") << QString() << 0 << QString();
    QTest::newRow("damaged") << QByteArray("%PDF-1.4\nnothing here\n") << QString() << -1
                             << QStringLiteral("QPDFParser : ERROR parse file , fileName : ");
    QTest::newRow("encrypted, no password") << TestData::read("encrypted/r3-rc4-128.pdf") << QString() << 1
                                            << QStringLiteral("QPDFParser : ERROR password : ");
    QTest::newRow("encrypted, user password") << TestData::read("encrypted/r3-rc4-128.pdf") << "user" << 0
                                              << QString();
    // Revision 6 is a handler the reader does not run: no password can open it.
    QTest::newRow("revision 6") << TestData::read("encrypted/r6-aes-256.pdf") << QString() << -1
                                << QStringLiteral("QPDFParser : ERROR parse file , fileName : ");
}

void tst_QPDFParser::openResults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, password);
    QFETCH(int, result);
    QFETCH(QString, message);
    // Stops a row whose fixture came back empty, which would otherwise be tested as a damaged
    // file.
    QVERIFY(!bytes.isEmpty());
    // The recorder has to exist before Opened, whose constructor already does the parsing that
    // reports the errors.
    PdfErrorRecorder errors;
    Opened opened(bytes, password);
    QCOMPARE(opened.result, result);
    QCOMPARE(errors.contains(message), !message.isEmpty());
    // Nothing reaches the document unless the file opened.
    QCOMPARE(opened.builder.counts.pages > 0, result == 0);
    // The first page, index 0, is imported as part of opening; -1 stands for no page imported.
    QCOMPARE(opened.parser.LastPageImported(), result == 0 ? 0 : -1);
}

// The same parser object is used for both attempts, so a refused password must leave nothing
// behind that spoils the next Open. This is also the test that goes through a file on disk instead
// of OpenData.
void tst_QPDFParser::wrongThenRightPassword()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("protected.pdf");
    QVERIFY(PageFixtures::write(path, TestData::read("encrypted/r3-rc4-128.pdf")));
    RecordingDocumentBuilder builder;
    QPDFParser parser;
    parser.SetDocument(&builder);
    QCOMPARE(parser.Open(path, "wrong"), 1);
    QCOMPARE(builder.counts.pages, 0);
    QCOMPARE(parser.Open(path, "user"), 0);
    QCOMPARE(builder.counts.pages, 1);
    QCOMPARE(parser.GetInfo().Title(), QStringLiteral("Encrypted fixture"));
}

// The page size is the third and fourth number of the media box, cut to whole numbers and swapped
// for a rotation of 90 or 270. The crop box keeps its fractions and is never swapped; the
// rotation, brought into 0 to 270, is passed along as its last value. For "inherited boxes and
// rotation" this turns 500 by 700 into "addPage false 700 500", while the crop box stays 5 5 495
// 695 with 90 after it.
void tst_QPDFParser::pageSizesAndCropBoxes_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("parent");
    QTest::addColumn<QString>("addPage");
    QTest::addColumn<QString>("setCropBox");
    const QByteArray letter = "/MediaBox [0 0 612 792] ";
    QTest::newRow("media box") << letter << QByteArray() << "addPage false 612 792" << "setCropBox 0 0 612 792 0";
    // The corner is not subtracted: a box from 100 to 712 gives a width of 712, not 612.
    QTest::newRow("corner is the size") << QByteArray("/MediaBox [100 100 712 892]") << QByteArray()
                                        << "addPage false 712 892" << "setCropBox 100 100 712 892 0";
    QTest::newRow("crop box") << letter + "/CropBox [10 20 300 400.5]" << QByteArray()
                              << "addPage false 612 792" << "setCropBox 10 20 300 400.5 0";
    QTest::newRow("inherited boxes and rotation") << QByteArray()
                                                  << QByteArray("/MediaBox [0 0 500 700] /CropBox [5 5 495 695] /Rotate 90")
                                                  << "addPage false 700 500" << "setCropBox 5 5 495 695 90";
    QTest::newRow("own box over the inherited one") << QByteArray("/MediaBox [0 0 300 400]")
                                                    << QByteArray("/MediaBox [0 0 500 700]")
                                                    << "addPage false 300 400" << "setCropBox 0 0 300 400 0";
    QTest::newRow("rotate 90") << letter + "/Rotate 90" << QByteArray() << "addPage false 792 612" << "setCropBox 0 0 612 792 90";
    QTest::newRow("rotate 180") << letter + "/Rotate 180" << QByteArray() << "addPage false 612 792" << "setCropBox 0 0 612 792 180";
    QTest::newRow("rotate 270") << letter + "/Rotate 270" << QByteArray() << "addPage false 792 612" << "setCropBox 0 0 612 792 270";
    QTest::newRow("rotate -90") << letter + "/Rotate -90" << QByteArray() << "addPage false 792 612" << "setCropBox 0 0 612 792 270";
    QTest::newRow("rotate -180") << letter + "/Rotate -180" << QByteArray() << "addPage false 612 792" << "setCropBox 0 0 612 792 180";
    QTest::newRow("rotate 360") << letter + "/Rotate 360" << QByteArray() << "addPage false 612 792" << "setCropBox 0 0 612 792 0";
    // 450 is one full turn plus 90, so it swaps the sides just as 90 does.
    QTest::newRow("rotate 450") << letter + "/Rotate 450" << QByteArray() << "addPage false 792 612" << "setCropBox 0 0 612 792 90";
    // A rotation that is no multiple of 90 counts as 0.
    QTest::newRow("rotate 45") << letter + "/Rotate 45" << QByteArray() << "addPage false 612 792" << "setCropBox 0 0 612 792 0";
    QTest::newRow("fractional size truncated") << QByteArray("/MediaBox [0 0 612.9 792.6]") << QByteArray()
                                               << "addPage false 612 792" << "setCropBox 0 0 612.9 792.6 0";
    // A box without four numbers is dropped as a whole and 600 by 800 is used, for the page and
    // for the crop box.
    QTest::newRow("three numbers") << QByteArray("/MediaBox [0 0 612]") << QByteArray()
                                   << "addPage false 600 800" << "setCropBox 0 0 600 800 0";
    QTest::newRow("no media box") << QByteArray() << QByteArray() << "addPage false 600 800" << "setCropBox 0 0 600 800 0";
    // Only the crop box is unusable here, so the media box takes its place.
    QTest::newRow("crop box of three numbers") << letter + "/CropBox [1 2 3]" << QByteArray()
                                               << "addPage false 612 792" << "setCropBox 0 0 612 792 0";
    // A width below 1 replaces both sides of the page size, the valid 792 included, but the crop
    // box still gets the numbers as written.
    QTest::newRow("width below 1") << QByteArray("/MediaBox [0 0 0.5 792]") << QByteArray()
                                   << "addPage false 600 800" << "setCropBox 0 0 0.5 792 0";
    QTest::newRow("negative corner") << QByteArray("/MediaBox [0 0 -612 792]") << QByteArray()
                                     << "addPage false 600 800" << "setCropBox 0 0 -612 792 0";
    // 3000000000 does not fit a 32-bit int, so the limit of 200000 has to apply before the
    // conversion. The crop box is not limited.
    QTest::newRow("huge size clamped") << QByteArray("/MediaBox [0 0 3000000000 250000]") << QByteArray()
                                       << "addPage false 200000 200000" << "setCropBox 0 0 3e+09 250000 0";
}

void tst_QPDFParser::pageSizesAndCropBoxes()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, parent);
    QFETCH(QString, addPage);
    QFETCH(QString, setCropBox);
    Opened opened(onePage(page, parent));
    QCOMPARE(opened.result, 0);
    // setCropBox acts on the page just added: the two calls come back to back.
    QCOMPARE(opened.builder.calls.mid(0, 2), (QStringList { addPage, setCropBox }));
}

void tst_QPDFParser::boxesMatchPikepdf()
{
    // Pages with their boxes and rotation inherited in several ways; pikepdf reads the raw
    // inherited values independently, and the importer's calls must follow from them.
    const QVector<QByteArray> pages {
        "/MediaBox [0 0 612 792]",
        "",
        "/CropBox [10 10 400 500] /Rotate 270",
        "/MediaBox [50 60 450.5 700.25] /Rotate -90",
        "/MediaBox [0 0 612]",
    };
    // Pages without a box or rotation of their own take these. The second page, which is empty,
    // becomes 842 by 595 with rotation 90.
    const QByteArray bytes = PageFixtures::document(pages, "/MediaBox [0 0 595 842] /Rotate 90");
    // Walks from the page up through its parents and takes the first node that has the key, even
    // when the value there is malformed. The walk ends after 64 nodes, so a loop of parents cannot
    // hang it. A missing box is printed as null.
    const QByteArray script = R"(
import json, sys, pikepdf
pdf = pikepdf.open(sys.argv[1])
def inherited(page, key):
    node = page
    for _ in range(64):
        if key in node:
            return node[key]
        if '/Parent' not in node:
            return None
        node = node.Parent
out = []
for p in pdf.pages:
    media = inherited(p.obj, '/MediaBox')
    crop = inherited(p.obj, '/CropBox')
    rotate = inherited(p.obj, '/Rotate')
    out.append({'media': [float(v) for v in media] if media is not None else None,
                'crop': [float(v) for v in crop] if crop is not None else None,
                'rotate': int(rotate) if rotate is not None else 0})
print(json.dumps(out))
)";
    QTemporaryDir dir;
    const QString path = dir.filePath("boxes.pdf");
    QVERIFY(PageFixtures::write(path, bytes));
    QByteArray output;
    if (!PdfRunTool("/usr/bin/python3", { "-c", QString::fromUtf8(script), path }, QByteArray(), &output))
        QSKIP("pikepdf under /usr/bin/python3 is not available");
    const QJsonArray raw = QJsonDocument::fromJson(output).array();
    // Output that is not JSON parses to an empty array, and this comparison catches it; without it
    // the loop would run zero times and the test would pass.
    QCOMPARE(raw.size(), pages.size());

    Opened opened(bytes);
    QCOMPARE(opened.result, 0);
    const QStringList addPages = opened.callsStartingWith("addPage");
    const QStringList cropBoxes = opened.callsStartingWith("setCropBox");
    QCOMPARE(addPages.size(), pages.size());
    // Works out the expected calls from the raw values. The fifth page shows the fallback: its own
    // box of three numbers hides the valid inherited one, so the size is 600 by 800, swapped to
    // 800 by 600 by the inherited 90, and the crop box is 0 0 600 800. The limit of 200000 and the
    // fallback for sizes below 1 are not modelled here, so boxes added to this test must stay
    // between them.
    for (int i = 0; i < raw.size(); ++i) {
        const QJsonObject p = raw[i].toObject();
        const QJsonArray media = p["media"].toArray();
        const QJsonArray crop = p["crop"].isNull() ? media : p["crop"].toArray();
        // In C++ the remainder keeps the sign: -90 % 360 is -90, adding 360 gives 270, and the
        // second remainder brings values such as 450 back to 90.
        const int rotation = ((p["rotate"].toInt() % 360) + 360) % 360;
        int width = 600;
        int height = 800;
        if (media.size() == 4) {
            width = int(media[2].toDouble());
            height = int(media[3].toDouble());
        }
        if (rotation == 90 || rotation == 270)
            std::swap(width, height);
        const QJsonArray box = crop.size() == 4 ? crop : media.size() == 4 ? media : QJsonArray { 0, 0, 600, 800 };
        QCOMPARE(addPages[i], QStringLiteral("addPage false %1 %2").arg(width).arg(height));
        QCOMPARE(cropBoxes[i], QStringLiteral("setCropBox %1 %2 %3 %4 %5")
                                   .arg(float(box[0].toDouble())).arg(float(box[1].toDouble()))
                                   .arg(float(box[2].toDouble())).arg(float(box[3].toDouble())).arg(rotation));
    }
}

void tst_QPDFParser::contentStreamsAreJoined()
{
    // The first stream ends in "c" without white space, the second starts with "m": joined,
    // they spell the operator cm.
    const QByteArray bytes = PageFixtures::document({ "/MediaBox [0 0 200 200] /Contents [{C0} {C1}]" }, QByteArray(),
                                                   { "q 1 0 0 1 5 6 c", "m" });
    Opened opened(bytes);
    QCOMPARE(opened.result, 0);
    // Nothing may be put between the streams: with a space, c and m would be read as two path
    // operators and the matrix would stay unchanged.
    QCOMPARE(opened.parser.ContentBytes(), QByteArray("q 1 0 0 1 5 6 cm"));
    // The single q has no matching Q, so one saved state is left, which also shows that the
    // content was run during opening and not just collected.
    QCOMPARE(opened.parser.GraphicsStateIndex(), 1);
    QCOMPARE(opened.parser.CurrentGraphicsState().ctm, (PdfMatrix { { 1, 0, 0, 1, 5, 6 } }));
}

// When cutShort is false the decoded content must equal expected; when it is true, expected is the
// full text and the result must be a shorter beginning of it.
void tst_QPDFParser::contentStreamDecodeOutcome_data()
{
    QTest::addColumn<QByteArray>("filterEntries");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("cutShort");

    const QByteArray content = longContent();
    const QByteArray deflated = PdfFixtureBuilder::deflate(content);
    QByteArray badChecksum = deflated;
    // The checksum stands at the very end of the deflated data, so changing the last byte leaves
    // the compressed content intact. An exclusive or with a value other than 0 is certain to
    // change it.
    badChecksum[badChecksum.size() - 1] = char(badChecksum.at(badChecksum.size() - 1) ^ 0x55);

    const QByteArray flate("/Filter /FlateDecode");
    QTest::newRow("plain") << QByteArray() << content << content << false;
    QTest::newRow("flate") << flate << deflated << content << false;
    // Every byte came out; only the checksum after them is wrong.
    QTest::newRow("flate, wrong checksum") << flate << badChecksum << content << false;
    // Not decoded at all: the raw bytes must not be read as operators.
    QTest::newRow("run length") << QByteArray("/Filter /RunLengthDecode") << PdfFixtureBuilder::runLength(content)
                                << content << false;
    // The data holds readable operators on purpose: passed through undecoded, they would show up
    // as content where nothing is expected.
    QTest::newRow("unsupported filter") << QByteArray("/Filter /JBIG2Decode")
                                        << QByteArray("\x0cq 1 0 0 1 5 6 cm\x80") << QByteArray() << false;
    // The first filter succeeds and the second cannot run. The result of the first step is still
    // encoded data for the second, so it is dropped and not taken as content.
    QTest::newRow("unsupported filter after flate")
        << QByteArray("/Filter [/FlateDecode /JBIG2Decode]") << deflated << QByteArray() << false;
    QTest::newRow("empty flate stream") << flate << QByteArray() << QByteArray() << false;
    // Cut short: what came out is kept.
    QTest::newRow("flate cut short") << flate << deflated.left(deflated.size() / 2) << content << true;
}

void tst_QPDFParser::contentStreamDecodeOutcome()
{
    QFETCH(QByteArray, filterEntries);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    QFETCH(bool, cutShort);

    // The file is put together by hand because the filter entries and the raw bytes have to go
    // into stream 4 unchanged.
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>");
    b.stream(4, filterEntries, data);
    b.classicXRef("/Root 1 0 R");

    Opened opened(b.data());
    // Holds for every row: a content stream that cannot be decoded leaves the page empty or
    // incomplete, but the file still opens.
    QCOMPARE(opened.result, 0);
    const QByteArray content = opened.parser.ContentBytes();
    if (cutShort) {
        // An empty result is a beginning of any text, so startsWith alone would accept a decoder
        // that threw everything away.
        QVERIFY(!content.isEmpty());
        QVERIFY(content.size() < expected.size());
        QVERIFY(expected.startsWith(content));
    } else {
        QCOMPARE(content, expected);
    }
}

void tst_QPDFParser::pagesThumbnailsAndMarks()
{
    const QByteArray bytes = PageFixtures::document({ "", "", "" }, "/MediaBox [0 0 300 400]");
    Opened opened(bytes);
    QCOMPARE(opened.result, 0);
    QCOMPARE(opened.builder.counts.pages, 3);
    // All three pages have an entry from the start, but only that of the imported first page is
    // true.
    QCOMPARE(opened.thumbnails.items, (QVector<bool> { true, false, false }));
    // Pages 1 and 2 exist with their size but without content until LoadRemainingPages gets to
    // them, hence the mark; page 0 is finished and gets none.
    QCOMPARE(opened.callsStartingWith("setPageImporting"),
             (QStringList { "setPageImporting 1 1", "setPageImporting 2 1" }));
    QCOMPARE(opened.parser.LastPageImported(), 0);
}

// A document without pages is a valid one, so opening returns 0 and both sinks stay untouched. The
// loader must still emit Exit, exactly once, or whoever waits for its end would wait forever.
void tst_QPDFParser::zeroPages()
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    b.classicXRef("/Root 1 0 R");
    Opened opened(b.data());
    QCOMPARE(opened.result, 0);
    QVERIFY(opened.builder.calls.isEmpty());
    QVERIFY(opened.thumbnails.items.isEmpty());
    // The spies have to be attached before the loader runs, since they count only what is emitted
    // after that.
    QSignalSpy exits(&opened.parser, &QPDFParser::Exit);
    QSignalSpy updates(&opened.parser, &QPDFParser::updatePage);
    opened.parser.LoadRemainingPages();
    QCOMPARE(exits.count(), 1);
    QCOMPARE(updates.count(), 0);
}

void tst_QPDFParser::withoutDocumentOrPanels()
{
    // Every call into a sink the importer was not given is skipped.
    QPDFParser parser;
    QCOMPARE(parser.OpenData(PageFixtures::document({ "", "" }, "/MediaBox [0 0 300 400]"), QString()), 0);
    QSignalSpy updates(&parser, &QPDFParser::updatePage);
    parser.LoadRemainingPages();
    // Two pages give one update: the first was imported by OpenData, before the spy existed, and
    // the loader handles only the second.
    QCOMPARE(updates.count(), 1);
    QCOMPARE(parser.PageHeight(), 400.0);
}

// Looks at the cache alone, without the importer. The page has one value of each sort: a reference
// to a dictionary, a dictionary written in place, and a reference to an array.
void tst_QPDFParser::resourcesResolvedOncePerReference()
{
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /Resources 4 0 R /Direct << /A 1 >> /Other 5 0 R >>");
    b.object(4, "<< /Font << /F1 6 0 R >> >>");
    b.object(5, "[1 2 3]");
    b.classicXRef("/Root 1 0 R");
    PdfParser reader(b.data());
    QVERIFY(reader.IsLoaded());
    PdfDictionary* page = reader.GetPage(0);
    PdfResourceCache cache;
    PdfObject* first = cache.resolve(reader, page->GetKey("Resources"));
    PdfObject* second = cache.resolve(reader, page->GetKey("Resources"));
    QVERIFY(first);
    // Compares the pointers, not the contents: the second call must hand out the very object the
    // first one stored.
    QCOMPARE(first, second);
    QVERIFY(!first->IsTemporary());
    QCOMPARE(first->Kind(), int(PdfObject::KindDictionary));
    // A direct value is lent as it is; what is no dictionary is not kept.
    QCOMPARE(cache.resolve(reader, page->GetKey("Direct")), page->GetKey("Direct"));
    // The array came from a reference but was not stored, so the result is a temporary object and
    // goes into a holder, unlike the results above.
    PdfObjectHolder array(cache.resolve(reader, page->GetKey("Other")));
    QVERIFY(array->IsTemporary());
    // Three different values were resolved, and only the dictionary behind the reference is
    // counted.
    QCOMPARE(cache.size(), 1);
}

void tst_QPDFParser::pageLimitEndsTheLoader()
{
    // Five pages that each fill a rectangle; the loader stops before the fourth.
    const QVector<QByteArray> pages(5, "/MediaBox [0 0 100 100] /Contents {SHARED}");
    const QByteArray bytes = PageFixtures::document(pages, QByteArray(), {}, "0 0 10 10 re f");
    RecordingDocumentBuilder builder;
    QPDFParser parser;
    parser.SetDocument(&builder);
    // The first page counts towards the limit: with 3, opening imports page 0 and the loader adds
    // pages 1 and 2.
    parser.SetPageLimit(3);
    QList<int> updates;
    connect(&parser, &QPDFParser::updatePage, this, [&](int page) { updates.append(page); });
    QCOMPARE(parser.OpenData(bytes, QString()), 0);
    parser.LoadRemainingPages();
    QCOMPARE(updates, (QList<int> { 1, 2 }));
    QList<int> filled;
    for (const auto& path : qAsConst(builder.paths))
        filled.append(path.page);
    // Each imported page fills one rectangle, so the page numbers of the recorded paths show whose
    // content was really run.
    QCOMPARE(filled, (QList<int> { 0, 1, 2 }));
    // The limit holds back content, not pages: all five are still created when the file is opened.
    QCOMPARE(builder.counts.pages, 5);
}

QTEST_MAIN(tst_QPDFParser)
#include "tst_QPDFParser.moc"
