// The import as a reader sees it: graphics.pdf (paths, alpha and images of every kind on
// pages rotated by 0, 90, 180 and 270; tests/data/graphics/make-fixtures.py) imported into
// a real document and each page rendered at 72 dpi, against pdftoppm at the same
// resolution. Each page's mean difference per channel stays under 0.012 of full scale
// (pdftoppm and mutool differ by about that much on it, all of it their CMYK conversion;
// an image left unturned or a page turned off itself costs several times more), and every
// image reaches the document. The renders are left in the build tree for a look.

#include "DocPage.h"
#include "Document.h"
#include "QPDFParser.h"
#include "RecordingDocumentBuilder.h"
#include "TestData.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr double kMaxMeanDifference = 0.012;
constexpr int kImagesPerPage = 18;

double meanDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    qint64 total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return double(total) / (double(x.width()) * x.height() * 3 * 255);
}

} // namespace

class tst_ImportRendering : public QObject
{
    Q_OBJECT

private slots:
    void pagesLookAsPdftoppmShowsThem();
};

void tst_ImportRendering::pagesLookAsPdftoppmShowsThem()
{
    const QString file = TestData::path("graphics/graphics.pdf");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty())
        QSKIP("pdftoppm is not installed");
    QTemporaryDir dir;
    QProcess process;
    process.start(pdftoppm, { "-r", "72", file, dir.filePath("page") });
    QVERIFY(process.waitForFinished(60000) && process.exitCode() == 0);

    Document document(nullptr, 450, 600);
    RecordingDocumentBuilder builder(&document);
    builder.keepCalls = false;
    QPDFParser parser;
    parser.SetDocument(&builder);
    QCOMPARE(parser.Open(file, QString()), 0);
    parser.LoadRemainingPages();
    QCOMPARE(document.pageCount(), 4);
    QCOMPARE(builder.counts.images, 4 * kImagesPerPage);

    const QString shots = QStringLiteral(TEST_BUILD_DIR "/screenshots/import");
    QDir().mkpath(shots);
    for (int i = 0; i < document.pageCount(); ++i) {
        QImage ours;
        document.page(i)->renderForExport(ours, 1.0);
        const QImage reference(dir.filePath(QStringLiteral("page-%1.ppm").arg(i + 1)));
        QVERIFY(!reference.isNull());
        QCOMPARE(ours.size(), reference.size());
        ours.save(QStringLiteral("%1/graphics-page-%2.png").arg(shots).arg(i + 1));
        const double difference = meanDifference(ours, reference);
        QVERIFY2(difference <= kMaxMeanDifference,
                 qPrintable(QStringLiteral("page %1 differs by %2").arg(i + 1).arg(difference)));
    }
}

QTEST_MAIN(tst_ImportRendering)
#include "tst_ImportRendering.moc"
