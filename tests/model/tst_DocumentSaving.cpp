// Saving a document through the writer and exporting its pages as images. Documents are
// built with the factories; the outline comes from a recording double of the bookmarks
// tree. Every saved file is checked by qpdf, poppler, MuPDF and pikepdf.

#include "DocPage.h"
#include "Document.h"
#include "OutlineSource.h"
#include "PdfValidator.h"
#include "SaveSettings.h"
#include "TestFace.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/mman.h>
#include <sys/resource.h>

namespace {

// Hands out a fixed list of entries and counts how often it is asked, so that outline() can tell
// one query per save from several.
class RecordingOutline : public OutlineSource
{
public:
    explicit RecordingOutline(QVector<OutlineEntry> entries) : m_entries(std::move(entries)) {}
    QVector<OutlineEntry> outlineEntries() override
    {
        ++calls;
        return m_entries;
    }
    int calls = 0;

private:
    QVector<OutlineEntry> m_entries;
};

// Marks the target path as already occupied. Its content matters only as bytes: after a refused
// save the target is compared with it, not opened as a PDF.
const QByteArray oldFile = "%PDF-1.4 the user's old file\n";

// A missing or unreadable file comes back as an empty array. That differs from oldFile, so a
// target lost during a refused save still fails the comparison.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure. The local QFile closes and flushes its buffer as it goes out
// of scope, so the bytes are in place before the caller saves over them.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs a pikepdf snippet on the saved file and returns what it emits as JSON. An error is logged
// but does not fail the test here; the caller's comparison of the returned value has to catch it.
QJsonValue readBack(const QString& file, const QString& snippet, const QString& password = QString())
{
    QString error;
    const QJsonValue value = PdfValidator::pikepdf(file, snippet, &error, password);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return value;
}

int loadTestFont(Document& doc)
{
    // The temporary UTF-8 array lives until the end of this full expression, so its pointer is
    // valid during the call but not after it.
    return doc.loadFontFile("DejaVu Sans", "DejaVu Sans", TestFace::dejaVuSans().toUtf8().constData());
}

Shape fieldShape(int type, int kind, const QRect& rect, const QString& name)
{
    Shape shape(type, Qt::black, QString(), rect);
    shape.setIsField(true);
    FieldProperties p = defaultFieldProperties();
    p.fieldKind = kind;
    p.name = name;
    // The properties start with the same rectangle as the shape, the displayed one.
    // fieldRectangles() relies on this when it follows the rectangle through adding and saving.
    p.rect = rect;
    shape.setFieldProperties(p);
    return shape;
}

QImage filledImage(QSize size, QColor color)
{
    // An image created from a size and a format has undefined pixels, so the fill below is needed
    // for a predictable colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

}

class tst_DocumentSaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void saveResults_data();
    void saveResults();
    void protection_data();
    void protection();
    void fillColors_data();
    void fillColors();
    void fieldRectangles_data();
    void fieldRectangles();
    void cropBoxes_data();
    void cropBoxes();
    void outline();
    void exportImages_data();
    void exportImages();

private:
    QTemporaryDir m_dir;
};

void tst_DocumentSaving::initTestCase()
{
    // Qt Test runs this method first and skips the test functions if it fails, so a missing tool
    // is reported once by name instead of as a failure in row after row.
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
}

// The failure text drives the setup in saveResults(): most cases match it exactly, while any text
// containing "password" also turns protection on. A refused row with an empty reason puts no
// condition on the writer's messages, because every string contains the empty one.
void tst_DocumentSaving::saveResults_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");   // in the writer's messages
    QTest::newRow("written") << "" << int(SaveResult::Written) << "";
    QTest::newRow("no pages") << "no pages" << int(SaveResult::NoPages) << "";
    QTest::newRow("password beyond Latin-1") << "password" << int(SaveResult::PasswordNotEncodable) << "";
    QTest::newRow("owner password beyond Latin-1") << "owner password"
                                                   << int(SaveResult::PasswordNotEncodable) << "";
    QTest::newRow("parent folder missing") << "missing folder" << int(SaveResult::WriteFailed)
                                           << "No such file or directory";
    QTest::newRow("file size limit") << "size limit" << int(SaveResult::WriteFailed) << "File too large";
    QTest::newRow("image too large") << "huge image" << int(SaveResult::WriteFailed)
                                     << "QPdfStream::drawImage: an image of 50000 x 43000 pixels is too large";
}

// Refused saves leave an existing target as it was, and no file beside it.
void tst_DocumentSaving::saveResults()
{
    QFETCH(QString, failure);
    QFETCH(int, status);
    QFETCH(QString, reason);
    // Each row gets a folder of its own, so the listing at the end shows just what this save left
    // behind.
    QTemporaryDir dir;
    const QString folder = failure == "missing folder" ? dir.filePath("missing") : dir.path();
    const QString file = folder + "/document.pdf";
    if (failure != "missing folder")
        QVERIFY(writeFile(file, oldFile));

    Document doc(nullptr, 600, 800);
    if (failure != "no pages") {
        for (int i = 0; i < 3; ++i) {
            doc.addPage(true, 612, 792);
            // The varied pixels are there to make the output large: one image is 256 * 256 * 3 =
            // 196608 bytes of colour before compression, while the "size limit" row allows a file
            // of 8192 bytes. Adding i makes the image differ from page to page.
            QImage noise(256, 256, QImage::Format_RGB32);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 256; ++x)
                    noise.setPixel(x, y, qRgb((x * 7919 + y * 104729 + i) % 256, (x * y) % 256, (x ^ y) % 256));
            doc.addImage(QRect(10, 10, 256, 256), noise, -1);
        }
    }
    // 2.15 billion grey pixels: more than a byte array holds, even as JPEG input. Never
    // touched, so they cost no memory.
    const int hugeWidth = 50000;
    const int hugeHeight = 43000;
    // The cast comes before the multiplication. 50000 * 43000 is 2150000000, above the largest
    // 32-bit int, 2147483647, so a product of two ints would overflow.
    const size_t hugeBytes = size_t(hugeWidth) * hugeHeight;
    // MAP_FAILED doubles as the "nothing mapped" value for the other rows, so the guard below has
    // nothing to release there. MAP_NORESERVE asks for the address range without reserving swap
    // space for it.
    void* hugePixels = failure == "huge image"
        ? mmap(nullptr, hugeBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
        : MAP_FAILED;
    // QVERIFY and QCOMPARE return from the function when they fail, so the mapping is released by
    // a guard and not by a statement at the end.
    auto unmap = qScopeGuard([&] {
        if (hugePixels != MAP_FAILED)
            munmap(hugePixels, hugeBytes);
    });
    if (failure == "huge image") {
        QVERIFY(hugePixels != MAP_FAILED);
        doc.gotoPage(1);
        // The stride is hugeWidth because Grayscale8 takes one byte per pixel. This QImage
        // constructor wraps the buffer without owning it, so the mapping has to stay in place
        // until the save has run.
        doc.addImage(QRect(0, 0, 300, 240),
                     QImage(static_cast<const uchar*>(hugePixels), hugeWidth, hugeHeight, hugeWidth,
                            QImage::Format_Grayscale8),
                     -1);
    }
    SaveSettings settings;
    settings.title = QStringLiteral("Title");
    // True for both password rows, since "owner password" contains "password" too. The other rows
    // are saved unprotected.
    settings.protect = failure.contains("password");
    if (failure == "password")
        settings.userPassword = QString::fromUtf8("пароль");
    // The user password is plain ASCII here, so the owner password is the one that can cause the
    // refusal.
    if (failure == "owner password") {
        settings.userPassword = QStringLiteral("user");
        settings.ownerPassword = QString::fromUtf8("пароль");
    }

    // The limit applies to the whole process, so the old value is kept and the guard puts it back
    // even when a check returns early.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto restore = qScopeGuard([&] { setrlimit(RLIMIT_FSIZE, &saved); });
    if (failure == "size limit") {
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored the write fails with EFBIG instead, whose text is the "File too large" this row
        // expects.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        // Lowering just the soft limit leaves the hard one alone, so an unprivileged process can
        // raise it again afterwards.
        limit.rlim_cur = 8192;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }
    const SaveResult result = doc.save(file, false, settings);
    // Lifted right after the save rather than at scope exit: child processes inherit the limit,
    // and it would also apply to files written during the checks below.
    setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(int(result.status), status);
    // Both password rows set at least one password and the others leave protection off, so no row
    // here may raise this flag.
    QVERIFY(!result.protectionWithoutPassword);
    if (status == SaveResult::Written) {
        QVERIFY(result.errors.isEmpty());
        const QString problems = PdfValidator::check(file);
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        QCOMPARE(readBack(file, "emit([len(pdf.pages), str(pdf.docinfo.Title)])").toArray(),
                 (QJsonArray{ 3, "Title" }));
        return;
    }
    QVERIFY2(result.errors.join('\n').contains(reason), qPrintable(result.errors.join('\n')));
    if (failure == "missing folder") {
        // A refused save must not create the missing folder either.
        QVERIFY(!QFileInfo::exists(folder));
    } else {
        QCOMPARE(readFile(file), oldFile);
        // Hidden files are listed as well, so a leftover temporary file whose name starts with a
        // dot would also be found.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{ "document.pdf" });
    }
}

// With protection on, one password of either kind is enough to encrypt. With none the file is
// still written, but flagged. With protection off, passwords that are filled in have no effect and
// raise no flag.
void tst_DocumentSaving::protection_data()
{
    QTest::addColumn<bool>("protect");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<bool>("flagged");   // protection on, written unprotected
    QTest::newRow("user password alone") << true << "secret" << "" << true << false;
    QTest::newRow("owner password alone") << true << "" << "owner" << true << false;
    QTest::newRow("both passwords") << true << "secret" << "owner" << true << false;
    QTest::newRow("both empty") << true << "" << "" << false << true;
    QTest::newRow("protection off") << false << "secret" << "owner" << false << false;
}

void tst_DocumentSaving::protection()
{
    QFETCH(bool, protect);
    QFETCH(QString, user);
    QFETCH(QString, owner);
    QFETCH(bool, encrypted);
    QFETCH(bool, flagged);
    Document doc(nullptr, 600, 800);
    doc.addPage(true, 300, 200);
    // Printing allowed, everything else denied.
    doc.setPermissions(true, false, false, false, false, false, false, false);
    SaveSettings settings;
    settings.protect = protect;
    settings.userPassword = user;
    settings.ownerPassword = owner;
    // The rows share this file name in the common folder, so each save replaces the file of the
    // row before it.
    const QString file = m_dir.filePath("protected.pdf");
    const SaveResult result = doc.save(file, false, settings);
    QCOMPARE(int(result.status), int(SaveResult::Written));
    QCOMPARE(result.protectionWithoutPassword, flagged);

    // The owner password is preferred when there is one, so "both passwords" is opened as the
    // owner and "user password alone" as the user. For an unencrypted file the opening password
    // stays empty, whatever the row filled in.
    const QString password = owner.isEmpty() ? user : owner;
    const QString opening = encrypted ? password : QString();
    const QString problems = PdfValidator::check(file, opening,
                                                 owner.isEmpty() ? PdfValidator::UserPassword
                                                                 : PdfValidator::OwnerPassword);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // The snippet tests for /Encrypt first, because an unprotected file has no such entry to read
    // P from; it emits 0 instead.
    const QJsonArray written = readBack(file,
        "emit([pdf.is_encrypted, int(pdf.trailer.Encrypt.P) if '/Encrypt' in pdf.trailer else 0])",
        opening).toArray();
    QCOMPARE(written.at(0).toBool(), encrypted);
    // Inverting bits 8-31 of 0x00000F04 gives 0xFFFFF004, and setting 0xC0 gives 0xFFFFF0C4. Read
    // as a signed 32-bit number, that is -3900. Bit value 4, the printing permission, stays set.
    if (encrypted)
        QCOMPARE(written.at(1).toInt(), -3900);   // 0xF04 with bits 8-31 inverted, 0xC0 set
}

// A text sets its fill colour again if the colour differs from the previous text's or if a path or
// image came between. In "rpr" the second red text repeats it, giving 2; in "rfr" the field does
// not interrupt the run, giving 1.
void tst_DocumentSaving::fillColors_data()
{
    QTest::addColumn<QString>("shapes");   // r, b: texts in red or blue; e: an empty text;
                                           // p: path; i: image; f: form field
    QTest::addColumn<int>("colors");       // fill colours set before texts
    QTest::newRow("same colour twice") << "rr" << 1;
    QTest::newRow("path between") << "rpr" << 2;
    QTest::newRow("image between") << "rir" << 2;
    QTest::newRow("colour changes") << "rbr" << 3;
    QTest::newRow("empty text passes over") << "ere" << 1;
    QTest::newRow("field between") << "rfr" << 1;
}

void tst_DocumentSaving::fillColors()
{
    QFETCH(QString, shapes);
    QFETCH(int, colors);
    Document doc(nullptr, 600, 800);
    doc.addPage(true, 400, 300);
    const int font = loadTestFont(doc);
    QVERIFY(font >= 0);
    int texts = 0;
    int top = 10;
    for (QChar c : shapes) {
        // Each rectangle is 20 high and the next starts 25 lower, so the shapes do not overlap.
        const QRect rect(10, top, 200, 20);
        top += 25;
        switch (c.toLatin1()) {
        case 'r':
        case 'b':
            // The counter numbers the texts and ends as the expected count of text objects; the
            // empty text in case 'e' does not advance it.
            doc.addText(rect, QStringLiteral("Text %1").arg(texts++), c == 'r' ? Qt::red : Qt::blue, font, 12);
            break;
        case 'e':
            // Put straight on the page with an empty string, to check that such a shape writes
            // neither a colour nor a text object.
            doc.currentPage()->addShape(Shape(Shape::Text, Qt::red, QString(), rect));
            break;
        case 'p': {
            QPainterPath path;
            path.addRect(rect);
            doc.addPath(path, QBrush(Qt::green), QPen(Qt::NoPen), -1);
            break;
        }
        case 'i':
            doc.addImage(rect, filledImage({ 4, 4 }, Qt::gray), -1);
            break;
        case 'f':
            doc.addFormShape(fieldShape(Shape::TextField, FieldProperties::KindTextField, rect, "f"), -1);
            break;
        }
    }
    const QString file = m_dir.filePath("colors.pdf");
    QCOMPARE(int(doc.save(file, false, SaveSettings()).status), int(SaveResult::Written));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Latin-1 maps each byte to one character and back, so the stream survives the trip through
    // JSON unchanged and can be searched as bytes.
    const QByteArray content = readBack(file, "emit(pdf.pages[0].Contents.read_bytes().decode('latin-1'))")
                                   .toString().toLatin1();
    // The pattern catches a colour operator followed directly by this graphics state. The path's
    // own green fill must not match it: "rpr" expects 2, one for each text.
    QCOMPARE(content.count("scn\n/GSa gs\n"), colors);
    // Texts that share a colour still get a text object each, so "rr" has one colour but two BT
    // operators.
    QCOMPARE(content.count("BT\n"), texts);
}

// PDF measures y from the bottom, so at 72 dpi the top edge 100 becomes 792 - 100 = 692 and the
// bottom edge 130 becomes 662. At 96 dpi lengths shrink by 72 / 96 = 0.75: 100 gives 75, 150 gives
// 112.5, expected as 113, and 130 gives 97.5, taken as 98, so 792 - 98 = 694. The top edge comes
// before the bottom one, and the comparison depends on that order.
void tst_DocumentSaving::fieldRectangles_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("resolution");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<QJsonArray>("mediaBox");
    QTest::addColumn<QJsonArray>("rect");
    // The field's zoom-1 rectangle is (100, 100) to (150, 130); pages are 612 x 792 at 72 dpi.
    QTest::newRow("zoom 1") << 1.0 << 72 << false << QJsonArray{ 0, 0, 612, 792 }
                            << QJsonArray{ 100, 692, 150, 662 };
    QTest::newRow("zoom 2") << 2.0 << 72 << false << QJsonArray{ 0, 0, 612, 792 }
                            << QJsonArray{ 100, 692, 150, 662 };
    // A printer document of 816 x 1056 pixels at 96 dpi: pages and rectangles in points.
    QTest::newRow("96 dpi from the printer") << 1.0 << 96 << true << QJsonArray{ 0, 0, 612, 792 }
                                             << QJsonArray{ 75, 717, 113, 694 };
}

// Fields are written with their zoom-1 rectangle whatever the zoom, and keep it.
void tst_DocumentSaving::fieldRectangles()
{
    QFETCH(double, zoom);
    QFETCH(int, resolution);
    QFETCH(bool, printer);
    QFETCH(QJsonArray, mediaBox);
    QFETCH(QJsonArray, rect);
    Document doc(nullptr, 600, 800);
    doc.setResolution(resolution);
    // The page size is in pixels at the chosen resolution; 816 x 1056 at 96 dpi is 612 x 792
    // points.
    doc.addPage(true, resolution == 96 ? 816 : 612, resolution == 96 ? 1056 : 792);
    // zoomBy() takes a change, not a target: for zoom 2 it is given 1.0 on top of the initial 1.0.
    // The next line confirms the result.
    doc.zoomBy(zoom - 1.0);
    QCOMPARE(doc.zoom(), zoom);
    DocPage* page = doc.currentPage();
    // A field made by a tool: its top-left corner where it was clicked at the zoom, its
    // size at zoom 1, its properties' rectangle the displayed one.
    Shape shape = fieldShape(Shape::CheckBox, FieldProperties::KindCheckBox,
                             QRect(QPoint(int(100 * zoom), int(100 * zoom)), QSize(51, 31)), "box");
    page->addFormField(shape);
    const Shape& added = page->shapes().last();
    // At zoom 2 the click at (200, 200) has to come back as (100, 100), while the size is not
    // divided. QRect includes its last pixel, so 51 x 31 from (100, 100) ends at (150, 130).
    QCOMPARE(added.baseRect(), QRect(QPoint(100, 100), QPoint(150, 130)));
    QCOMPARE(added.fieldProperties().rect, added.rect());

    const QString file = m_dir.filePath("fields.pdf");
    QCOMPARE(int(doc.save(file, printer, SaveSettings()).status), int(SaveResult::Written));
    // Before the save the properties held the displayed rectangle; afterwards they hold the zoom-1
    // one. The two differ at zoom 2, which makes that row the telling one.
    QCOMPARE(page->shapes().last().fieldProperties().rect, QRect(QPoint(100, 100), QPoint(150, 130)));
    QCOMPARE(page->shapes().last().rect(), added.rect());
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QJsonArray written = readBack(file,
        "p = pdf.pages[0]\n"
        "emit([[int(v) for v in p.MediaBox], [int(v) for v in p.Annots[0].Rect]])").toArray();
    QCOMPARE(written.at(0).toArray(), mediaBox);
    QCOMPARE(written.at(1).toArray(), rect);
}

// For a quarter turn x and y trade places and one axis is mirrored. At 90 the box 10 20 600 700
// keeps y as the new x, 20 to 700, and its new y runs from 612 - 600 = 12 to 612 - 10 = 602. At
// 180 both axes are mirrored: 612 - 600 = 12, 792 - 700 = 92, 612 - 10 = 602, 792 - 20 = 772. A
// box equal to the whole page is not written at all.
void tst_DocumentSaving::cropBoxes_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QRectF>("crop");        // as the file gives it: x1, y1, x2, y2
    QTest::addColumn<QJsonArray>("mediaBox");
    QTest::addColumn<QString>("cropBox");    // empty: none written
    // A file page of 612 x 792 points; turned by 90 or 270 it is 792 x 612 in the editor.
    const QRectF whole(QPointF(0, 0), QPointF(612, 792));
    const QRectF part(QPointF(10, 20), QPointF(600, 700));
    QTest::newRow("upright, whole page") << 0 << whole << QJsonArray{ 0, 0, 612, 792 } << "";
    QTest::newRow("turned 90, whole page") << 90 << whole << QJsonArray{ 0, 0, 792, 612 } << "";
    QTest::newRow("upright, cropped") << 0 << part << QJsonArray{ 0, 0, 612, 792 } << "10 20 600 700";
    QTest::newRow("turned 90, cropped") << 90 << part << QJsonArray{ 0, 0, 792, 612 } << "20 12 700 602";
    QTest::newRow("turned 180, cropped") << 180 << part << QJsonArray{ 0, 0, 612, 792 } << "12 92 602 772";
    QTest::newRow("turned 270, cropped") << 270 << part << QJsonArray{ 0, 0, 792, 612 } << "92 10 772 600";
}

// The saved page shows what the editor shows: its crop box turned with the page.
void tst_DocumentSaving::cropBoxes()
{
    QFETCH(int, rotation);
    QFETCH(QRectF, crop);
    QFETCH(QJsonArray, mediaBox);
    QFETCH(QString, cropBox);
    Document doc(nullptr, 600, 800);
    const bool turned = rotation == 90 || rotation == 270;
    doc.addPage(true, turned ? 792 : 612, turned ? 612 : 792);
    // In these rows left and top hold the file's lower-left corner, right and bottom the
    // upper-right one. QRectF returns the edges exactly as given, without the one-pixel offset of
    // QRect.
    doc.setCropBox(float(crop.left()), float(crop.top()), float(crop.right()), float(crop.bottom()), rotation);
    const QString file = m_dir.filePath("crop.pdf");
    QCOMPARE(int(doc.save(file, false, SaveSettings()).status), int(SaveResult::Written));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // A page without a crop box is emitted as an empty string, the same value the rows use for
    // "none written".
    const QJsonArray written = readBack(file,
        "p = pdf.pages[0].obj\n"
        "emit([[int(v) for v in p.MediaBox], ' '.join(str(int(v)) for v in p.CropBox) if '/CropBox' in p else ''])")
                                   .toArray();
    QCOMPARE(written.at(0).toArray(), mediaBox);
    QCOMPARE(written.at(1).toString(), cropBox);
}

// The outline comes from the bookmarks tree, once per save; a GoTo measures its top
// against its target page, not the last one.
void tst_DocumentSaving::outline()
{
    Document doc(nullptr, 600, 800);
    // Three different heights, so that measuring against the wrong page gives another number: top
    // 100 is 692 on the first page, 400 on the second and 500 on the third.
    for (int height : { 792, 500, 600 })
        doc.addPage(true, 612, height);
    const QString file = m_dir.filePath("outline.pdf");
    QCOMPARE(int(doc.save(file, false, SaveSettings()).status), int(SaveResult::Written));
    // Without a bookmarks tree the outline is still there, with a count of 0. The default of -1
    // keeps a failed read from passing as that 0.
    QCOMPARE(readBack(file, "emit(int(pdf.Root.Outlines.Count))").toInt(-1), 0);

    OutlineEntry chapter;
    chapter.title = QStringLiteral("Chapter");
    chapter.bookmark = defaultBookmark();
    pdf_action_t goTo;
    goTo.type = QStringLiteral("GoTo");
    goTo.trigger = QStringLiteral("A");
    goTo.page = 2;
    goTo.left = 20;
    goTo.top = 100;
    goTo.zoom = 100;
    chapter.bookmark.actions = { goTo };
    RecordingOutline tree({ chapter });
    // The document is given a pointer to a local object, so the tree has to stay in scope through
    // the save below.
    doc.setBookmarksTree(&tree);
    QCOMPARE(int(doc.save(file, false, SaveSettings()).status), int(SaveResult::Written));
    QCOMPARE(tree.calls, 1);
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QJsonArray item = readBack(file,
        "o = pdf.Root.Outlines\n"
        "d = o.First.A.D\n"
        "emit([int(o.Count), str(o.First.Title), int(d[0]), str(d[1]), int(d[2]), int(d[3]), float(d[4])])")
                                .toArray();
    // Page 2 is written as the zero-based index 1, top 100 as 500 - 100 = 400, and the zoom of 100
    // percent as the factor 1.0.
    QCOMPARE(item, (QJsonArray{ 1, "Chapter", 1, "/XYZ", 20, 400, 1.0 }));
}

// The range counts pages from 1 and the file names count from 0, so pages 2 to 3 give out_1 and
// out_2. A range is clipped to the document: 3 to 9 leaves out_2, and -2 to 1 leaves out_0. The
// format name is case-sensitive, so "PNG" is refused just like "gif".
void tst_DocumentSaving::exportImages_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("failed");
    const QStringList pages23 = { "out_1", "out_2" };
    QTest::newRow("png") << "png" << 2 << 3 << 2.0 << pages23 << QStringList{};
    QTest::newRow("bmp") << "bmp" << 2 << 3 << 1.5 << pages23 << QStringList{};
    QTest::newRow("jpg") << "jpg" << 2 << 3 << 1.0 << pages23 << QStringList{};
    QTest::newRow("range beyond the document") << "png" << 3 << 9 << 1.0 << QStringList{ "out_2" } << QStringList{};
    QTest::newRow("range before the document") << "png" << -2 << 1 << 1.0 << QStringList{ "out_0" } << QStringList{};
    QTest::newRow("PNG in capitals") << "PNG" << 2 << 3 << 1.0 << QStringList{}
                                     << QStringList{ "out_1.PNG", "out_2.PNG" };
    QTest::newRow("gif") << "gif" << 2 << 3 << 1.0 << QStringList{} << QStringList{ "out_1.gif", "out_2.gif" };
    QTest::newRow("folder missing") << "png" << 1 << 1 << 1.0 << QStringList{}
                                    << QStringList{ "missing/out_0.png" };
}

void tst_DocumentSaving::exportImages()
{
    QFETCH(QString, format);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(double, scale);
    QFETCH(QStringList, written);
    QFETCH(QStringList, failed);
    Document doc(nullptr, 600, 800);
    doc.setResolution(96);
    for (int i = 0; i < 3; ++i) {
        // Size and green value both depend on the page index, so an export of the wrong page is
        // noticed.
        doc.addPage(true, 200 + 10 * i, 100 + 10 * i);
        doc.addImage(QRect(10, 10, 50, 50), filledImage({ 8, 8 }, QColor(200, 20 * i, 0)), -1);
    }
    QTemporaryDir dir;
    // value(0) gives an empty string for an empty list, so rows without failures get the prefix in
    // the existing folder.
    const QString prefix = failed.value(0).startsWith("missing/") ? dir.filePath("missing/out")
                                                                 : dir.filePath("out");
    QStringList expectedFailures;
    for (const QString& name : failed)
        expectedFailures << dir.filePath(name);
    // The returned list holds the full paths of the images that could not be written, in page
    // order; it is empty on success.
    QCOMPARE(doc.saveAsImages(prefix, format, from, to, scale), expectedFailures);

    // entryList() sorts by name by default, which matches the page order of the expected names.
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    QStringList expectedFiles;
    for (const QString& name : written)
        expectedFiles << name + '.' + format;
    QCOMPARE(files, expectedFiles);
    const int dotsPerInch = qRound(scale * 96);
    for (const QString& name : expectedFiles) {
        // In "out_1.png" the character at position 4 is the page index; one digit is enough for
        // three pages.
        const int index = name.mid(4, 1).toInt();
        const QImage image(dir.filePath(name));
        QVERIFY(!image.isNull());
        QVERIFY(qAbs(image.width() - (200 + 10 * index) * scale) <= 1);
        QVERIFY(qAbs(image.height() - (100 + 10 * index) * scale) <= 1);
        // Image files store whole dots per metre or other rounded units, so the check allows for
        // rounding. At scale 2 the target is 192 dpi, about 7559 dots per metre, which converts
        // back to 191.999.
        QVERIFY2(qAbs(image.dotsPerMeterX() * 0.0254 - dotsPerInch) < 1,
                 qPrintable(QString::number(image.dotsPerMeterX())));
        QVERIFY(qAbs(image.dotsPerMeterY() * 0.0254 - dotsPerInch) < 1);
        // The page's own image, not an empty one.
        const QColor inside = image.pixelColor(int(30 * scale), int(30 * scale));
        QVERIFY2(qAbs(inside.red() - 200) < 8 && qAbs(inside.green() - 20 * index) < 8,
                 qPrintable(inside.name()));
    }
}

// The Q_OBJECT class is defined in this source file, so its generated moc code has to be included
// here, after the class.
QTEST_MAIN(tst_DocumentSaving)
#include "tst_DocumentSaving.moc"
