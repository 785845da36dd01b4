// Image XObjects as they reach the document: their pixels against pdfimages, masks as
// alpha, placement, mirroring and turning against mutool trace, the refusals and their
// messages, and the bounds on what an image may cost.

#include "GraphicsFixtures.h"
#include "MutoolTrace.h"
#include "PdfErrorRecorder.h"
#include "PdfLimits.h"
#include "PdfToolRunner.h"
#include "TestData.h"

#include <QtTest>

Q_DECLARE_METATYPE(QList<GraphicsFixtures::Object>)

namespace {

using GraphicsFixtures::Import;
using GraphicsFixtures::Object;
using GraphicsFixtures::stream;

// Samples that change along both axes, one value per component, packed bits wide.
QByteArray samples(int w, int h, int components, int bits, int top = -1)
{
    const int maxValue = top >= 0 ? top : (1 << bits) - 1;
    QByteArray out;
    for (int y = 0; y < h; ++y) {
        quint32 acc = 0;
        int filled = 0;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < components; ++c) {
                const int v = (x * 37 + y * 101 + c * 71) % (maxValue + 1);
                if (bits == 16) {
                    out.append(char(v >> 8));
                    out.append(char(v & 0xff));
                    continue;
                }
                acc = acc << bits | quint32(v);
                filled += bits;
                while (filled >= 8) {
                    filled -= 8;
                    out.append(char((acc >> filled) & 0xff));
                }
            }
        }
        if (filled > 0)
            out.append(char((acc << (8 - filled)) & 0xff));
    }
    return out;
}

// A page drawing image 40 under the CTM given; more objects may follow.
QByteArray imageFile(const QByteArray& ctm, const QByteArray& entries, const QByteArray& data,
                     const QList<Object>& more = {}, const QByteArray& pageEntries = "/MediaBox [0 0 600 800]",
                     const QByteArray& before = QByteArray())
{
    QList<Object> objects { stream(40, "/Type /XObject /Subtype /Image " + entries, data) };
    objects += more;
    return GraphicsFixtures::onePage(before + " q " + ctm + " cm /Im Do Q",
                                     "<< /XObject << /Im 40 0 R >> /ExtGState << /Half << /ca 0.5 >> >> >>",
                                     objects, pageEntries);
}

// pdfimages' files for the file's images, in order (masks get their own), or none.
QVector<QImage> pdfimages(const QByteArray& pdf)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("images.pdf");
    if (!GraphicsFixtures::write(file, pdf))
        return {};
    QByteArray output;
    if (!PdfRunTool("pdfimages", { "-png", file, dir.filePath("img") }, QByteArray(), &output))
        return {};
    QVector<QImage> images;
    for (int i = 0;; ++i) {
        const QImage image(dir.filePath(QStringLiteral("img-%1.png").arg(i, 3, 10, QLatin1Char('0'))));
        if (image.isNull())
            break;
        images.append(image.convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

// The largest difference of a channel between the two, alpha left out; -1 for sizes
// that differ.
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row);
            const QRgb q = y.pixel(col, row);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return largest;
}

QImage alphaOf(const QImage& image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage alpha(argb.size(), QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const int a = qAlpha(argb.pixel(x, y));
            alpha.setPixel(x, y, qRgb(a, a, a));
        }
    return alpha;
}

QByteArray fixture(const QString& name)
{
    return TestData::read(name);
}

} // namespace

class tst_ImportImages : public QObject
{
    Q_OBJECT

private slots:
    void pixelsMatchPdfimages_data();
    void pixelsMatchPdfimages();
    void everyFilterMatchesPdfimages_data();
    void everyFilterMatchesPdfimages();
    void masksAreAlpha_data();
    void masksAreAlpha();
    void imageMasksPaintTheFillColour_data();
    void imageMasksPaintTheFillColour();
    void fillAlphaMultipliesEveryImage();
    void smallFormatsStaySmall_data();
    void smallFormatsStaySmall();
    void placementFollowsMutool_data();
    void placementFollowsMutool();
    void placementRectangle_data();
    void placementRectangle();
    void refusals_data();
    void refusals();
    void hugeImagesAreRefusedBeforeAllocation();
    void turnedDrawsShareOneBudget_data();
    void turnedDrawsShareOneBudget();
    void damagedData_data();
    void damagedData();
};

void tst_ImportImages::pixelsMatchPdfimages_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("tolerance");
    const QByteArray wh = "/Width 37 /Height 23 ";
    auto flate = [](const QByteArray& d) { return PdfFixtureBuilder::deflate(d); };
    QByteArray palette256;
    for (int i = 0; i < 256; ++i)
        palette256 += char(i) + QByteArray(1, char(255 - i)) + QByteArray(1, char(i * 7));
    const QByteArray palette16 = QByteArray::fromHex("ff000000ff000000ffffff00ff00ff00ffff808080000000"
                                                     "400000004000000040c0c0c0102030a0b0c0ffffff123456");
    QTest::newRow("RGB 8") << wh + "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode"
                           << flate(samples(37, 23, 3, 8)) << 0;
    QTest::newRow("gray 8") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 8" << samples(37, 23, 1, 8) << 0;
    QTest::newRow("gray 8, /Decode [1 0]") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 8 /Decode [1 0]"
                                           << samples(37, 23, 1, 8) << 1;
    QTest::newRow("gray 4") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 4" << samples(37, 23, 1, 4) << 0;
    QTest::newRow("gray 2") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 2" << samples(37, 23, 1, 2) << 0;
    QTest::newRow("gray 1") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 1" << samples(37, 23, 1, 1) << 0;
    QTest::newRow("gray 1, /Decode [1 0]") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 1 /Decode [1 0]"
                                           << samples(37, 23, 1, 1) << 0;
    // pdfimages turns a 16-bit 65535 into 0: the samples stay below it.
    QTest::newRow("RGB 16") << wh + "/ColorSpace /DeviceRGB /BitsPerComponent 16"
                            << samples(37, 23, 3, 16, 65000) << 1;
    QTest::newRow("gray 16") << wh + "/ColorSpace /DeviceGray /BitsPerComponent 16"
                             << samples(37, 23, 1, 16, 65000) << 1;
    QTest::newRow("Indexed 8") << wh + "/ColorSpace [/Indexed /DeviceRGB 255 <" + palette256.toHex()
                                      + ">] /BitsPerComponent 8"
                               << samples(37, 23, 1, 8) << 0;
    QTest::newRow("Indexed 4") << wh + "/ColorSpace [/Indexed /DeviceRGB 15 <" + palette16.toHex()
                                      + ">] /BitsPerComponent 4"
                               << samples(37, 23, 1, 4) << 0;
    QTest::newRow("Indexed 2 with a short hival")
        << wh + "/ColorSpace [/Indexed /DeviceRGB 2 <ff000000ff000000ff>] /BitsPerComponent 2"
        << samples(37, 23, 1, 2, 2) << 0;
    QTest::newRow("CMYK 8") << wh + "/ColorSpace /DeviceCMYK /BitsPerComponent 8" << samples(37, 23, 4, 8) << 1;
    QTest::newRow("ICCBased RGB") << wh + "/ColorSpace [/ICCBased 41 0 R] /BitsPerComponent 8"
                                  << samples(37, 23, 3, 8) << 0;
    // Tints through their transforms: an exponential one into RGB, a calculator into
    // CMYK, two inks of a DeviceN space, a palette over a spot colour.
    QTest::newRow("Separation, exponential into RGB")
        << wh + "/ColorSpace [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
                "/C1 [0.2 0.4 0.9] /N 1 >>] /BitsPerComponent 8"
        << samples(37, 23, 1, 8) << 1;
    QTest::newRow("Separation, calculator into CMYK")
        << wh + "/ColorSpace [/Separation /Spot /DeviceCMYK 42 0 R] /BitsPerComponent 8" << samples(37, 23, 1, 8) << 1;
    QTest::newRow("DeviceN, two inks into RGB")
        << wh + "/ColorSpace [/DeviceN [/A /B] /DeviceRGB 43 0 R] /BitsPerComponent 8" << samples(37, 23, 2, 8) << 1;
    // A tint transform into a space of as many components as the image has: the samples
    // are no gray or RGB levels, nor CMYK inks, until they went through it.
    // (One component goes through a table of its colours, with a soft mask too.)
    QTest::newRow("Separation, calculator into gray")
        << wh + "/ColorSpace [/Separation /Spot /DeviceGray 44 0 R] /BitsPerComponent 8" << samples(37, 23, 1, 8) << 1;
    QTest::newRow("Separation, calculator into gray, soft mask")
        << wh + "/ColorSpace [/Separation /Spot /DeviceGray 44 0 R] /BitsPerComponent 8 /SMask 47 0 R"
        << samples(37, 23, 1, 8) << 1;
    QTest::newRow("DeviceN, three inks into RGB")
        << wh + "/ColorSpace [/DeviceN [/A /B /C] /DeviceRGB 45 0 R] /BitsPerComponent 8" << samples(37, 23, 3, 8)
        << 1;
    QTest::newRow("DeviceN, four inks into CMYK")
        << wh + "/ColorSpace [/DeviceN [/A /B /C /D] /DeviceCMYK 46 0 R] /BitsPerComponent 8"
        << samples(37, 23, 4, 8) << 1;
    QTest::newRow("Indexed over a spot colour")
        << wh + "/ColorSpace [/Indexed [/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] "
                "/C0 [1 1 1] /C1 [1 0 0] /N 1 >>] 3 <00407fff>] /BitsPerComponent 2"
        << samples(37, 23, 1, 2) << 1;
    QTest::newRow("DCT RGB") << QByteArray("/Width 21 /Height 13 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                           "/Filter /DCTDecode")
                             << fixture("decoders/dct-rgb.jpg") << 0;
    QTest::newRow("DCT gray") << QByteArray("/Width 21 /Height 13 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                                            "/Filter /DCTDecode")
                              << fixture("decoders/dct-gray.jpg") << 0;
    // Stored inverted, as Adobe's are: only /Decode turns it back; the marker inverts
    // nothing. pdfimages rounds the blend, as we do.
    QTest::newRow("CMYK DCT with /Decode") << QByteArray("/Width 21 /Height 13 /ColorSpace /DeviceCMYK "
                                                         "/BitsPerComponent 8 /Decode [1 0 1 0 1 0 1 0] "
                                                         "/Filter /DCTDecode")
                                           << fixture("decoders/dct-cmyk-adobe.jpg") << 1;
    QTest::newRow("CMYK DCT as stored") << QByteArray("/Width 21 /Height 13 /ColorSpace /DeviceCMYK "
                                                      "/BitsPerComponent 8 /Filter /DCTDecode")
                                        << fixture("decoders/dct-cmyk-adobe.jpg") << 1;
    QTest::newRow("JPX without /ColorSpace or depth")
        << QByteArray("/Width 21 /Height 13 /Filter /JPXDecode") << fixture("decoders/jpx-rgb8.jp2") << 0;
    QTest::newRow("JPX gray without /ColorSpace")
        << QByteArray("/Width 21 /Height 13 /Filter /JPXDecode") << fixture("decoders/jpx-gray8.j2k") << 0;
    QTest::newRow("CCITT G4, black is 1")
        << QByteArray("/Width 203 /Height 60 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode "
                      "/DecodeParms << /K -1 /Columns 203 /Rows 60 /BlackIs1 true >>")
        << fixture("ccitt/g4-203x60.fax") << 0;
    QTest::newRow("CCITT G4, as written")
        << QByteArray("/Width 203 /Height 60 /ColorSpace /DeviceGray /BitsPerComponent 1 /Filter /CCITTFaxDecode "
                      "/DecodeParms << /K -1 /Columns 203 /Rows 60 >>")
        << fixture("ccitt/g4-203x60.fax") << 0;
}

void tst_ImportImages::pixelsMatchPdfimages()
{
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, data);
    QFETCH(int, tolerance);
    QVERIFY(!data.isEmpty());
    const QByteArray pdf = imageFile("100 0 0 50 20 30", entries, data,
                                     { stream(41, "/N 3", "not a profile"),
                                       stream(42, "/FunctionType 4 /Domain [0 1] /Range [0 1 0 1 0 1 0 1]",
                                              "{ dup 0.91 mul exch dup 0.43 mul exch 0.0 exch pop 0.0 }"),
                                       stream(43, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                                              "{ 2 copy add 2 div 3 1 roll exch }"),
                                       stream(44, "/FunctionType 4 /Domain [0 1] /Range [0 1]", "{ 1 exch sub }"),
                                       stream(45, "/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]",
                                              "{ 3 1 roll }"),
                                       stream(46, "/FunctionType 4 /Domain [0 1 0 1 0 1 0 1] /Range [0 1 0 1 0 1 0 1]",
                                              "{ 4 1 roll }"),
                                       stream(47, "/Width 37 /Height 23 /ColorSpace /DeviceGray /BitsPerComponent 8",
                                              QByteArray(37 * 23, '\x80')) });
    const QVector<QImage> reference = pdfimages(pdf);
    if (reference.isEmpty())
        QSKIP("pdfimages is not installed");
    Import import(pdf);
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.images.size(), 1);
    const QImage& image = import.builder.images[0].image;
    QCOMPARE(image.size(), reference[0].size());
    const int difference = largestDifference(image, reference[0]);
    QVERIFY2(difference >= 0 && difference <= tolerance, qPrintable(QString::number(difference)));
}

void tst_ImportImages::everyFilterMatchesPdfimages_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("tolerance");
    for (const GraphicsFixtures::FilteredImage& image : GraphicsFixtures::filteredImages())
        QTest::newRow(image.name) << image.entries << image.data << image.tolerance;
}

// A picture whose filters all decode reaches the document, whichever they are.
void tst_ImportImages::everyFilterMatchesPdfimages()
{
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, data);
    QFETCH(int, tolerance);
    const QByteArray pdf = imageFile("100 0 0 50 20 30", entries, data);
    const QVector<QImage> reference = pdfimages(pdf);
    if (reference.isEmpty())
        QSKIP("pdfimages is not installed");
    PdfErrorRecorder recorder;
    Import import(pdf);
    QCOMPARE(import.result, 0);
    QVERIFY2(import.builder.images.size() == 1, qPrintable(recorder.messages().join('\n')));
    const QImage& image = import.builder.images[0].image;
    QCOMPARE(image.size(), reference[0].size());
    const int difference = largestDifference(image, reference[0]);
    QVERIFY2(difference >= 0 && difference <= tolerance, qPrintable(QString::number(difference)));
}

void tst_ImportImages::masksAreAlpha_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QList<Object>>("masks");
    // pdfimages writes a mask's samples as stored, /Decode not applied.
    QTest::addColumn<bool>("decodeInverts");
    const QByteArray image = "/Width 24 /Height 20 /ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    QByteArray ring;
    for (int y = 0; y < 20; ++y) {
        QByteArray row(3, 0);
        for (int x = 0; x < 24; ++x)
            if (std::abs(std::hypot(x - 11.5, y - 9.5) - 6) < 3)
                row[x / 8] = char(uchar(row[x / 8]) | (0x80 >> (x % 8)));
        ring += row;
    }
    QTest::newRow("/SMask") << image + "/SMask 42 0 R"
                            << QList<Object> { stream(42, "/Type /XObject /Subtype /Image /Width 24 /Height 20 "
                                                          "/ColorSpace /DeviceGray /BitsPerComponent 8",
                                                      samples(24, 20, 1, 8)) }
                            << false;
    QTest::newRow("/SMask of 4 bits with /Decode")
        << image + "/SMask 42 0 R"
        << QList<Object> { stream(42, "/Type /XObject /Subtype /Image /Width 24 /Height 20 /ColorSpace /DeviceGray "
                                      "/BitsPerComponent 4 /Decode [1 0]",
                                  samples(24, 20, 1, 4)) }
        << false;
    QTest::newRow("/SMask compressed by DCT")
        << QByteArray("/Width 21 /Height 13 /ColorSpace /DeviceRGB /BitsPerComponent 8 /SMask 42 0 R")
        << QList<Object> { stream(42, "/Type /XObject /Subtype /Image /Width 21 /Height 13 /ColorSpace /DeviceGray "
                                      "/BitsPerComponent 8 /Filter /DCTDecode",
                                  fixture("decoders/dct-gray.jpg")) }
        << false;
    QTest::newRow("/Mask stream: a stencil")
        << image + "/Mask 42 0 R"
        << QList<Object> { stream(42, "/Type /XObject /Subtype /Image /Width 24 /Height 20 /ImageMask true", ring) }
        << false;
    QTest::newRow("/Mask stencil with /Decode [1 0]")
        << image + "/Mask 42 0 R"
        << QList<Object> { stream(42, "/Type /XObject /Subtype /Image /Width 24 /Height 20 /ImageMask true "
                                      "/Decode [1 0]",
                                  ring) }
        << true;
}

void tst_ImportImages::masksAreAlpha()
{
    QFETCH(QByteArray, entries);
    QFETCH(QList<Object>, masks);
    QFETCH(bool, decodeInverts);
    const QSize size = entries.startsWith("/Width 21") ? QSize(21, 13) : QSize(24, 20);
    const QByteArray pdf = imageFile("100 0 0 50 20 30", entries, samples(size.width(), size.height(), 3, 8), masks);
    const QVector<QImage> reference = pdfimages(pdf);
    if (reference.size() < 2)
        QSKIP("pdfimages is not installed");
    Import import(pdf);
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.images.size(), 1);
    const QImage& image = import.builder.images[0].image;
    QCOMPARE(largestDifference(image, reference[0]), 0);
    // pdfimages writes the mask beside the image: alpha for a soft mask, and for a
    // stencil white where the image shows.
    const QImage mask = reference[1];
    const bool stencil = entries.contains("/Mask ");
    int wrong = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const int stored = qGray(mask.pixel(x, y));
            const int expected = decodeInverts ? 255 - stored : stored;
            const int alpha = qAlpha(image.pixel(x, y));
            wrong += stencil ? alpha != expected : std::abs(alpha - expected) > 1;
        }
    QCOMPARE(wrong, 0);
}

void tst_ImportImages::imageMasksPaintTheFillColour_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<bool>("paintedWhereZero");
    QTest::newRow("/ImageMask paints where samples are 0")
        << QByteArray("/ImageMask true /BitsPerComponent 1") << true;
    QTest::newRow("/Decode [1 0] paints where they are 1")
        << QByteArray("/ImageMask true /BitsPerComponent 1 /Decode [1 0]") << false;
    QTest::newRow("a stencil's depth is 1 unsaid") << QByteArray("/ImageMask true") << true;
}

void tst_ImportImages::imageMasksPaintTheFillColour()
{
    QFETCH(QByteArray, entries);
    QFETCH(bool, paintedWhereZero);
    const QByteArray data = samples(24, 20, 1, 1);
    Import import(imageFile("100 0 0 50 20 30", "/Width 24 /Height 20 " + entries, data, {}, "/MediaBox [0 0 600 800]",
                            "1 0 0 rg"));
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.images.size(), 1);
    const QImage image = import.builder.images[0].image.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(24, 20));
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool zero = !(uchar(data[y * 3 + x / 8]) & (0x80 >> (x % 8)));
            const QRgb expected = zero == paintedWhereZero ? qRgba(255, 0, 0, 255) : qRgba(0, 0, 0, 0);
            const QRgb p = image.pixel(x, y);
            wrong += qAlpha(expected) ? p != expected : qAlpha(p) != 0;
        }
    QCOMPARE(wrong, 0);
}

void tst_ImportImages::fillAlphaMultipliesEveryImage()
{
    const QByteArray rgb = "/Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8";
    Import plain(imageFile("10 0 0 10 0 0", rgb, samples(4, 2, 3, 8), {}, "/MediaBox [0 0 600 800]", "/Half gs"));
    QCOMPARE(plain.builder.images.size(), 1);
    QCOMPARE(qAlpha(plain.builder.images[0].image.pixel(1, 1)), 128);

    const QByteArray smask = QByteArray::fromHex("00ff80400000ffff");
    Import masked(imageFile("10 0 0 10 0 0", rgb + " /SMask 42 0 R", samples(4, 2, 3, 8),
                            { stream(42, "/Type /XObject /Subtype /Image /Width 4 /Height 2 /ColorSpace /DeviceGray "
                                         "/BitsPerComponent 8",
                                     smask) },
                            "/MediaBox [0 0 600 800]", "/Half gs"));
    QCOMPARE(masked.builder.images.size(), 1);
    const QImage& image = masked.builder.images[0].image;
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(1, 0)), 128);
    QCOMPARE(qAlpha(image.pixel(2, 0)), 64);

    // A stencil paints the fill colour with the fill alpha.
    Import stencil(imageFile("10 0 0 10 0 0", "/Width 8 /Height 1 /ImageMask true", QByteArray(1, '\0'), {},
                             "/MediaBox [0 0 600 800]", "0 0 1 rg /Half gs"));
    QCOMPARE(stencil.builder.images.size(), 1);
    QCOMPARE(stencil.builder.images[0].image.pixel(3, 0), qRgba(0, 0, 255, 128));
}

void tst_ImportImages::smallFormatsStaySmall_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QImage::Format>("format");
    QTest::newRow("1 bit") << QByteArray("/ColorSpace /DeviceGray /BitsPerComponent 1") << samples(40, 30, 1, 1)
                           << QImage::Format_Mono;
    QTest::newRow("a stencil") << QByteArray("/ImageMask true") << samples(40, 30, 1, 1) << QImage::Format_Mono;
    QTest::newRow("gray 8") << QByteArray("/ColorSpace /DeviceGray /BitsPerComponent 8") << samples(40, 30, 1, 8)
                            << QImage::Format_Indexed8;
    QTest::newRow("Indexed 4") << QByteArray("/ColorSpace [/Indexed /DeviceRGB 1 <ff000000ff00>] /BitsPerComponent 4")
                               << samples(40, 30, 1, 4, 1) << QImage::Format_Indexed8;
    QTest::newRow("RGB") << QByteArray("/ColorSpace /DeviceRGB /BitsPerComponent 8") << samples(40, 30, 3, 8)
                         << QImage::Format_RGB32;
}

void tst_ImportImages::smallFormatsStaySmall()
{
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, data);
    QFETCH(QImage::Format, format);
    Import import(imageFile("40 0 0 30 0 0", "/Width 40 /Height 30 " + entries, data));
    QCOMPARE(import.builder.images.size(), 1);
    QCOMPARE(import.builder.images[0].image.format(), format);
}

void tst_ImportImages::placementFollowsMutool_data()
{
    QTest::addColumn<QByteArray>("ctm");
    QTest::addColumn<int>("rotation");
    QTest::newRow("straight") << QByteArray("100 0 0 50 20 30") << 0;
    QTest::newRow("mirrored, d below 0") << QByteArray("100 0 0 -50 20 80") << 0;
    QTest::newRow("mirrored, a below 0") << QByteArray("-100 0 0 50 120 30") << 0;
    QTest::newRow("turned by 90, a scan") << QByteArray("0 120 -160 0 300 100") << 0;
    QTest::newRow("turned by 270") << QByteArray("0 -120 160 0 100 300") << 0;
    QTest::newRow("turned by 90 and mirrored") << QByteArray("0 120 160 0 100 100") << 0;
    QTest::newRow("turned by 30") << QByteArray("129.9 75 -40 69.28 200 200") << 0;
    QTest::newRow("sheared") << QByteArray("150 0 60 90 100 300") << 0;
    QTest::newRow("on a page turned by 90") << QByteArray("100 0 0 50 20 30") << 90;
    QTest::newRow("on a page turned by 180") << QByteArray("100 0 0 50 20 30") << 180;
    QTest::newRow("on a page turned by 270") << QByteArray("0 120 -160 0 300 100") << 270;
    QTest::newRow("turned by 30 on a page turned by 90") << QByteArray("129.9 75 -40 69.28 200 200") << 90;
}

void tst_ImportImages::placementFollowsMutool()
{
    QFETCH(QByteArray, ctm);
    QFETCH(int, rotation);
    // Six cells of distinct colours: each cell's centre must show its colour where
    // mutool places it.
    const QVector<QRgb> colours { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
                                  qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255) };
    QByteArray data;
    for (QRgb c : colours)
        data += char(qRed(c)) + QByteArray(1, char(qGreen(c))) + QByteArray(1, char(qBlue(c)));
    const QByteArray pdf = imageFile(ctm, "/Width 3 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8", data, {},
                                     "/MediaBox [0 0 600 500] /Rotate " + QByteArray::number(rotation));
    const MutoolTrace::Page traced = MutoolTrace::trace(pdf);
    if (!traced.ok)
        QSKIP("mutool is not installed");
    QCOMPARE(traced.images.size(), 1);
    Import import(pdf);
    QCOMPARE(import.builder.images.size(), 1);
    const QRect rect = import.builder.images[0].rect;
    const QImage image = import.builder.images[0].image.convertToFormat(QImage::Format_ARGB32);
    const QTransform& t = traced.images[0].transform;
    const QRectF box = t.mapRect(QRectF(0, 0, 1, 1));
    QVERIFY2(std::abs(rect.left() - box.left()) <= 1 && std::abs(rect.top() - box.top()) <= 1
                 && std::abs(rect.left() + rect.width() - box.right()) <= 1
                 && std::abs(rect.top() + rect.height() - box.bottom()) <= 1,
             qPrintable(QStringLiteral("rect %1 %2 %3 %4, mutool %5 %6 %7 %8")
                            .arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())
                            .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The cell's centre in mutool's image space (the unit square, the first row
            // at v = 0), then on the page, then in the picture as the document shows it
            // over its rectangle.
            const QPointF page = t.map(QPointF((col + 0.5) / 3, (row + 0.5) / 2));
            const int x = int((page.x() - rect.x()) / rect.width() * image.width());
            const int y = int((page.y() - rect.y()) / rect.height() * image.height());
            QVERIFY(image.rect().contains(x, y));
            const QRgb p = image.pixel(x, y);
            const QRgb expected = colours[row * 3 + col];
            QVERIFY2(std::abs(qRed(p) - qRed(expected)) < 8 && std::abs(qGreen(p) - qGreen(expected)) < 8
                         && std::abs(qBlue(p) - qBlue(expected)) < 8 && qAlpha(p) > 247,
                     qPrintable(QStringLiteral("cell %1,%2").arg(col).arg(row)));
        }
    }
}

void tst_ImportImages::placementRectangle_data()
{
    QTest::addColumn<QByteArray>("ctm");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("mirrored");
    // The mapped unit square, as it is: a picture saved at its rectangle comes back the
    // same size.
    QTest::newRow("100 x 50 at 20 30") << QByteArray("100 0 0 50 20 30") << QRect(20, 720, 100, 50) << false;
    QTest::newRow("mirrored: the same rectangle") << QByteArray("100 0 0 -50 20 80") << QRect(20, 720, 100, 50)
                                                  << true;
    // Edges round half up each: x 0.5 to 11, top 789.75, bottom 799.75.
    QTest::newRow("fractions") << QByteArray("10.5 0 0 10 0.5 0.25") << QRect(1, 790, 10, 10) << false;
    QTest::newRow("a square under a unit still covers one") << QByteArray("0.2 0 0 0.2 5 5") << QRect(5, 795, 1, 1)
                                                             << false;
}

void tst_ImportImages::placementRectangle()
{
    QFETCH(QByteArray, ctm);
    QFETCH(QRect, rect);
    QFETCH(bool, mirrored);
    Import import(imageFile(ctm, "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "abcd"));
    QCOMPARE(import.builder.images.size(), 1);
    QCOMPARE(import.builder.images[0].rect, rect);
    // Mirrored by d < 0: the first row shows at the bottom.
    QCOMPARE(qRed(import.builder.images[0].image.pixel(0, 0)), mirrored ? int('c') : int('a'));
}

void tst_ImportImages::refusals_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    const QByteArray gray = "/ColorSpace /DeviceGray /BitsPerComponent 8 ";
    QTest::newRow("a form") << QByteArray("/Subtype /Form /BBox [0 0 1 1]") << QByteArray("0 0 m")
                            << "ignoring XObject with subtype Form";
    QTest::newRow("PostScript") << QByteArray("/Subtype /PS") << QByteArray("x") << "ignoring XObject with subtype PS";
    QTest::newRow("another subtype") << QByteArray("/Subtype /Sound") << QByteArray("x")
                                     << "unknown XObject with subtype : Sound";
    QTest::newRow("width 0") << "/Width 0 /Height 2 " + gray << QByteArray("ab") << "QPDFImage::Read image width == 0";
    QTest::newRow("no height") << "/Width 2 " + gray << QByteArray("ab") << "QPDFImage::Read image height == 0";
    QTest::newRow("depth 0") << QByteArray("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 0")
                             << QByteArray("ab") << "QPDFImage::Read image bpc == 0";
    QTest::newRow("depth 17") << QByteArray("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 17")
                              << QByteArray("ab") << "QPDFImage::Read image bpc > 16 ";
    QTest::newRow("width 65537") << "/Width 65537 /Height 1 " + gray << QByteArray("ab")
                                 << "QPDFImage::Read image is too wide";
    QTest::newRow("height 65537") << "/Width 1 /Height 65537 " + gray << QByteArray("ab")
                                  << "QPDFImage::Read image is too high";
    QTest::newRow("depth 3") << QByteArray("/Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 3")
                             << QByteArray("ab") << "QPDFImage::Read image bpc 3 not supported";
    QTest::newRow("a colour space that cannot be read")
        << QByteArray("/Width 2 /Height 1 /ColorSpace /Pattern /BitsPerComponent 8") << QByteArray("ab")
        << "QPDFImage::Read image colour space not supported";
    QTest::newRow("RGB data short of a row") << QByteArray("/Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8")
                                             << QByteArray(23, 'x') << "QPDFImage::pdf_run_Do ERROR load Image_data != w*h*3 ";
    QTest::newRow("1-bit data short of a row") << QByteArray("/Width 20 /Height 2 /ColorSpace /DeviceGray "
                                                             "/BitsPerComponent 1")
                                               << QByteArray(5, 'x') << "QPDFImage::pdf_run_Do ERROR load Image_data != w*h/7 ";
    QTest::newRow("Indexed data short") << QByteArray("/Width 4 /Height 2 /ColorSpace [/Indexed /DeviceGray 1 <00ff>] "
                                                      "/BitsPerComponent 8")
                                        << QByteArray(7, '\1') << "QPDFImage::pdf_run_Do ERROR load Image_data != w*h ";
    QTest::newRow("a soft mask short of its data")
        << QByteArray("/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8 /SMask 41 0 R")
        << QByteArray("abcd") << "QPDFImage::pdf_run_Do ERROR load Image_mask_data != w*h ";
}

void tst_ImportImages::refusals()
{
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    PdfErrorRecorder errors;
    QByteArray dict = entries.contains("/Subtype") ? "/Type /XObject " + entries
                                                   : "/Type /XObject /Subtype /Image " + entries;
    const QByteArray pdf = GraphicsFixtures::onePage(
        "q 10 0 0 10 0 0 cm /Im Do Q", "<< /XObject << /Im 40 0 R >> >>",
        { stream(40, dict, data), stream(41, "/Width 2 /Height 2 /ColorSpace /DeviceGray /BitsPerComponent 8", "abc") });
    Import import(pdf);
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.images.size(), 0);
    QVERIFY2(errors.contains(message), qPrintable(errors.messages().join(" | ")));
}

void tst_ImportImages::hugeImagesAreRefusedBeforeAllocation()
{
    PdfErrorRecorder errors;
    // A header asking for 16 GiB of pixels over a few bytes is refused by its data.
    Import huge(imageFile("10 0 0 10 0 0", "/Width 65536 /Height 65536 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
                                           "/Filter /FlateDecode",
                          PdfFixtureBuilder::deflate(QByteArray(1000, '\0'))));
    QCOMPARE(huge.builder.images.size(), 0);
    QVERIFY(errors.contains("QPDFImage::pdf_run_Do ERROR load Image_data != w*h*3 "));

    // Data that holds every sample but whose picture would pass the decode cap.
    PdfLimits::SetMaxDecodedBytesForTesting(1 << 20);
    errors.clear();
    Import capped(imageFile("10 0 0 10 0 0", "/Width 600 /Height 600 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                            QByteArray(600 * 600 * 3, '\x7f')));
    // The same pixels one bit deep stay far below it.
    Import mono(imageFile("10 0 0 10 0 0", "/Width 2400 /Height 2400 /ColorSpace /DeviceGray /BitsPerComponent 1",
                          QByteArray(300 * 2400, '\x55')));
    PdfLimits::SetMaxDecodedBytesForTesting(0);
    QCOMPARE(capped.builder.images.size(), 0);
    QVERIFY(errors.contains("QPDFImage::pdf_run_Do image of 600 x 600 too large"));
    QCOMPARE(mono.builder.images.size(), 1);
    QCOMPARE(mono.builder.images[0].image.format(), QImage::Format_Mono);

    // A picture sheared across millions of units is drawn anew no longer than an image
    // may be, and its rectangle stays inside the page coordinates' bounds.
    Import sheared(imageFile("3000000 20 -1 0.01 0 0", "/Width 4 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
                             samples(4, 2, 3, 8)));
    QCOMPARE(sheared.builder.images.size(), 1);
    const auto& call = sheared.builder.images[0];
    QVERIFY(call.image.width() <= 65536 && call.image.height() <= 65536);
    QVERIFY(call.rect.right() <= 10000000 && call.rect.left() >= -10000000);
}

void tst_ImportImages::turnedDrawsShareOneBudget_data()
{
    QTest::addColumn<QByteArray>("ctm");
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("limited");
    // A small picture shown large is drawn anew at twice the page resolution: each draw
    // takes some 75,000 pixels where the picture has 256.
    QTest::newRow("turned by 30, shown large") << QByteArray("86.6 50 -50 86.6 300 300") << 16 << true;
    QTest::newRow("sheared, shown large") << QByteArray("100 0 60 100 200 200") << 16 << true;
    // A picture shown at about its own resolution loses nothing once the budget is spent.
    QTest::newRow("turned by 30 at its own resolution") << QByteArray("17.32 10 -10 17.32 300 300") << 64 << false;
}

void tst_ImportImages::turnedDrawsShareOneBudget()
{
    QFETCH(QByteArray, ctm);
    QFETCH(int, side);
    QFETCH(bool, limited);
    const int draws = 60;
    const QByteArray entries = QStringLiteral("/Width %1 /Height %1 /ColorSpace /DeviceRGB /BitsPerComponent 8")
                                   .arg(side).toLatin1();
    const QByteArray data = samples(side, side, 3, 8);
    QByteArray content;
    for (int i = 0; i < draws; ++i)
        content += " q " + ctm + " cm /Im Do Q";
    // The budget is the decoded-size cap in ARGB: 262,144 pixels under this one.
    const qint64 budgetPixels = (1 << 20) / 4;
    PdfLimits::SetMaxDecodedBytesForTesting(1 << 20);
    PdfErrorRecorder errors;
    Import single(imageFile(ctm, entries, data));
    Import many(GraphicsFixtures::onePage(content, "<< /XObject << /Im 40 0 R >> >>",
                                          { stream(40, "/Type /XObject /Subtype /Image " + entries, data) }));
    PdfLimits::SetMaxDecodedBytesForTesting(0);

    QCOMPARE(single.builder.images.size(), 1);
    QCOMPARE(many.builder.images.size(), draws);
    const QImage first = single.builder.images[0].image;
    QCOMPARE(many.builder.images[0].image, first);
    qint64 pixels = 0;
    for (const auto& call : many.builder.images) {
        QCOMPARE(call.rect, single.builder.images[0].rect);
        pixels += qint64(call.image.width()) * call.image.height();
    }
    if (limited)
        QVERIFY2(pixels <= 2 * budgetPixels, qPrintable(QString::number(pixels)));
    const QString spent = "QPDFImage::Transform turned images used up their pixels: the rest keep their own resolution";
    QCOMPARE(errors.messages().count(spent), limited ? 1 : 0);
    const QImage last = many.builder.images.last().image;
    if (!limited) {
        QCOMPARE(last, first);
        return;
    }
    // The draws past the budget are still turned: transparent in the box's corner, the
    // picture in its middle.
    QVERIFY(last.width() < first.width());
    QCOMPARE(qAlpha(last.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(last.pixel(last.width() / 2, last.height() / 2)), 255);
}

void tst_ImportImages::damagedData_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("imported");
    const QByteArray rgb = "/Width 16 /Height 8 /ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    const QByteArray pixels = samples(16, 8, 3, 8);
    QByteArray badCheck = PdfFixtureBuilder::deflate(pixels);
    badCheck[badCheck.size() - 1] = char(badCheck[badCheck.size() - 1] ^ 0x5a);
    QTest::newRow("a wrong check value after every sample") << rgb + "/Filter /FlateDecode" << badCheck << true;
    QTest::newRow("Flate cut off halfway") << rgb + "/Filter /FlateDecode"
                                           << PdfFixtureBuilder::deflate(pixels).left(40) << false;
    // JBIG2 is not decoded: its bytes, enough of them as they are, are no samples.
    QTest::newRow("a filter the reader cannot run") << rgb + "/Filter /JBIG2Decode"
                                                     << QByteArray(1, char(127)) + pixels << false;
    QTest::newRow("a second filter after one that stopped")
        << rgb + "/Filter [/JBIG2Decode /FlateDecode]" << PdfFixtureBuilder::deflate(pixels) << false;
    QTest::newRow("RunLength cut off halfway") << rgb + "/Filter /RunLengthDecode"
                                               << PdfFixtureBuilder::runLength(pixels).left(200) << false;
    QTest::newRow("a soft mask still encoded")
        << rgb + "/SMask 41 0 R" << pixels << false;
    QByteArray jpeg = fixture("decoders/dct-rgb.jpg");
    QTest::newRow("a JPEG cut short, completed by the decoder")
        << QByteArray("/Width 21 /Height 13 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode")
        << jpeg.left(jpeg.size() - 60) << true;
}

void tst_ImportImages::damagedData()
{
    QFETCH(QByteArray, entries);
    QFETCH(QByteArray, data);
    QFETCH(bool, imported);
    Import import(imageFile("10 0 0 10 0 0", entries, data,
                            { stream(41, "/Width 16 /Height 8 /ColorSpace /DeviceGray /BitsPerComponent 8 "
                                         "/Filter /JBIG2Decode",
                                     QByteArray(200, '\x40')) }));
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.images.size(), imported ? 1 : 0);
}

QTEST_MAIN(tst_ImportImages)
#include "tst_ImportImages.moc"
