/*
 * Checks the PDF files QPdfStream writes by saving small documents to a temporary folder and
 * reading them back. Most tests follow one path: a writer is set up, writeDocument() or direct
 * calls run begin, newPage, drawing and close, PdfValidator::check() must report no problems, and
 * readBack() runs a Python snippet whose JSON answer is compared with expected values. The
 * cross-reference and refused-save tests look at raw bytes and at the folder instead. Functions
 * ending in _data supply the rows for the test of the same name.
 */
#include "QPdfStream.h"

#include "PdfValidator.h"

#include <QBrush>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainterPath>
#include <QPen>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

// QPainterPath is used as a test data column in pathOperators_data(), and a column's type has to
// be known to Qt's meta-type system.
Q_DECLARE_METATYPE(QPainterPath)

namespace {

using Drawing = std::function<void(QPdfStream&, int page)>;

// Passes the same rectangle as page and crop box, which is the case where no /CropBox is expected
// in the file. Tests that need a different crop box call newPage() themselves.
void startPage(QPdfStream& writer, QSizeF size)
{
    const float rect[4] = { 0, 0, float(size.width()), float(size.height()) };
    const float crop[4] = { 0, 0, float(size.width()), float(size.height()) };
    writer.newPage(rect, crop);
}

// A whole save: begin, the pages with their drawing, the outline root, close.
bool writeDocument(QPdfStream& writer, const QVector<QSizeF>& pages, const Drawing& draw = {})
{
    // The order matters: begin() comes before the first page, and the outline root is written
    // after the last page but before close() finishes the file. Without a draw function the pages
    // stay empty.
    writer.begin();
    for (int i = 0; i < pages.size(); ++i) {
        startPage(writer, pages.at(i));
        if (draw)
            draw(writer, i);
    }
    writer.writeOutlines();
    return writer.close();
}

// A file that cannot be opened gives an empty array, so a comparison with known content fails
// instead of needing an error path of its own.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Snippets use pdf, pikepdf and emit() without defining them, so they depend on what
// PdfValidator::pikepdf() sets up around them. An error is printed as a warning and the value is
// still returned; callers then fail on their own comparison. Snippet text is taken as Latin-1, so
// keep it plain ASCII.
QJsonValue readBack(const QString& path, const char* snippet)
{
    QString error;
    const QJsonValue value = PdfValidator::pikepdf(path, QLatin1String(snippet), &error);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return value;
}

QImage filledImage(QSize size, QImage::Format format, QColor color)
{
    QImage image(size, format);
    image.fill(color);
    return image;
}

// The XObjects a page shows, with what matters of each: filter, masks, stencil.
const char describeImagesSnippet[] =
    "def describe(x):\n"
    "    d = {'filter': str(x.get('/Filter', '')), 'stencil': bool(x.get('/ImageMask', False)),\n"
    "         'mask': '/Mask' in x, 'smask': '/SMask' in x}\n"
    "    if '/SMask' in x: d['smaskSpace'] = str(x.SMask.ColorSpace)\n"
    "    if '/Mask' in x: d['maskStencil'] = bool(x.Mask.get('/ImageMask', False))\n"
    "    return d\n"
    "emit([describe(x) for k, x in pdf.pages[0].Resources.XObject.items()])\n";

}

// The tests share one temporary folder, and each picks its own file name in it. Rows of a
// data-driven test reuse that name, so a later row saves over the file of the row before and must
// read back its own result.
class tst_QPdfStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pagesAndResolution_data();
    void pagesAndResolution();
    void cropBox_data();
    void cropBox();
    void emptyPageContent_data();
    void emptyPageContent();
    void informationStrings();
    void crossReferenceTable();
    void refusedSave_data();
    void refusedSave();
    void permissionValue_data();
    void permissionValue();
    void documentId();
    void imageObjects_data();
    void imageObjects();
    void imageWrittenOnce();
    void pathOperators_data();
    void pathOperators();
    void lineStyles();
    void transparencyStates();

private:
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
};

// Qt Test runs this before the other slots and skips them if it fails, so a machine without the
// external tools gives one clear message instead of a failure in every test.
void tst_QPdfStream::initTestCase()
{
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
}

void tst_QPdfStream::pagesAndResolution_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QVector<QSizeF>>("pixels");
    QTest::addColumn<QVector<QSize>>("points");
    QTest::newRow("1 page, 72 dpi") << 72 << QVector<QSizeF>{ { 450, 600 } } << QVector<QSize>{ { 450, 600 } };
    // At 72 dpi the expected box drops the fraction: 595.5 becomes 595 and 842.25 becomes 842.
    // This differs from the scaled sizes below, which are rounded.
    QTest::newRow("3 pages, 72 dpi") << 72 << QVector<QSizeF>{ { 612, 792 }, { 595.5, 842.25 }, { 200, 100 } }
                                     << QVector<QSize>{ { 612, 792 }, { 595, 842 }, { 200, 100 } };
    QTest::newRow("1 page, 96 dpi") << 96 << QVector<QSizeF>{ { 816, 1056 } } << QVector<QSize>{ { 612, 792 } };
    // 798 x 0.75 = 598.5 rounds up; 102 x 0.75 = 76.5 too.
    QTest::newRow("3 pages, 96 dpi") << 96 << QVector<QSizeF>{ { 816, 1056 }, { 798, 102 }, { 1000, 1000 } }
                                     << QVector<QSize>{ { 612, 792 }, { 599, 77 }, { 750, 750 } };
}

void tst_QPdfStream::pagesAndResolution()
{
    QFETCH(int, resolution);
    QFETCH(QVector<QSizeF>, pixels);
    QFETCH(QVector<QSize>, points);
    const QString file = path("pages.pdf");
    QPdfStream writer(file);
    writer.setResolution(resolution);
    // Each page gets one filled rectangle, so the validator sees content on it and not just an
    // empty page.
    QVERIFY2(writeDocument(writer, pixels, [](QPdfStream& w, int) {
                 QPainterPath path;
                 path.addRect(10, 10, 50, 40);
                 w.drawPath(QBrush(Qt::blue), QPen(Qt::NoPen), path);
             }),
             qPrintable(writer.errors().join('\n')));
    QCOMPARE(writer.pageCount(), pixels.size());
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    // Each page becomes an array of five: the four MediaBox numbers, then whether the page's own
    // dictionary has a /CropBox. That is why width, height and the flag are read at indexes 2, 3
    // and 4 below.
    const QJsonArray pages = readBack(file,
        "emit([[float(v) for v in p.MediaBox] + ['/CropBox' in p.obj] for p in pdf.pages])").toArray();
    QCOMPARE(pages.size(), points.size());
    for (int i = 0; i < points.size(); ++i) {
        const QJsonArray box = pages.at(i).toArray();
        QCOMPARE(box.at(2).toDouble(), double(points.at(i).width()));
        QCOMPARE(box.at(3).toDouble(), double(points.at(i).height()));
        QCOMPARE(box.at(4).toBool(), false);   // a full-page crop box is left out
    }
}

void tst_QPdfStream::cropBox_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QRectF>("crop");   // x1, y1 as the corner, x2, y2 as the far corner
    QTest::addColumn<QString>("expected");
    QTest::newRow("full page left out") << 72 << QRectF(QPointF(0, 0), QPointF(400, 500)) << QString();
    QTest::newRow("smaller far corner written") << 72 << QRectF(QPointF(0, 0), QPointF(300, 500))
                                                << QStringLiteral("0 0 300 500");
    QTest::newRow("offset corner written") << 72 << QRectF(QPointF(10, 20), QPointF(400, 500))
                                           << QStringLiteral("10 20 400 500");
    // 10 x 0.75 = 7.5 rounds to 8 and 398 x 0.75 = 298.5 to 299, while 20 and 500 give exactly 15
    // and 375.
    QTest::newRow("scaled at 96 dpi") << 96 << QRectF(QPointF(10, 20), QPointF(398, 500))
                                      << QStringLiteral("8 15 299 375");
    // Numbers from a file beyond the int range stop at its ends.
    QTest::newRow("beyond int at 96 dpi") << 96 << QRectF(QPointF(-1e20, 20), QPointF(1e20, 500))
                                          << QStringLiteral("-2147483648 15 2147483647 375");
}

void tst_QPdfStream::cropBox()
{
    QFETCH(int, resolution);
    QFETCH(QRectF, crop);
    QFETCH(QString, expected);
    const QString file = path("crop.pdf");
    QPdfStream writer(file);
    writer.setResolution(resolution);
    writer.begin();
    // The page is about 400 x 500 points in both resolutions: 533 x 0.75 = 399.75 and 667 x 0.75 =
    // 500.25. At 72 dpi the first row's crop box therefore equals the page and is expected to be
    // left out.
    const float pageRect[4] = { 0, 0, resolution == 96 ? 533.0f : 400.0f, resolution == 96 ? 667.0f : 500.0f };
    // With the two-corner constructor, right() and bottom() of a QRectF give back the far corner
    // itself; the integer QRect would be one less.
    const float cropBox[4] = { float(crop.left()), float(crop.top()), float(crop.right()), float(crop.bottom()) };
    writer.newPage(pageRect, cropBox);
    // Neither drawing nor writeOutlines() comes before close() here, and the file still has to
    // pass the validator.
    QVERIFY(writer.close());
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QString written = readBack(file,
        "p = pdf.pages[0].obj\n"
        "emit(' '.join(str(int(v)) for v in p.CropBox) if '/CropBox' in p else '')\n").toString();
    QCOMPARE(written, expected);
}

void tst_QPdfStream::emptyPageContent_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QByteArray>("content");
    // The matrix turns PDF's upward y axis into one that runs down from the top edge: y = 0 lands
    // at 792 and y = 792 at 0. The two saved states opened by "q q" are closed by "Q Q" at the end
    // of the page.
    QTest::newRow("72 dpi") << 72 << QSizeF(612, 792)
                            << QByteArray("/GSa gs /CSp cs /CSp CS\n1 0 0 -1 0 792 cm\nq q\nQ Q\n");
    // Here the matrix also scales pixels to points: y = 1056 lands at 792 - 0.75 x 1056 = 0. The
    // comparison is byte for byte, so the nine decimals of the factor belong to the expected text.
    QTest::newRow("96 dpi") << 96 << QSizeF(816, 1056)
        << QByteArray("/GSa gs /CSp cs /CSp CS\n0.750000000 0 0 -0.750000000 0 792 cm\nq q\nQ Q\n");
}

void tst_QPdfStream::emptyPageContent()
{
    QFETCH(int, resolution);
    QFETCH(QSizeF, size);
    QFETCH(QByteArray, content);
    const QString file = path("empty-page.pdf");
    QPdfStream writer(file);
    writer.setResolution(resolution);
    QVERIFY(writeDocument(writer, { size }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QJsonObject page = readBack(file,
        "p = pdf.pages[0].obj\n"
        "emit({'content': p.Contents.read_bytes().decode('latin-1'), 'annots': len(p.Annots),\n"
        "      'resources': sorted(str(k) for k in p.Resources.keys())})\n").toObject();
    QCOMPARE(page.value("content").toString().toLatin1(), content);
    // The default of -1 keeps a missing answer from passing as an empty annotation list.
    QCOMPARE(page.value("annots").toInt(-1), 0);
    QCOMPARE(page.value("resources").toArray().size(), 5);
}

void tst_QPdfStream::informationStrings()
{
    const QString file = path("info.pdf");
    // Each text is hard for a PDF string in its own way: an unbalanced parenthesis and backslashes
    // need escaping, a bare carriage return would be read back as a line feed, and the others go
    // beyond Latin-1, the last one with a character that takes a surrogate pair in UTF-16.
    const QStringList texts = {
        QStringLiteral("Report (draft"), QStringLiteral("C:\\Users\\Ana"),
        QStringLiteral("line one\rline two\r\nthree"), QString::fromUtf8("Příliš žluťoučký kůň č"),
        QString::fromUtf8("富士山"), QString::fromUtf8("\xF0\x9F\x93\x84 emoji"),
    };
    QPdfStream writer(file);
    writer.setTitle(texts.at(0));
    writer.setAuthor(texts.at(1));
    writer.setSubject(texts.at(2));
    writer.setKeywords(texts.at(3));
    writer.setCreator(texts.at(4));
    writer.setProducer(texts.at(5));
    // A fixed clock makes the creation date predictable. The expected value below has the digits
    // of this moment and no time zone after them.
    writer.setClock([] { return QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC); });
    QVERIFY(writeDocument(writer, { { 200, 200 } }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    const QJsonObject info = readBack(file,
        "emit({str(k): str(v) for k, v in pdf.docinfo.items()})").toObject();
    // The keys stand in the same order as the setters above, so index i joins a key with its text.
    const char* keys[] = { "/Title", "/Author", "/Subject", "/Keywords", "/Creator", "/Producer" };
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(info.value(QLatin1String(keys[i])).toString(), texts.at(i));
    QCOMPARE(info.value("/CreationDate").toString(), QStringLiteral("D:20240229235958"));
    // Six texts and the creation date make seven, so an additional entry in the dictionary fails
    // the test.
    QCOMPARE(info.size(), 7);
}

void tst_QPdfStream::crossReferenceTable()
{
    const QString file = path("xref.pdf");
    QPdfStream writer(file);
    // Half-transparent pixels make the writer add a soft mask, and the fill below has a different
    // alpha on each page. Together they give the table a good number of objects of different kinds
    // to check.
    const QImage image = filledImage({ 8, 8 }, QImage::Format_ARGB32, QColor(10, 200, 30, 128));
    QVERIFY(writeDocument(writer, { { 300, 300 }, { 200, 100 }, { 300, 300 } }, [&](QPdfStream& w, int page) {
        w.drawImage(QRectF(10, 10, 40, 40), image, QRectF(0, 0, 8, 8));
        QPainterPath path;
        path.addEllipse(20, 20, 60, 30);
        w.drawPath(QBrush(QColor(255, 0, 0, 100 + page)), QPen(Qt::black), path);
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    const QByteArray bytes = readFile(file);
    QVERIFY(bytes.endsWith("%%EOF\n"));
    // The last match is the one that counts, and the 10 skipped below is the length of
    // "startxref\n". The number after it is the byte position of the table.
    const int startxref = bytes.lastIndexOf("startxref\n");
    QVERIFY(startxref > 0);
    const int xrefOffset = bytes.mid(startxref + 10).split('\n').first().toInt();
    QVERIFY(bytes.mid(xrefOffset).startsWith("xref\n0 "));
    // Forty bytes are enough for the two header lines, "xref" and "0 N". Dropping the leading "0 "
    // of the second leaves N, the number of entries including entry 0.
    const QList<QByteArray> head = bytes.mid(xrefOffset, 40).split('\n');
    const int count = head.at(1).mid(2).toInt();
    QVERIFY(count > 20);
    // The 2 stands for the two line feeds that split() removed. With a header of "0 25", the first
    // entry would begin 4 + 4 + 2 = 10 bytes after the table's start.
    const int first = xrefOffset + head.at(0).size() + head.at(1).size() + 2;
    // Entries are exactly 20 bytes long, including the space before the line feed, so entry n lies
    // at first + 20 * n. Entry 0 is the head of the free list and has generation 65535.
    QCOMPARE(bytes.mid(first, 20), QByteArray("0000000000 65535 f \n"));
    for (int object = 1; object < count; ++object) {
        const QByteArray line = bytes.mid(first + 20 * object, 20);
        QVERIFY2(QRegularExpression("^\\d{10} 00000 n \n$").match(QString::fromLatin1(line)).hasMatch(),
                 line.constData());
        // The ten digits are a byte offset into the file, and the object with this very number has
        // to begin there. An offset wrong by a single byte fails the comparison.
        const int offset = line.left(10).toInt();
        const QByteArray header = QByteArray::number(object) + " 0 obj\n";
        QVERIFY2(bytes.mid(offset, header.size()) == header, header.constData());
    }
    // The trailer follows the last entry directly, and its /Size must agree with the count in the
    // table's header.
    QVERIFY(bytes.mid(first + 20 * count).startsWith("trailer\n<<\n/Size " + QByteArray::number(count) + "\n"));
    QVERIFY(!bytes.contains("/ID"));
}

void tst_QPdfStream::refusedSave_data()
{
    // refusedSave() compares this text to decide what to break, so a change here needs the same
    // change there. The reason is a part of the error messages; for the file system rows it is the
    // system's own wording for the error.
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");   // what the messages say
    QTest::newRow("no pages") << QStringLiteral("no pages") << QStringLiteral("no pages");
    QTest::newRow("write error") << QStringLiteral("write error") << QStringLiteral("File too large");
    QTest::newRow("full disk") << QStringLiteral("full disk") << QStringLiteral("No space left on device");
    QTest::newRow("read-only folder") << QStringLiteral("read-only folder") << QStringLiteral("Permission denied");
    QTest::newRow("missing folder") << QStringLiteral("missing folder")
                                    << QStringLiteral("No such file or directory");
    QTest::newRow("user password beyond Latin-1") << QStringLiteral("user password") << QStringLiteral("Latin-1");
    QTest::newRow("owner password beyond Latin-1") << QStringLiteral("owner password") << QStringLiteral("Latin-1");
    QTest::newRow("image too large for its samples") << QStringLiteral("huge image")
                                                     << QStringLiteral("30000 x 24000 pixels is too large");
}

// A refused save leaves the old file as it was and no temporary file behind.
void tst_QPdfStream::refusedSave()
{
    // The run has four stages: prepare the target, provoke the failure while writing, undo the
    // limits, and then check the result. The outcome is kept in closed and errors, because the
    // writer is gone by the time it is checked.
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The "missing" folder is never created, while "small" becomes the mount point further down.
    // The other rows write directly into the temporary folder.
    const QString folder = failure == "missing folder" ? dir.filePath("missing")
                         : failure == "full disk"      ? dir.filePath("small")
                                                       : dir.path();
    const QString file = folder + "/document.pdf";
    // A file system of 64 KiB (the old file and a little more fit) is full before the
    // image has been written.
    bool mounted = false;
    // Declared after dir, so it runs first on the way out and the file system is unmounted before
    // QTemporaryDir deletes its tree. It also covers the early returns hidden in QVERIFY and
    // QSKIP.
    auto unmount = qScopeGuard([&] {
        if (mounted)
            umount(QFile::encodeName(folder).constData());
    });
    if (failure == "full disk") {
        QVERIFY(QDir().mkpath(folder));
        mounted = mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") == 0;
        if (!mounted)
            QSKIP("mounting a small file system needs root");
    }
    const QByteArray old = "%PDF-1.4 the user's old file\n";
    // The old file has to be written before the folder loses its write permission below, and for
    // the full-disk row after the mount, which would otherwise hide it.
    if (failure != "missing folder") {
        QFile oldFile(file);
        QVERIFY(oldFile.open(QIODevice::WriteOnly));
        oldFile.write(old);
    }
    if (failure == "read-only folder") {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; the write-error row covers root");
        // Read and execute without write still lets the test open and list the folder, but no new
        // file can be created in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }

    // A file-size limit makes the temporary file's writes fail, for root as well.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // The limit applies to the whole process and would reach later tests, and a read-only folder
    // could not be emptied by QTemporaryDir. The guard therefore puts both back if a check returns
    // early.
    auto restore = qScopeGuard([&] {
        setrlimit(RLIMIT_FSIZE, &saved);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    // Varied pixels compress far worse than a flat colour. The samples take 256 x 256 x 3 = 196608
    // bytes before compression, against limits of 4096 bytes and 64 KiB.
    const QImage noise = [] {
        QImage image(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                image.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
        return image;
    }();
    // 720 million grey pixels: 2.16 GB as RGB samples, more than a byte array holds. The
    // pages are never written to, so they cost no memory.
    const int hugeWidth = 30000;
    const int hugeHeight = 24000;
    // The pixel count still fits a 32-bit int, but three bytes for each pixel make 2,160,000,000,
    // beyond the int maximum of 2,147,483,647.
    const size_t hugeBytes = size_t(hugeWidth) * hugeHeight;
    // MAP_FAILED doubles as "nothing mapped" for the other rows, so the guard below skips munmap()
    // and the success check applies to this row alone.
    void* hugePixels = failure == "huge image"
        ? mmap(nullptr, hugeBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)
        : MAP_FAILED;
    auto unmap = qScopeGuard([&] {
        if (hugePixels != MAP_FAILED)
            munmap(hugePixels, hugeBytes);
    });
    if (failure == "huge image")
        QVERIFY(hugePixels != MAP_FAILED);
    // Starts as true, the value the test rejects, so the check passes only if close() really
    // returned false.
    bool closed = true;
    QStringList errors;
    {
        // The inner block destroys the writer before the folder is inspected, so whatever its
        // destructor cleans up is done by then. It also ends the writer before the mapped pixels
        // are released.
        QPdfStream writer(file);
        // An unwritable target is known at once, before any page is drawn.
        QCOMPARE(writer.failed(), failure == "missing folder" || failure == "read-only folder");
        // Lossless samples keep the noise image large; JPEG could shrink it below the limits that
        // are meant to be hit.
        writer.setJpegEnabled(false);
        // One password is unsuitable in each of these two rows and the other is plain ASCII, so
        // the refusal can be traced to the one named in the row.
        if (failure == "user password")
            writer.setEncryption(QString::fromUtf8("пароль"), QStringLiteral("owner"));
        if (failure == "owner password")
            writer.setEncryption(QStringLiteral("user"), QString::fromUtf8("密码 \xF0\x9F\x94\x91"));
        if (failure == "write error") {
            // SIGXFSZ ends the process by default. Once it is ignored, a write beyond the limit
            // fails with an error the writer can report.
            signal(SIGXFSZ, SIG_IGN);
            rlimit limit = saved;
            // Lowering just the soft limit leaves the hard one alone, so the process may raise it
            // again without being root.
            limit.rlim_cur = 4096;
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }
        writer.begin();
        if (failure != "no pages") {
            startPage(writer, { 300, 300 });
            writer.drawImage(QRectF(0, 0, 256, 256), noise, QRectF(0, 0, 256, 256));
        }
        if (failure == "full disk") {
            // Page 1 flips the image horizontally and page 2 vertically, which makes new images
            // that have to be written in full. The same image drawn again could be taken from what
            // is already in the file, as imageWrittenOnce() shows.
            for (int page = 0; page < 3; ++page) {
                startPage(writer, { 300, 300 });
                writer.drawImage(QRectF(0, 0, 256, 256), noise.mirrored(page & 1, page & 2),
                                 QRectF(0, 0, 256, 256));
            }
        }
        if (failure == "huge image") {
            // This constructor uses the mapped memory without copying it, so the mapping must
            // outlive the image. One grey pixel is one byte, hence the width also serves as the
            // bytes per line.
            const QImage huge(static_cast<const uchar*>(hugePixels), hugeWidth, hugeHeight, hugeWidth,
                              QImage::Format_Grayscale8);
            writer.drawImage(QRectF(0, 0, 300, 240), huge, QRectF(huge.rect()));
        }
        writer.writeOutlines();
        closed = writer.close();
        errors = writer.errors();
    }
    // The guard's work is done here by hand, so that the checks below already run with the normal
    // limit and permissions.
    restore.dismiss();
    setrlimit(RLIMIT_FSIZE, &saved);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QVERIFY(!closed);
    QVERIFY2(errors.join('\n').contains(reason), qPrintable(errors.join('\n')));
    // This is the text a Qt device gives when it has recorded no cause, so finding it would mean
    // the real reason was lost on the way to errors().
    QVERIFY(!errors.join('\n').contains("Unknown error"));
    if (failure != "missing folder") {
        QCOMPARE(readFile(file), old);
        // Hidden files are listed too, since a leftover temporary file could have a name that
        // starts with a dot.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{ "document.pdf" });
    } else {
        QVERIFY(!QFile::exists(file));
    }
}

void tst_QPdfStream::permissionValue_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("value");
    // Bits 0x4-0x20 pass unchanged, 0x100-0x800 are inverted; 0xC0 is always set.
    QTest::newRow("everything allowed") << 0x3C << -4;
    // The four inverted bits now clear 0xF00, leaving 0xFFFFF0C0 = -3904. The next row keeps bit
    // 0x4 as well, which adds 4 and gives -3900.
    QTest::newRow("everything denied") << 0xF00 << -3904;
    QTest::newRow("print only") << 0xF04 << -3900;
}

void tst_QPdfStream::permissionValue()
{
    QFETCH(int, bits);
    QFETCH(int, value);
    // The value can be read right after the setter, so this test never begins or saves a document.
    QPdfStream writer(path("permissions.pdf"));
    writer.setPermissions(bits);
    QCOMPARE(writer.permissionValue(), value);
}

void tst_QPdfStream::documentId()
{
    // The length is given because the first byte is zero; read as a C string, the array would be
    // empty.
    const QByteArray fixed("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\xFF", 16);
    QPdfStream injected(path("id-injected.pdf"));
    injected.setIdSource([&] { return fixed; });
    QVERIFY(writeDocument(injected, { { 100, 100 } }));
    QCOMPARE(injected.documentId(), fixed);

    QPdfStream first(path("id-first.pdf"));
    QPdfStream second(path("id-second.pdf"));
    // The id exists from begin() on, without a page or a close. Two writers without a source of
    // their own must get different ids.
    first.begin();
    second.begin();
    QCOMPARE(first.documentId().size(), 16);
    QVERIFY(first.documentId() != second.documentId());
}

void tst_QPdfStream::imageObjects_data()
{
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("jpeg");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("masking");   // none, mask, smask, stencil

    const QImage opaque = filledImage({ 16, 8 }, QImage::Format_RGB32, QColor(20, 120, 220));
    QImage binary = filledImage({ 16, 8 }, QImage::Format_ARGB32, QColor(200, 20, 20));
    // Columns 0 to 4 become fully transparent and the rest stays opaque, so one bit per pixel can
    // describe the transparency. A single pixel of alpha 77 in the next image is enough to require
    // a soft mask.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 5; ++x)
            binary.setPixel(x, y, 0);
    QImage partial = binary;
    partial.setPixel(10, 3, qRgba(200, 20, 20, 77));
    QImage stencil(16, 8, QImage::Format_Mono);
    stencil.fill(0);
    // A new 1-bit image comes with a black and white colour table. Emptying it is what makes this
    // one a stencil, while coloredMono keeps its table and is written as a colour image.
    stencil.setColorTable({});
    QImage coloredMono(16, 8, QImage::Format_Mono);
    coloredMono.fill(1);

    QTest::newRow("opaque as JPEG") << opaque << true << "/DCTDecode" << "none";
    QTest::newRow("opaque as Flate") << opaque << false << "/FlateDecode" << "none";
    // The pixels decide, not the format: an image that could hold transparency but has alpha 255
    // throughout gets no mask.
    QTest::newRow("opaque ARGB has no mask") << filledImage({ 4, 4 }, QImage::Format_ARGB32, Qt::green)
                                             << false << "/FlateDecode" << "none";
    QTest::newRow("transparent or opaque: 1-bit mask") << binary << true << "/DCTDecode" << "mask";
    QTest::newRow("partly transparent: soft mask") << partial << false << "/FlateDecode" << "smask";
    QTest::newRow("premultiplied: soft mask")
        << partial.convertToFormat(QImage::Format_ARGB32_Premultiplied) << true << "/DCTDecode" << "smask";
    // JPEG is enabled in this row, yet the 1-bit stencil is expected to use Flate.
    QTest::newRow("1-bit without colours: stencil") << stencil << true << "/FlateDecode" << "stencil";
    QTest::newRow("1-bit with colours: colour image") << coloredMono << false << "/FlateDecode" << "none";
    QTest::newRow("grayscale") << filledImage({ 4, 4 }, QImage::Format_Grayscale8, Qt::gray)
                               << false << "/FlateDecode" << "none";
}

void tst_QPdfStream::imageObjects()
{
    QFETCH(QImage, image);
    QFETCH(bool, jpeg);
    QFETCH(QString, filter);
    QFETCH(QString, masking);
    const QString file = path("image.pdf");
    QPdfStream writer(file);
    writer.setJpegEnabled(jpeg);
    QVERIFY(writeDocument(writer, { { 100, 100 } }, [&](QPdfStream& w, int) {
        w.drawImage(QRectF(10, 10, 32, 16), image, QRectF(0, 0, image.width(), image.height()));
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));

    const QJsonArray images = readBack(file, describeImagesSnippet).toArray();
    // The page lists the image alone; a mask hangs off the image's own dictionary and is not
    // counted here.
    QCOMPARE(images.size(), 1);
    const QJsonObject x = images.at(0).toObject();
    QCOMPARE(x.value("filter").toString(), filter);
    // All three flags are compared in every row, so a second, unexpected kind of masking fails as
    // well as a missing one.
    QCOMPARE(x.value("stencil").toBool(), masking == "stencil");
    QCOMPARE(x.value("mask").toBool(), masking == "mask");
    QCOMPARE(x.value("smask").toBool(), masking == "smask");
    if (masking == "mask")
        QVERIFY(x.value("maskStencil").toBool());
    if (masking == "smask")
        QCOMPARE(x.value("smaskSpace").toString(), QStringLiteral("/DeviceGray"));
}

void tst_QPdfStream::imageWrittenOnce()
{
    const QString file = path("image-cache.pdf");
    const QImage logo = filledImage({ 20, 10 }, QImage::Format_ARGB32, QColor(0, 0, 255, 128));
    const QImage copy = logo;   // shares the data, so the same image
    QPdfStream writer(file);
    QVERIFY(writeDocument(writer, { { 200, 200 }, { 200, 200 } }, [&](QPdfStream& w, int) {
        w.drawImage(QRectF(0, 0, 20, 10), logo, QRectF(0, 0, 20, 10));
        w.drawImage(QRectF(50, 50, 40, 20), copy, QRectF(0, 0, 20, 10));
        w.drawImage(QRectF(100, 100, 10, 10), logo, QRectF(0, 0, 10, 10));   // a part: new image
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QJsonObject counts = readBack(file,
        "imgs = [o for o in pdf.objects if isinstance(o, pikepdf.Stream) and o.get('/Subtype') == '/Image']\n"
        "emit({'images': len(imgs), 'soft': len([o for o in imgs if o.get('/ColorSpace') == '/DeviceGray']),\n"
        "      'perPage': [len(p.Resources.XObject) for p in pdf.pages]})\n").toObject();
    // The whole image once on both pages, its part once per page; each with its soft mask.
    QCOMPARE(counts.value("images").toInt(), 6);
    QCOMPARE(counts.value("soft").toInt(), 3);
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as a separator between macro arguments.
    QCOMPARE(counts.value("perPage").toArray(), (QJsonArray{ 2, 2 }));
}

void tst_QPdfStream::pathOperators_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<QBrush>("brush");
    QTest::addColumn<QByteArray>("expected");   // the path's part of the content
    // Qt's default pen has square caps and bevel joins (2 J, 2 j); PDF starts with butt
    // caps and miter joins.

    QPainterPath rect;
    rect.addRect(10, 20, 30, 40);
    QPainterPath winding = rect;
    winding.setFillRule(Qt::WindingFill);
    QPainterPath open;
    open.moveTo(10, 10);
    open.lineTo(50, 10);
    open.lineTo(50, 50);
    QPainterPath twoParts = open;
    // Closing the subpath from (50, 50) adds a line back to (10, 10), which is why the expected
    // operators contain that line as well as "h".
    twoParts.closeSubpath();
    twoParts.moveTo(60, 60);
    twoParts.lineTo(70, 70);

    // A rectangle arrives as four lines that return to the start, followed by a close. In the rows
    // below, the stroke colour and line style come first, then the fill colour, the path and the
    // painting operator.
    const QByteArray rectOps = "10 20 m\n40 20 l\n40 60 l\n10 60 l\n10 20 l\nh\n";
    const QPen noPen(Qt::NoPen);
    const QBrush noBrush(Qt::NoBrush);
    // A path uses the even-odd rule unless told otherwise, which gives the starred operators f*
    // and B*. The winding copy of the same rectangle gives f and B.
    QTest::newRow("even-odd fill") << rect << noPen << QBrush(Qt::red) << "1 0 0  scn\n" + rectOps + "f*\n";
    QTest::newRow("nonzero fill") << winding << noPen << QBrush(Qt::red) << "1 0 0  scn\n" + rectOps + "f\n";
    QTest::newRow("even-odd fill and stroke") << rect << QPen(Qt::blue, 2) << QBrush(Qt::red)
        << "0 0 1  SCN\n2 w\n2 J\n2 j\n1 0 0  scn\n" + rectOps + "B*\n";
    QTest::newRow("nonzero fill and stroke") << winding << QPen(Qt::blue, 2) << QBrush(Qt::red)
        << "0 0 1  SCN\n2 w\n2 J\n2 j\n1 0 0  scn\n" + rectOps + "B\n";
    QTest::newRow("open subpath stays open") << open << QPen(Qt::black, 1.5) << noBrush
        << QByteArray("0 0 0  SCN\n1.50000000 w\n2 J\n2 j\n10 10 m\n50 10 l\n50 50 l\nS\n");
    QTest::newRow("closed then open subpath") << twoParts << QPen(Qt::black, 1) << noBrush
        << QByteArray("0 0 0  SCN\n1 w\n2 J\n2 j\n10 10 m\n50 10 l\n50 50 l\n10 10 l\nh\n60 60 m\n70 70 l\nS\n");
    QTest::newRow("zero-width pen is the thinnest line") << open << QPen(Qt::black, 0) << noBrush
        << QByteArray("0 0 0  SCN\n0 w\n2 J\n2 j\n10 10 m\n50 10 l\n50 50 l\nS\n");
    // "n" ends the path without painting it, and no colour or line style is written before it.
    QTest::newRow("neither pen nor brush") << open << noPen << noBrush
        << QByteArray("10 10 m\n50 10 l\n50 50 l\nn\n");
    QTest::newRow("empty path writes nothing") << QPainterPath() << QPen(Qt::black) << QBrush(Qt::red)
        << QByteArray();
}

void tst_QPdfStream::pathOperators()
{
    QFETCH(QPainterPath, path);
    QFETCH(QPen, pen);
    QFETCH(QBrush, brush);
    QFETCH(QByteArray, expected);
    // The fetched path hides the member function of the same name, so this-> is needed to reach
    // it.
    const QString file = this->path("path.pdf");
    QPdfStream writer(file);
    QVERIFY(writeDocument(writer, { { 100, 100 } }, [&](QPdfStream& w, int) {
        w.drawPath(brush, pen, path);
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QByteArray content = readBack(file,
        "emit(pdf.pages[0].Contents.read_bytes().decode('latin-1'))").toString().toLatin1();
    const QByteArray head = "1 0 0 -1 0 100 cm\nq q\n";
    QVERIFY(content.contains(head));
    QVERIFY(content.endsWith("Q Q\n"));
    // What remains between the page's opening lines and the final "Q Q\n" of 4 bytes is what
    // drawPath() wrote. For an empty path the length works out as 0.
    const int start = content.indexOf(head) + head.size();
    QCOMPARE(content.mid(start, content.size() - 4 - start), expected);
}

QPen styledPen(double width, Qt::PenStyle style, Qt::PenCapStyle cap, Qt::PenJoinStyle join)
{
    QPen pen(QBrush(Qt::black), width, style, cap, join);
    return pen;
}

// Each stroke carries its cap, join, miter limit and dash as operators, written when they
// differ from the style in force on the page: a solid, butt-capped path after a dashed,
// round-capped one is solid and butt-capped again, and every page starts from PDF's
// defaults. Dash lengths are in user units (Qt's count pen widths).
void tst_QPdfStream::lineStyles()
{
    const QString file = path("line-styles.pdf");
    QPainterPath line;
    line.moveTo(10, 10);
    line.lineTo(90, 50);
    line.lineTo(10, 90);
    QPen custom = styledPen(3, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin);
    // The pattern and offset count pen widths, so with a width of 3 they are expected as 3 6 9 12
    // and 3.
    custom.setDashPattern({ 1, 2, 3, 4 });
    custom.setDashOffset(1);
    custom.setMiterLimit(4);
    const QPen dashedRound = styledPen(2, Qt::DashLine, Qt::RoundCap, Qt::BevelJoin);
    QPdfStream writer(file);
    QVERIFY(writeDocument(writer, { { 100, 100 }, { 100, 100 } }, [&](QPdfStream& w, int page) {
        w.drawPath(Qt::NoBrush, dashedRound, line);
        // The second page repeats just the first stroke. Its style must be written in full again,
        // although the first page already used it.
        if (page == 1)
            return;
        w.drawPath(Qt::NoBrush, custom, line);
        w.drawPath(QBrush(Qt::red), Qt::NoPen, line);
        // Cap and join equal those of the custom pen, so neither J nor j is expected again, while
        // the limit changes and an empty dash array makes the line solid.
        w.drawPath(Qt::NoBrush, styledPen(1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin), line);
        w.drawPath(Qt::NoBrush, styledPen(1, Qt::SolidLine, Qt::FlatCap, Qt::SvgMiterJoin), line);
        // A dotted line is 1 on, 2 off in pen widths. With a width of 0 the expected lengths are 1
        // and 2, as for a pen of width 1, and not zero.
        w.drawPath(Qt::NoBrush, styledPen(0, Qt::DotLine, Qt::SquareCap, Qt::RoundJoin), line);
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // Per painting operator, the style operators since the one before.
    const QJsonArray pages = readBack(file,
        "def num(x):\n"
        "    v = round(float(x), 6)\n"
        "    return int(v) if v == int(v) else v\n"
        "out = []\n"
        "for page in pdf.pages:\n"
        "    paths, state = [], {}\n"
        "    for operands, op in pikepdf.parse_content_stream(page):\n"
        "        op = str(op)\n"
        "        if op in ('w', 'J', 'j', 'M'):\n"
        "            state[op] = num(operands[0])\n"
        "        elif op == 'd':\n"
        "            state[op] = [[num(x) for x in operands[0]], num(operands[1])]\n"
        "        elif op in ('S', 'B', 'B*', 'f', 'f*', 'n'):\n"
        "            paths.append(state)\n"
        "            state = {}\n"
        "    out.append(paths)\n"
        "emit(out)\n").toArray();
    // A dashed line is 4 on, 2 off in pen widths, so a width of 2 gives 8 and 4.
    const QJsonObject roundDashed{ { "w", 2 }, { "J", 1 }, { "j", 2 }, { "d", QJsonArray{ QJsonArray{ 8, 4 }, 0 } } };
    const QJsonArray firstPage{
        roundDashed,
        QJsonObject{ { "w", 3 }, { "J", 0 }, { "j", 0 }, { "M", 4 }, { "d", QJsonArray{ QJsonArray{ 3, 6, 9, 12 }, 3 } } },
        QJsonObject{},
        // Qt's miter join with its default limit of 2 keeps the corners that PDF keeps
        // below sqrt(17); the SVG miter join's limit is PDF's own.
        QJsonObject{ { "w", 1 }, { "M", 4.123106 }, { "d", QJsonArray{ QJsonArray{}, 0 } } },
        QJsonObject{ { "w", 1 }, { "M", 2 } },
        QJsonObject{ { "w", 0 }, { "J", 2 }, { "j", 1 }, { "d", QJsonArray{ QJsonArray{ 1, 2 }, 0 } } },
    };
    QCOMPARE(pages, (QJsonArray{ firstPage, QJsonArray{ roundDashed } }));
}

// A graphic state is written whenever the alphas differ from the state in force; a
// text colour makes the content opaque again.
void tst_QPdfStream::transparencyStates()
{
    const QString file = path("alpha.pdf");
    QPdfStream writer(file);
    QPainterPath path;
    path.addRect(10, 10, 20, 20);
    QVERIFY(writeDocument(writer, { { 100, 100 } }, [&](QPdfStream& w, int) {
        w.drawPath(QBrush(QColor(255, 0, 0, 128)), QPen(QColor(0, 0, 0, 64)), path);
        w.drawPath(QBrush(QColor(0, 255, 0, 128)), QPen(QColor(0, 0, 0, 64)), path);   // same state
        // This ends the transparent state, so the next path needs its state written again though
        // the alphas are the same as before. The reset itself adds no entry to the page's
        // resources.
        w.setFillColor(Qt::black);
        w.drawPath(QBrush(QColor(0, 0, 255, 128)), QPen(QColor(0, 0, 0, 64)), path);   // again
        w.drawPath(QBrush(Qt::yellow), QPen(Qt::black), path);                          // opaque again
    }));
    const QString problems = PdfValidator::check(file);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    const QJsonArray states = readBack(file,
        "gs = pdf.pages[0].Resources.ExtGState\n"
        "order = lambda k: int(k[7:]) if k.startswith('/GState') else 0\n"
        "emit([[k, float(gs[k].get('/ca', -1)), float(gs[k].get('/CA', -1))] for k in sorted(gs.keys(), key=order)])\n").toArray();
    QCOMPARE(states.size(), 4);   // GSa and three of the page's own
    QCOMPARE(states.at(0).toArray().at(0).toString(), QStringLiteral("/GSa"));
    // Fill alpha comes first, then stroke alpha: 128 / 255 is about 0.50196 and 64 / 255 about
    // 0.25098. The tolerance allows for the decimals lost when the numbers are written as text.
    const double expected[3][2] = { { 128 / 255.0, 64 / 255.0 }, { 128 / 255.0, 64 / 255.0 }, { 1, 1 } };
    for (int i = 0; i < 3; ++i) {
        QVERIFY(qAbs(states.at(i + 1).toArray().at(1).toDouble() - expected[i][0]) < 1e-5);
        QVERIFY(qAbs(states.at(i + 1).toArray().at(2).toDouble() - expected[i][1]) < 1e-5);
    }
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(tst_QPdfStream)
#include "tst_QPdfStream.moc"
