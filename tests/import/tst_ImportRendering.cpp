// The import as a reader sees it: committed fixtures imported into a real document and
// each page rendered at 72 dpi, against pdftoppm at the same resolution. Two measures:
// the mean difference per channel over the page, and the difference over the ink the two
// renders hold between them (text covers little of a page, so a glyph drawn wrong or in
// the wrong place hardly moves the mean but costs most of the ink; two rasterisers'
// edges cost 0.05 to 0.2 of it). The renders are left in the build tree for a look.
//
// graphics.pdf holds paths, alpha and images of every kind on pages rotated by 0, 90,
// 180 and 270 (tests/data/graphics/make-fixtures.py): each page stays under 0.012
// (pdftoppm and mutool differ by about that much on it, all of it their CMYK
// conversion; an image left unturned or a page turned off itself costs several times
// more), and every image reaches the document. The text fixtures (tests/data/text) hold
// every font kind, and text scaled, flipped and turned by the CTM, the text matrix and
// the page's /Rotate. An opened page shows none of its objects picked.

#include "DocPage.h"
#include "Document.h"
#include "PagePictures.h"
#include "ProgramDirectory.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "TestData.h"
#include "TextFixtures.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Difference
{
    double mean = 0;     // per channel, of full scale
    double ofInk = 0;    // the differences over the ink of both renders
};

Difference difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 total = 0;
    qint64 ink = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
            ink += 6 * 255 - qRed(p[col]) - qGreen(p[col]) - qBlue(p[col]) - qRed(q[col]) - qGreen(q[col])
                - qBlue(q[col]);
        }
    }
    return { double(total) / (double(x.width()) * x.height() * 3 * 255), double(total) / std::max<qint64>(1, ink) };
}

} // namespace

class tst_ImportRendering : public QObject
{
    Q_OBJECT

private slots:
    void pagesLookAsPdftoppmShowsThem_data();
    void pagesLookAsPdftoppmShowsThem();
    void openedPagesShowNothingPicked();
};

void tst_ImportRendering::pagesLookAsPdftoppmShowsThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("images");
    QTest::addColumn<double>("maxMean");
    QTest::addColumn<double>("maxOfInk");
    QTest::newRow("graphics") << "graphics/graphics.pdf" << 4 << 4 * 18 << 0.012 << 1.0;
    QTest::newRow("text turned every way") << "text/geometry.pdf" << 5 << 0 << 0.012 << 0.3;
    QTest::newRow("every font kind") << "text/fonts.pdf" << 7 << 0 << 0.012 << 0.3;
    QTest::newRow("cairo's fonts") << "text/cairo-fonts.pdf" << 2 << 0 << 0.012 << 0.3;
}

void tst_ImportRendering::pagesLookAsPdftoppmShowsThem()
{
    QFETCH(QString, file);
    QFETCH(int, pages);
    QFETCH(int, images);
    QFETCH(double, maxMean);
    QFETCH(double, maxOfInk);
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    const QString path = TestData::path(file);
    QTemporaryDir dir;
    QProcess process;
    process.start(pdftoppm, { "-r", "72", path, dir.filePath("page") });
    QVERIFY(process.waitForFinished(60000) && process.exitCode() == 0);

    Document document(nullptr, 450, 600);
    RecordingDocumentBuilder builder(&document);
    builder.keepCalls = false;
    QPDFParser parser;
    parser.SetDocument(&builder);
    parser.programDirectory = programDirectory(); // the substitute fonts
    QCOMPARE(parser.Open(path, QString()), 0);
    parser.LoadRemainingPages();
    QCOMPARE(document.pageCount(), pages);
    QCOMPARE(builder.counts.images, images);

    const QString shots = QStringLiteral(TEST_BUILD_DIR "/screenshots/import");
    QDir().mkpath(shots);
    const QString name = QFileInfo(file).completeBaseName();
    const int digits = QString::number(pages).size();
    for (int i = 0; i < document.pageCount(); ++i) {
        QImage ours;
        document.page(i)->renderForExport(ours, 1.0);
        // pdftoppm numbers its pages with as many digits as the last one has.
        const QImage reference(dir.filePath(QStringLiteral("page-%1.ppm").arg(i + 1, digits, 10, QChar('0'))));
        QVERIFY(!reference.isNull());
        QCOMPARE(ours.size(), reference.size());
        ours.save(QStringLiteral("%1/%2-page-%3.png").arg(shots, name).arg(i + 1));
        const Difference d = difference(ours, reference);
        QVERIFY2(d.mean <= maxMean && d.ofInk <= maxOfInk,
                 qPrintable(QStringLiteral("page %1 differs by %2 (%3 of the ink)").arg(i + 1).arg(d.mean).arg(d.ofInk)));
    }
}

// Every page, the first (read by the open) and the loader's, ends with a link over a text
// and a path: none of them is current or selected, so the screen draws no frame or
// handles over the file's content. Picking one afterwards does.
void tst_ImportRendering::openedPagesShowNothingPicked()
{
    const TextFixtures::Page page {
        "1 0 0 RG 4 w 100 500 200 100 re S BT /F1 24 Tf 100 700 Td (Picked) Tj ET",
        "/Annots [100 0 R]"
    };
    const QByteArray bytes = TextFixtures::document(
        { page, page }, QByteArray(),
        { { 100, "<< /Type /Annot /Subtype /Link /Rect [300 300 400 350] /Border [0 0 2] >>" } });
    Document document(nullptr, 612, 792);
    RecordingDocumentBuilder builder(&document);
    builder.keepCalls = false;
    QPDFParser parser;
    parser.SetDocument(&builder);
    QCOMPARE(parser.OpenData(bytes, QString()), 0);
    parser.LoadRemainingPages();
    QCOMPARE(document.pageCount(), 2);
    for (int i = 0; i < document.pageCount(); ++i) {
        DocPage* p = document.page(i);
        QStringList kinds;
        for (const Shape& s : p->shapes())
            kinds << Shape::typeName(s.type());
        QCOMPARE(kinds.join(','), QStringLiteral("Path,Text,Link"));
        QVERIFY2(!PagePictures::showsDecorations(*p), qPrintable(QString::number(i)));
        QCOMPARE(p->currentIndex(), -1);
        p->setCurrentIndex(p->shapes().size() - 1);
        QVERIFY(PagePictures::showsDecorations(*p));
    }
}

QTEST_MAIN(tst_ImportRendering)
#include "tst_ImportRendering.moc"
