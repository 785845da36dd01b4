// The print-job import over jobs written here as the virtual printer writes them: the
// description file in the printer's line order and one-colour BMP bands beside it. The
// fonts come from the DejaVu folder alone, so "DejaVu Sans" is found and Windows faces
// are not, whatever the machine has installed.

#include "DocPage.h"
#include "Document.h"
#include "PdfToolRunner.h"
#include "PdfValidator.h"
#include "PrintJobBuilder.h"
#include "PrintJobReader.h"
#include "RecordingSinks.h"
#include "SaveSettings.h"
#include "SystemFontCatalog.h"
#include "TestFace.h"

#include <QDir>
#include <QJsonArray>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The job's header as the printer writes it: A4 at 300 dpi, 794 x 1123 page units at 96.
constexpr int kDpi = 300;
// At a scale of 96/300 = 0.32 this width gives 793.6 and the height below 1122.56, which round to
// 794 x 1123. The last column and row of the page are therefore 793 and 1122, the numbers that
// full-width and full-height bands end on in the expected strings.
constexpr int kA4Width = 2480;
constexpr int kA4Height = 3508;

// All five colours differ, so the colour of an imported image tells which band file it was read
// from.
const QColor kBandColours[] = { QColor(255, 255, 0), QColor(0, 255, 255), QColor(255, 0, 255),
                                QColor(0, 160, 0), QColor(200, 200, 200) };

// Band numbers start at 1, as in the file names, so n must be at least 1: band 1 is yellow, band 5
// grey (#c8c8c8) and band 6 yellow again. The cast keeps the remainder in int instead of the
// unsigned type of std::size.
QColor bandColour(int n)
{
    return kBandColours[(n - 1) % int(std::size(kBandColours))];
}

// The spaces inside the brackets are part of a tag, so callers spell them out in full. The value
// is a QByteArray and not a C string, so a NUL inside it reaches the file.
QByteArray tagLine(const char* tag, const QByteArray& value)
{
    return QByteArray(tag) + ' ' + value;
}

// One text record at the printer's usual line order; four glyph positions by default.
QByteArrayList textRecord(const QByteArray& text, const QByteArray& size = "100",
                          const QByteArray& rect = "100 200 300 260",
                          const QByteArray& glyphs = "100 131 162 193",
                          const QByteArray& colour = "0",
                          const QByteArray& name = "DejaVu Sans")
{
    // The text line has to come last: it is the one that produces a run, from the values read up
    // to then. The "carried over" row of pageContent shows this with a second [UNICODETEXT] that
    // has no other lines of its own.
    return { tagLine("[FONT   NAME]", name), tagLine("[FONT   RECT]", rect),
             tagLine("[GlyphPos ]", glyphs), tagLine("[FONT   SIZE]", size),
             tagLine("[FONT  COLOR]", colour), tagLine("[UNICODETEXT]", text) };
}

// Every band names the same path here, so a test can pass only if the reader finds the files by
// prefix and running number. That is why the files are written by Spool::writeBands and not at
// this path.
QByteArrayList bandLines(int top)
{
    return { tagLine("[Y]", QByteArray::number(top)), "[IMGFILENAME] C:\\spool\\band.bmp" };
}

// This is the page header alone. Callers put "[START   DOC]" in front themselves, because without
// that line the file is not recognised as a job.
QByteArray pageStart(int dpi = kDpi, int width = kA4Width, int height = kA4Height,
                     const QByteArray& lineEnd = "\n")
{
    return PrintJobBuilder(lineEnd).startPage(dpi, width, height).jobBytes();
}

// The last line gets a line end too, so results can be joined to further lines without a
// separator.
QByteArray joinLines(const QByteArrayList& lines, const QByteArray& lineEnd = "\n")
{
    QByteArray bytes;
    for (const QByteArray& l : lines)
        bytes += l + lineEnd;
    return bytes;
}

// The file is closed when the local QFile goes out of scope, so its bytes are on disk before the
// caller starts an import. A short write counts as failure.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Turns a shape into one line of text, so that a failed comparison prints what the page really
// holds. QRect::right() and bottom() are the last column and row inside the shape: a band of 794 x
// 320 at the origin reads (0,0)-(793,319).
QString describe(const Document& doc, const Shape& s)
{
    const QRect r = s.rect();
    if (s.type() == Shape::Image) {
        // One pixel stands for the whole band because the bands are of a single colour. A null
        // image has no pixel to read, so it is described as "none".
        const QString colour = s.image().isNull() ? QStringLiteral("none")
                                                  : QColor(s.image().pixel(0, 0)).name();
        return QStringLiteral("image (%1,%2)-(%3,%4) %5x%6 %7")
            .arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom())
            .arg(s.image().width()).arg(s.image().height()).arg(colour);
    }
    // Glyph x positions on the page (the shape keeps them from its left edge).
    QStringList xs;
    for (const QPointF& p : s.glyphPositions())
        xs << QString::number(p.x() + r.left());
    // Sizes and positions are printed as floating-point numbers: 12.0 appears as "12", while a
    // size that kept its fraction would appear as "12.8" and fail the comparison.
    return QStringLiteral("text '%1' %2 %3px %4 at %5,%6 xs %7")
        .arg(s.text(), doc.fontName(s.fontIndex())).arg(s.fontSize()).arg(s.color().name())
        .arg(r.left()).arg(r.top()).arg(xs.join(','));
}

// The order of the list matters: shapes further back come first. A new band goes in front of
// everything already in the list, so the expected strings name the bands in reverse order of the
// job and the texts after them.
QStringList describePage(const Document& doc, int index)
{
    QStringList out;
    for (const Shape& s : doc.page(index)->shapes())
        out << describe(doc, s);
    return out;
}

// A temporary spool folder with the job file and the band prefix the printer would use.
struct Spool
{
    // Must stay the first member, since the initialisers of the two paths below call it. The
    // folder and whatever is left in it are removed when the Spool is destroyed.
    QTemporaryDir dir;
    QString jobFile = dir.filePath("job.txt");
    QString prefix = dir.filePath("job");

    QString band(int n) const { return PrintJobBuilder::bandPath(prefix, n); }
    // QDir::System adds entries that are not regular files, such as a pipe. An empty list after an
    // import means that the job file and all the bands were deleted.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::System); }

    // The size at index i becomes band i + 1 in colour i + 1. An empty list writes nothing and
    // succeeds, which suits the rows that have text only.
    bool writeBands(const QVector<QSize>& sizes) const
    {
        for (int i = 0; i < sizes.size(); ++i)
            if (!PrintJobBuilder::writeBand(band(i + 1), sizes.at(i), bandColour(i + 1)))
                return false;
        return true;
    }
};

struct Import
{
    // No test expects a page of 450 or 600, so a page with the expected size must have taken it
    // from the job and not from the document's starting values.
    Document doc { nullptr, 450, 600 };
    RecordingThumbnailSink thumbnails;
    RecordingProgressSink progress;

    // The main window's calling order.
    void run(const Spool& spool, int limit, bool sinks = true, int screenDpi = 96)
    {
        PrintJobReader reader;
        reader.setDocument(&doc);
        reader.setThumbnailsList(sinks ? &thumbnails : nullptr);
        reader.setProgressSink(sinks ? &progress : nullptr);
        reader.screenDpi = screenDpi;
        reader.setJobFile(spool.jobFile);
        reader.setImagePrefix(spool.prefix);
        // The limit goes in through this call and serves twice: it is the total announced to the
        // progress sink and the highest number of pages the run creates. It therefore has to come
        // before run().
        reader.showProgress(limit);
        reader.run();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here, and fills the table of a test from
// the slot of the same name ending in _data. Each test makes its own Spool and Import, so the font
// catalogue is the one thing they share.
class tst_PrintJobReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void importsTheJob_data();
    void importsTheJob();
    void pageContent_data();
    void pageContent();
    void pageBreaks_data();
    void pageBreaks();
    void recognition_data();
    void recognition();
    void unreadableBands();
    void dpiFallback_data();
    void dpiFallback();
    void pageSizeBounds_data();
    void pageSizeBounds();
    void rendersBandsUnderText();
    void savesAsPdf();

private:
    // The installed catalogue is a pointer to this member, so it has to stay alive and unmoved
    // until cleanupTestCase puts the previous one back.
    SystemFontCatalog m_fonts;
    const SystemFontCatalog* m_previousFonts = nullptr;
};

void tst_PrintJobReader::initTestCase()
{
    m_fonts = SystemFontCatalog::fromFolder(TestFace::dejaVuFolder());
    // Checked before installing, because a folder without this face would make every text run
    // vanish and the tests below fail with misleading messages.
    QVERIFY(!m_fonts.lookupFile("DejaVu Sans").isEmpty());
    m_previousFonts = SystemFontCatalog::install(&m_fonts);
}

void tst_PrintJobReader::cleanupTestCase()
{
    SystemFontCatalog::install(m_previousFonts);
}

void tst_PrintJobReader::importsTheJob_data()
{
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("finalLineEnd");
    QTest::newRow("LF") << QByteArray("\n") << true;
    QTest::newRow("CRLF") << QByteArray("\r\n") << true;
    // The job of this test ends with a text line, so these rows show that the final text is still
    // imported when the file stops right after it.
    QTest::newRow("LF, last line without line end") << QByteArray("\n") << false;
    QTest::newRow("CRLF, last line without line end") << QByteArray("\r\n") << false;
}

// A two-page job end to end: pages, bands behind text, fonts, what the panels hear, every
// file gone and no undo history. Line ends never reach face names or texts.
void tst_PrintJobReader::importsTheJob()
{
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, finalLineEnd);
    PrintJobBuilder job(lineEnd);
    job.startDocument().startPage(kDpi, kA4Width, kA4Height);
    job.band(0, 2480, 1000, bandColour(1)).band(1003, 2480, 1000, bandColour(2));
    job.text({ "fsBold", "DejaVu Sans", "100 200 300 260", "100 131 162 193", "100",
               "16711680", "Bold" });
    // This run has no face in the catalogue and is dropped. It follows the bold run, so the
    // expected list also shows that dropping it leaves the earlier shapes alone.
    job.text({ "", "Arial", {}, {}, {}, {}, "no Windows faces here" });
    job.startPage(kDpi, kA4Width, kA4Height);
    job.band(0, 2480, 3507, bandColour(3));
    job.text({ "", "DejaVu Sans", "0 0 800 100", "0 40 80", "200", "255", "Ünï" });
    Spool spool;
    QByteArray bytes = job.jobBytes();
    // Removes one byte for LF and two for CRLF. Chopping a fixed single byte would leave a CR at
    // the end of the last text.
    if (!finalLineEnd)
        bytes.chop(lineEnd.size());
    QVERIFY(writeFile(spool.jobFile, bytes));
    QVERIFY(job.writeBands(spool.prefix));

    Import import;
    import.run(spool, 5);

    QCOMPARE(import.doc.pageCount(), 2);
    QCOMPARE(import.doc.currentPageIndex(), 0);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(import.doc.page(i)->pageWidth(), 794);
        QCOMPARE(import.doc.page(i)->pageHeight(), 1123);
        QVERIFY(import.doc.page(i)->undoStack().isEmpty());
    }
    // The second band starts at 1003 * 0.32 = 320.96, yet row 320 is expected, directly below the
    // first band's last row of 319. The glyph steps of 31 device pixels are 9.92 units and come
    // out as 10, which gives 32, 42, 52, 62.
    QCOMPARE(describePage(import.doc, 0),
             QStringList({ "image (0,320)-(793,640) 2480x1000 #00ffff",
                           "image (0,0)-(793,319) 2480x1000 #ffff00",
                           "text 'Bold' DejaVu Sans Bold 12px #ff0000 at 32,64 xs 32,42,52,62" }));
    // The band ends at 3507 * 0.32 = 1122.24, which rounds to an edge of 1122 and so a last row of
    // 1121. Row 1122 is expected because a band one row short of the page bottom is stretched.
    // Glyphs at 40 and 80 are 12.8 and 25.6 units, hence 13 and 26.
    QCOMPARE(describePage(import.doc, 1),
             QStringList({ "image (0,0)-(793,1122) 2480x3507 #ff00ff",
                           "text 'Ünï' DejaVu Sans 25px #0000ff at 0,0 xs 0,13,26" }));
    QCOMPARE(import.thumbnails.items, QVector<bool>({ false, false }));
    // Progress is reported from the second page on; the first is covered by "begin". A job of one
    // page therefore gives "begin" and "end" with nothing between them.
    QCOMPARE(import.progress.calls, QStringList({ "begin 5", "progress 2", "end" }));
    QCOMPARE(spool.files(), QStringList());
}

void tst_PrintJobReader::pageContent_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QByteArrayList>("body");
    QTest::addColumn<QVector<QSize>>("bands");
    QTest::addColumn<QStringList>("shapes");
    const QVector<QSize> none;
    const QString text = "text 'Text' DejaVu Sans 12px #000000 at 32,64 xs 32,42,52,62";

    QTest::newRow("size 100 at 300 dpi gives 12")
        << kDpi << kA4Width << kA4Height << textRecord("Text") << none << QStringList(text);
    QTest::newRow("size 200 at 600 dpi gives 21")
        << 600 << 4960 << 7016 << textRecord("Text", "200") << none
        << QStringList("text 'Text' DejaVu Sans 21px #000000 at 16,32 xs 16,21,26,31");
    QTest::newRow("the divisor at 360 dpi is 2.5")
        << 360 << 2976 << 4210 << textRecord("Text") << none
        << QStringList("text 'Text' DejaVu Sans 8px #000000 at 27,54 xs 27,35,43,51");
    QTest::newRow("rect 100 200 300 260 at 32, 64")
        << kDpi << kA4Width << kA4Height << textRecord("Text", "100", "100 200 300 260") << none
        << QStringList(text);
    // 201 * 0.32 is 64.32, and 65 is expected: the top of a text is rounded up, not to the nearest
    // unit. At 360 dpi the same rule turns 53.33 into 54.
    QTest::newRow("the top one device pixel lower")
        << kDpi << kA4Width << kA4Height << textRecord("Text", "100", "100 201 300 260") << none
        << QStringList("text 'Text' DejaVu Sans 12px #000000 at 32,65 xs 32,42,52,62");
    // Only the left edge is given, so the top becomes 0. The glyph positions come from their own
    // line and are not affected.
    QTest::newRow("missing rect numbers read as 0")
        << kDpi << kA4Width << kA4Height << textRecord("Text", "100", "100") << none
        << QStringList("text 'Text' DejaVu Sans 12px #000000 at 32,0 xs 32,42,52,62");
    QTest::newRow("glyph positions 0 31 62 give 0, 10, 20")
        << kDpi << kA4Width << kA4Height << textRecord("abc", "100", "0 200 300 260", "0 31 62")
        << none << QStringList("text 'abc' DejaVu Sans 12px #000000 at 0,64 xs 0,10,20");
    QTest::newRow("a lone space adds nothing")
        << kDpi << kA4Width << kA4Height << textRecord(" ") << none << QStringList();
    QTest::newRow("two spaces add nothing")
        << kDpi << kA4Width << kA4Height << textRecord("  ") << none << QStringList();
    // Four glyph positions are given but the text has three characters, and three positions are
    // kept. The NUL row below shows the same, with two positions for "ab".
    QTest::newRow("three spaces are text")
        << kDpi << kA4Width << kA4Height << textRecord("   ") << none
        << QStringList("text '   ' DejaVu Sans 12px #000000 at 32,64 xs 32,42,52");
    QTest::newRow("style and values carried over")
        << kDpi << kA4Width << kA4Height
        << (QByteArrayList { "[FONT  STYLE] fsBold" }
            + textRecord("One", "200", "100 200 300 260", "100 131 162", "16711680")
            + QByteArrayList { "[UNICODETEXT] Two" })
        << none
        << QStringList({ "text 'One' DejaVu Sans Bold 25px #ff0000 at 32,64 xs 32,42,52",
                         "text 'Two' DejaVu Sans Bold 25px #ff0000 at 32,64 xs 32,42,52" });
    QTest::newRow("colour 16711680 gives red")
        << kDpi << kA4Width << kA4Height
        << textRecord("Text", "100", "100 200 300 260", "100 131 162 193", "16711680") << none
        << QStringList("text 'Text' DejaVu Sans 12px #ff0000 at 32,64 xs 32,42,52,62");
    // The order of the style words does not matter: italic comes first here and the face is still
    // "Bold Italic". The underline word has no effect on the face that is chosen.
    QTest::newRow("bold italic face")
        << kDpi << kA4Width << kA4Height
        << (QByteArrayList { "[FONT  STYLE] fsItalic fsUnderlined fsBold" }
            + textRecord("Text", "100", "100 200 300 260", "100 131 162 193", "0", "DejaVu Serif"))
        << none
        << QStringList("text 'Text' DejaVu Serif Bold Italic 12px #000000 at 32,64 xs 32,42,52,62");
    // The run disappears as a whole; it is not shown in the upright face instead.
    QTest::newRow("a style without its own file is dropped")
        << kDpi << kA4Width << kA4Height
        << (QByteArrayList { "[FONT  STYLE] fsItalic" } + textRecord("Text")) << none
        << QStringList();
    QTest::newRow("a Windows face is dropped")
        << kDpi << kA4Width << kA4Height
        << textRecord("Text", "100", "100 200 300 260", "100 131 162 193", "0", "Arial") << none
        << QStringList();
    // The length has to be given, since the constructor would otherwise stop at the NUL: 11
    // characters, the NUL and 4 more make 16. The text row below needs its 5 for the same reason.
    QTest::newRow("a face name ends at a NUL")
        << kDpi << kA4Width << kA4Height
        << textRecord("Text", "100", "100 200 300 260", "100 131 162 193", "0",
                      QByteArray("DejaVu Sans\0Bold", 16))
        << none << QStringList(text);
    QTest::newRow("a text ends at a NUL")
        << kDpi << kA4Width << kA4Height << textRecord(QByteArray("ab\0cd", 5)) << none
        << QStringList("text 'ab' DejaVu Sans 12px #000000 at 32,64 xs 32,42");
    // The text is seven bytes in UTF-8 but five characters, and the five glyph positions belong to
    // characters, not bytes.
    QTest::newRow("UTF-8 text")
        << kDpi << kA4Width << kA4Height
        << textRecord("Grüße", "100", "100 200 300 260", "100 131 162 193 224") << none
        << QStringList("text 'Grüße' DejaVu Sans 12px #000000 at 32,64 xs 32,42,52,62,72");
    QTest::newRow("2480 x 1000 at 0, the next at 1003 closes the gap")
        << kDpi << kA4Width << kA4Height << (bandLines(0) + bandLines(1003))
        << QVector<QSize>({ { 2480, 1000 }, { 2480, 1000 } })
        << QStringList({ "image (0,320)-(793,640) 2480x1000 #00ffff",
                         "image (0,0)-(793,319) 2480x1000 #ffff00" });
    // Here the top is 1010 * 0.32 = 323.2, so rows 320 to 322 stay empty between the bands.
    // Compare the row above, where the tops differ by less than one unit and the gap is closed.
    QTest::newRow("a wider gap stays")
        << kDpi << kA4Width << kA4Height << (bandLines(0) + bandLines(1010))
        << QVector<QSize>({ { 2480, 1000 }, { 2480, 1000 } })
        << QStringList({ "image (0,323)-(793,642) 2480x1000 #00ffff",
                         "image (0,0)-(793,319) 2480x1000 #ffff00" });
    // The band ends at 3505 * 0.32 = 1121.6, which rounds to an edge of 1122 and a last row of
    // 1121. The expected 1122 is the last row of the 1123 high page.
    QTest::newRow("one pixel short of the bottom stretches")
        << kDpi << kA4Width << kA4Height << bandLines(3000) << QVector<QSize>({ { 2480, 505 } })
        << QStringList("image (0,960)-(793,1122) 2480x505 #ffff00");
    QTest::newRow("two pixels short stay")
        << kDpi << kA4Width << kA4Height << bandLines(3000) << QVector<QSize>({ { 2480, 500 } })
        << QStringList("image (0,960)-(793,1119) 2480x500 #ffff00");
    QTest::newRow("a band goes behind the text before it")
        << kDpi << kA4Width << kA4Height << (textRecord("Text") + bandLines(0))
        << QVector<QSize>({ { 2480, 1000 } })
        << QStringList({ "image (0,0)-(793,319) 2480x1000 #ffff00", text });
}

// What one page holds after the header and the given lines.
void tst_PrintJobReader::pageContent()
{
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QByteArrayList, body);
    QFETCH(QVector<QSize>, bands);
    QFETCH(QStringList, shapes);
    Spool spool;
    QVERIFY(writeFile(spool.jobFile,
                      "[START   DOC]\n" + pageStart(dpi, width, height) + joinLines(body)));
    QVERIFY(spool.writeBands(bands));
    Import import;
    import.run(spool, 10);
    QCOMPARE(import.doc.pageCount(), 1);
    QCOMPARE(describePage(import.doc, 0), shapes);
    QCOMPARE(spool.files(), QStringList());
    // Each face is registered once, however many runs use it, and only when a run does.
    QSet<QString> faces;
    for (const Shape& s : import.doc.page(0)->shapes())
        if (s.type() == Shape::Text)
            faces << import.doc.fontName(s.fontIndex());
    // The set removes repeats, so two runs of one face must give one font in the document. A
    // dropped run must not leave its face behind, and a page with bands alone must register none.
    QCOMPARE(import.doc.fonts().size(), faces.size());
}

void tst_PrintJobReader::pageBreaks_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("job");
    QTest::addColumn<QVector<int>>("bandsPerPage");
    QTest::addColumn<QStringList>("progress");
    const QByteArray page = pageStart() + joinLines(bandLines(0) + textRecord("Text"));
    const QByteArray doc = "[START   DOC]\n";

    // The first page start follows "[START   DOC]" directly and breaks nothing, so four page
    // starts give three breaks. The limit allows one of them, and the bands of pages 3 and 4 join
    // the one on page 2. Progress goes on counting breaks past the limit, up to 4.
    QTest::newRow("limit 2, three breaks after text")
        << 2 << doc + page + page + page + page << QVector<int>({ 1, 3 })
        << QStringList({ "begin 2", "progress 2", "progress 3", "progress 4", "end" });
    QTest::newRow("within the limit")
        << 5 << doc + page + page << QVector<int>({ 1, 1 })
        << QStringList({ "begin 5", "progress 2", "end" });
    QTest::newRow("the limit is at most 10,000")
        << 20000 << doc + page << QVector<int>({ 1 }) << QStringList({ "begin 10000", "end" });
    QTest::newRow("a later [START   DOC] breaks the page")
        << 5 << doc + page + doc + joinLines(bandLines(0)) << QVector<int>({ 1, 1 })
        << QStringList({ "begin 5", "progress 2", "end" });
    QTest::newRow("a later [START   DOC] beyond the limit")
        << 1 << doc + page + doc + joinLines(bandLines(0)) << QVector<int>({ 2 })
        << QStringList({ "begin 1", "progress 2", "end" });
    // The [BMPFILENAME] lines do not count as content, so the second page start finds the page
    // still unused and does not open another.
    QTest::newRow("no break before any other line")
        << 5 << doc + "[START  PAGE]\n[BMPFILENAME] a\n[BMPFILENAME] b\n" + page
        << QVector<int>({ 1 }) << QStringList({ "begin 5", "end" });
    // The blank line uses up the first page, so the page start after it breaks to a second one.
    // The first page stays without bands.
    QTest::newRow("a blank line counts as text")
        << 5 << doc + "\n" + page << QVector<int>({ 0, 1 })
        << QStringList({ "begin 5", "progress 2", "end" });
}

// Pages come from "[START   DOC]" and the page breaks within the limit; past it, bands and
// text go to the last page. Each page gets one placeholder thumbnail.
void tst_PrintJobReader::pageBreaks()
{
    QFETCH(int, limit);
    QFETCH(QByteArray, job);
    QFETCH(QVector<int>, bandsPerPage);
    QFETCH(QStringList, progress);
    Spool spool;
    QVERIFY(writeFile(spool.jobFile, job));
    // Writes one file per band record in the job, so no band drops out of the count for want of
    // its file. The images can be tiny because this test counts them and does not check where they
    // lie.
    QVERIFY(spool.writeBands(QVector<QSize>(job.count("[IMGFILENAME]"), QSize(8, 8))));
    Import import;
    import.run(spool, limit);
    QVector<int> bands;
    for (int i = 0; i < import.doc.pageCount(); ++i) {
        const QList<Shape>& shapes = import.doc.page(i)->shapes();
        bands << int(std::count_if(shapes.begin(), shapes.end(),
                                   [](const Shape& s) { return s.type() == Shape::Image; }));
        // Holds for every page, including one that a later "[START   DOC]" opens without a header
        // of its own and the one that a blank line opens before any header.
        QCOMPARE(import.doc.page(i)->pageWidth(), 794);
        QVERIFY(import.doc.page(i)->undoStack().isEmpty());
    }
    QCOMPARE(bands, bandsPerPage);
    QCOMPARE(import.thumbnails.items, QVector<bool>(bandsPerPage.size(), false));
    QCOMPARE(import.progress.calls, progress);
    QCOMPARE(import.doc.currentPageIndex(), 0);
}

void tst_PrintJobReader::recognition_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("recognised");
    const QByteArray band = joinLines(bandLines(0));
    const QByteArray header = "[FONT   PICX] 300\n[Width] 2480\n[Height] 3508\n";
    QTest::newRow("the printer's order") << "file" << "[START   DOC]\n" + pageStart() + band << true;
    // The two things a job needs, the start line and a positive height, may come in either order.
    QTest::newRow("header first") << "file" << header + "[START   DOC]\n" + band << true;
    QTest::newRow("CRLF") << "file" << "[START   DOC]\r\n" + pageStart(kDpi, kA4Width, kA4Height, "\r\n") + band
                          << true;
    QTest::newRow("no [Height]") << "file" << QByteArray("[START   DOC]\n[Width] 2480\n") + band
                                 << false;
    QTest::newRow("[Height] 0") << "file" << "[START   DOC]\n[Height] 0\n" + band << false;
    QTest::newRow("[Height] negative") << "file" << "[START   DOC]\n[Height] -3508\n" + band << false;
    QTest::newRow("[Height] no number") << "file" << "[START   DOC]\n[Height] tall\n" + band << false;
    // The first [Height] decides, so a valid one further down does not rescue the file.
    QTest::newRow("the first [Height] 0, a later one positive")
        << "file" << "[START   DOC]\n[Height] 0\n[Height] 3508\n" + band << false;
    QTest::newRow("no [START   DOC]") << "file" << header + band << false;
    QTest::newRow("tags not at line start")
        << "file" << " [START   DOC]\n [Height] 3508\n" + band << false;
    QTest::newRow("the user's letter") << "file" << QByteArray("Dear Sir,\n\nthe [Height] is 3508.\n")
                                       << false;
    QTest::newRow("empty file") << "file" << QByteArray() << false;
    QTest::newRow("a directory") << "directory" << QByteArray() << false;
    // Opening a pipe for reading normally waits until something opens it for writing. Nothing does
    // here, so a reader that opened the path without looking at its type would hang the test.
    QTest::newRow("a pipe") << "fifo" << QByteArray() << false;
    QTest::newRow("missing") << "missing" << QByteArray() << false;
}

// Only a recognised job is imported and deleted, with its bands; anything else keeps the
// user's file and "prefix_1.bmp", and builds nothing.
void tst_PrintJobReader::recognition()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(bool, recognised);
    Spool spool;
    if (kind == "file")
        QVERIFY(writeFile(spool.jobFile, content));
    else if (kind == "directory")
        QVERIFY(QDir(spool.dir.path()).mkdir("job.txt"));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(spool.jobFile).constData(), 0600), 0);
    QVERIFY(spool.writeBands({ QSize(8, 8) }));

    // This only asks: the check on the job file after the orphan run also shows that the question
    // itself deletes nothing.
    QCOMPARE(PrintJobReader::isPrintJob(spool.jobFile), recognised);
    // Without a document nothing is read, so nothing goes.
    PrintJobReader orphan;
    // The reader without a document has to run before the real import, which deletes a recognised
    // job and would leave nothing to check here.
    orphan.setJobFile(spool.jobFile);
    orphan.setImagePrefix(spool.prefix);
    orphan.showProgress(5);
    orphan.run();
    QCOMPARE(QFileInfo::exists(spool.jobFile), kind != "missing");
    QVERIFY(QFileInfo::exists(spool.band(1)));

    Import import;
    import.run(spool, 5);
    QCOMPARE(import.doc.pageCount(), recognised ? 1 : 0);
    QCOMPARE(import.thumbnails.items.size(), recognised ? 1 : 0);
    // The progress is begun and ended for a refused file too, so whatever shows it is not left
    // open.
    QCOMPARE(import.progress.calls, QStringList({ "begin 5", "end" }));
    QCOMPARE(QFileInfo::exists(spool.jobFile), !recognised && kind != "missing");
    QCOMPARE(QFileInfo::exists(spool.band(1)), !recognised);
}

// A band that is missing, is no image or claims more pixels than the cap adds nothing; its
// file goes all the same and the count goes on, so the next band is still the right file.
void tst_PrintJobReader::unreadableBands()
{
    // Five bands: 1 and 5 are good, 2 is never written, 3 is plain text and 4 is a header without
    // pixels. Colour 5 at row 500 * 0.32 = 160 shows that the three failures each used up their
    // number.
    Spool spool;
    QByteArrayList body = bandLines(0);
    for (int i = 0; i < 3; ++i)
        body += bandLines(100);
    body += bandLines(500);
    QVERIFY(writeFile(spool.jobFile, "[START   DOC]\n" + pageStart() + joinLines(body)));
    QVERIFY(PrintJobBuilder::writeBand(spool.band(1), QSize(2480, 100), bandColour(1)));
    QVERIFY(writeFile(spool.band(3), "not a bitmap\n"));
    // Two BMP headers claiming 20,000 x 10,001 pixels; decoding would take 800 MB.
    QByteArray huge;
    QDataStream out(&huge, QIODevice::WriteOnly);
    // BMP fields are little-endian while QDataStream writes big-endian by default. Without this
    // line the sizes would be garbage and the file would be refused for the wrong reason.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("BM", 2);
    // The file header is 14 bytes and the info header 40, hence the pixel offset of 54. 20,000 *
    // 10,001 is 200,020,000 pixels, at four bytes each about 800 MB. The six zeros at the end fill
    // the remaining fields of the info header.
    out << qint32(0) << qint32(0) << qint32(54) << qint32(40) << qint32(20000) << qint32(10001)
        << qint16(1) << qint16(24) << qint32(0) << qint32(0) << qint32(0) << qint32(0)
        << qint32(0) << qint32(0);
    QVERIFY(writeFile(spool.band(4), huge));
    QVERIFY(PrintJobBuilder::writeBand(spool.band(5), QSize(2480, 100), bandColour(5)));

    Import import;
    import.run(spool, 5);
    QCOMPARE(describePage(import.doc, 0),
             QStringList({ "image (0,160)-(793,191) 2480x100 #c8c8c8",
                           "image (0,0)-(793,31) 2480x100 #ffff00" }));
    QCOMPARE(spool.files(), QStringList());
}

void tst_PrintJobReader::dpiFallback_data()
{
    QTest::addColumn<int>("deviceDpi");
    QTest::addColumn<int>("screenDpi");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("device dpi 0 is 300") << 0 << 96 << QSize(794, 1123) << 12;
    QTest::newRow("negative device dpi is 300") << -300 << 96 << QSize(794, 1123) << 12;
    QTest::newRow("screen dpi 0 is 96") << 300 << 0 << QSize(794, 1123) << 12;
    QTest::newRow("negative screen dpi is 96") << 300 << -1 << QSize(794, 1123) << 12;
    // At 72/300 = 0.24 the page is 595.2 x 841.92, rounded to 595 x 842. The font size goes down
    // with it from 12 to 9, so both depend on the screen resolution.
    QTest::newRow("screen dpi 72") << 300 << 72 << QSize(595, 842) << 9;
}

// A resolution of 0 or less never divides: the printer's 300 and the screen's 96 stand in.
// The sinks are null here: their calls are skipped.
void tst_PrintJobReader::dpiFallback()
{
    QFETCH(int, deviceDpi);
    QFETCH(int, screenDpi);
    QFETCH(QSize, page);
    QFETCH(int, fontSize);
    Spool spool;
    QVERIFY(writeFile(spool.jobFile, "[START   DOC]\n" + pageStart(deviceDpi)
                                         + joinLines(textRecord("Text"))));
    Import import;
    import.run(spool, 5, false, screenDpi);
    QCOMPARE(import.doc.pageCount(), 1);
    QCOMPARE(QSize(import.doc.page(0)->pageWidth(), import.doc.page(0)->pageHeight()), page);
    // Must come before the next line: QCOMPARE leaves the test when it fails, so first() is not
    // called on an empty list.
    QCOMPARE(import.doc.page(0)->shapes().size(), 1);
    QCOMPARE(import.doc.page(0)->shapes().first().fontSize(), double(fontSize));
    QVERIFY(import.thumbnails.items.isEmpty());
    QVERIFY(import.progress.calls.isEmpty());
}

void tst_PrintJobReader::pageSizeBounds_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QSize>("page");
    QTest::newRow("A4") << kA4Width << kA4Height << QSize(794, 1123);
    // 200 inches at 300 dpi are 60,000 device pixels, and 200 * 96 gives the 19200 expected. A
    // larger size is cut to this limit, each side on its own.
    QTest::newRow("beyond 200 inches") << 99999999 << 60001 << QSize(19200, 19200);
    QTest::newRow("at 200 inches") << 60000 << 60000 << QSize(19200, 19200);
    // A page is at least 1 unit wide and high. Zero and negative values are tried for the width
    // only, since a job whose height is not positive is not recognised and would give no page. A
    // height of 1 is 0.32 units, which would round to 0.
    QTest::newRow("no width") << 0 << kA4Height << QSize(1, 1123);
    QTest::newRow("negative width") << -2480 << kA4Height << QSize(1, 1123);
    QTest::newRow("a height that rounds to 0") << kA4Width << 1 << QSize(794, 1);
}

void tst_PrintJobReader::pageSizeBounds()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QSize, page);
    Spool spool;
    QVERIFY(writeFile(spool.jobFile, "[START   DOC]\n" + pageStart(kDpi, width, height)));
    Import import;
    import.run(spool, 5);
    QCOMPARE(import.doc.pageCount(), 1);
    QCOMPARE(QSize(import.doc.page(0)->pageWidth(), import.doc.page(0)->pageHeight()), page);
}

// The page as images show it: band colours where the bands are, white below them, and the
// text's ink over its band. The image is kept under screenshots/ in the build tree.
void tst_PrintJobReader::rendersBandsUnderText()
{
    Spool spool;
    PrintJobBuilder job;
    job.startDocument().startPage(kDpi, kA4Width, kA4Height);
    // The text comes before the band in the job and must still end up in front of it. Its box runs
    // from 96 to 480 across and from 64 to 160 down, inside the band's rows 0 to 319, so all its
    // ink lies on green.
    job.text({ "fsBold", "DejaVu Sans", "300 200 1500 500", "300 600 900", "400", "16711680",
               "HHH" });
    job.band(0, 2480, 1000, QColor(0, 160, 0));
    QVERIFY(job.write(spool.jobFile, spool.prefix));
    Import import;
    import.run(spool, 5);
    QImage image;
    import.doc.page(0)->renderToImage(image, false);
    QCOMPARE(image.size(), QSize(794, 1123));
    const QString shots = QStringLiteral(TEST_BUILD_DIR "/screenshots/printjob");
    QDir().mkpath(shots);
    image.save(shots + "/page-0.png");

    // Column 700 is right of the text, which ends at 480, so this pixel shows the plain band. Row
    // 600 in the next check is below the band's last row of 319.
    QCOMPARE(image.pixelColor(700, 10), QColor(0, 160, 0));
    QCOMPARE(image.pixelColor(700, 600), QColor(Qt::white));
    // Bands go to the front of the list, so the text is last although the band was read after it.
    const Shape text = import.doc.page(0)->shapes().last();
    QCOMPARE(text.type(), int(Shape::Text));
    int ink = 0;
    int band = 0;
    // The text box may reach past the page, and pixelColor() needs coordinates inside the image.
    const QRect area = text.rect().intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparisons add 0 or 1. The thresholds let in slightly blended red and keep out
            // the band's green and the white page. Finding band pixels in the same box shows that
            // the text has no opaque background.
            ink += c.red() > 200 && c.green() < 60;
            band += c == QColor(0, 160, 0);
        }
    }
    QVERIFY2(ink > 200, qPrintable(QString::number(ink)));
    QVERIFY(band > 0);
}

// A printed document saves as a valid PDF at the printer's page size, its runs as text.
void tst_PrintJobReader::savesAsPdf()
{
    // A missing tool fails the test with its name instead of skipping it, so a run that passes has
    // really checked the file.
    const QStringList missing = PdfValidator::missingTools();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    Spool spool;
    PrintJobBuilder job;
    job.startDocument().startPage(kDpi, kA4Width, kA4Height);
    job.band(0, 2480, 1000, bandColour(1));
    job.text({ "", "DejaVu Sans", "100 200 1500 260", {}, "100", "0", "Printed page" });
    // Text first: the band placed after it still goes behind it, in the file too.
    job.startPage(kDpi, kA4Width, kA4Height);
    // No face or size is given here, yet pdftotext must find this text below, so the values of the
    // first page's run still hold after the page break.
    job.text({ "fsBold", {}, "100 400 1500 460", {}, {}, "16711680", "Second page" });
    job.band(0, 2480, 3507, bandColour(2));
    QVERIFY(job.write(spool.jobFile, spool.prefix));
    Import import;
    import.doc.setResolution(96);
    import.run(spool, 5);
    QCOMPARE(import.doc.pageCount(), 2);

    const QString pdf = spool.dir.filePath("printed.pdf");
    const SaveResult result = import.doc.save(pdf, true, SaveSettings());
    QCOMPARE(result.status, SaveResult::Written);
    QCOMPARE(PdfValidator::check(pdf), QString());
    QString error;
    const QJsonValue boxes = PdfValidator::pikepdf(
        pdf, "emit([[float(v) for v in p.mediabox] for p in pdf.pages])", &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // PDF units are 1/72 inch: 794 * 72/96 is 595.5 and 1123 * 72/96 is 842.25, expected as 596
    // and 842. The values are doubles because the script emits floats.
    const QJsonArray a4 { 0.0, 0.0, 596.0, 842.0 };
    QCOMPARE(boxes.toArray(), QJsonArray({ a4, a4 }));
    // Pages count from 1 here: the red run is on the second page, and the first has black text
    // only.
    const QImage saved = PdfValidator::render(pdf, 2, 72, &error);
    QVERIFY2(!saved.isNull(), qPrintable(error));
    QDir().mkpath(QStringLiteral(TEST_BUILD_DIR "/screenshots/printjob"));
    saved.save(QStringLiteral(TEST_BUILD_DIR "/screenshots/printjob/saved-page-2.png"));
    // The red text shows over the band in the saved page too.
    int ink = 0;
    for (int y = 0; y < saved.height(); ++y)
        for (int x = 0; x < saved.width(); ++x)
            ink += QColor(saved.pixel(x, y)).red() > 200 && QColor(saved.pixel(x, y)).green() < 80;
    // The limit is far lower than in rendersBandsUnderText because the letters are small, 12 units
    // at 96 dpi and about 9 pixels at 72. The cyan band and the white page both have full green
    // and so never count as ink.
    QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    QByteArray text;
    // The "-" sends the extracted text to standard output, which is captured in the last argument.
    // Letters saved as mere outlines would leave nothing to extract.
    QVERIFY(PdfRunTool("pdftotext", { pdf, "-" }, QByteArray(), &text));
    QVERIFY2(text.contains("Printed page") && text.contains("Second page"), text.constData());
}

// Creates the application object before any test runs. The class is defined in a .cpp file with
// Q_OBJECT, so its moc file has to be included after it.
QTEST_MAIN(tst_PrintJobReader)
#include "tst_PrintJobReader.moc"
