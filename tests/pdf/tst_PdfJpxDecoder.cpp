/*
 * Decodes small JPEG 2000 fixtures and compares the 8-bit interleaved result with reference
 * images, then feeds the decoder input it has to refuse. Lossless files must match exactly, and
 * the subsampled colour file within one step per sample. The refusal tests expect an empty output,
 * and most of them also check the recorded message. Some tests change the process-wide decoded
 * size cap, which cleanup puts back between tests.
 */
#include "PdfJpxDecoder.h"

#include "DecodeBytes.h"
#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"
#include "PdfLimits.h"
#include "PnmImage.h"
#include "TestData.h"

#include <QFile>
#include <QtTest>

#include <memory>

namespace {

QString fixturePath(const QString& name)
{
    return TestData::path("decoders/" + name);
}

QByteArray readFixture(const QString& name)
{
    return TestData::read("decoders/" + name);
}

// The source samples of a PNM taken to 8 bits by rounding v * 255 / max.
QByteArray scaledToEightBits(const PnmImage& image)
{
    QByteArray out;
    const int count = image.width * image.height * image.components;
    for (int i = 0; i < count; ++i) {
        // Adding half the maximum before dividing rounds to nearest. With a maximum of 65535, a
        // sample of 1000 gives (255000 + 32767) / 65535 = 4, where plain division would give 3.
        const qint64 v = image.sample(i);
        out.append(char((v * 255 + image.maxValue / 2) / image.maxValue));
    }
    return out;
}

} // namespace

class tst_PdfJpxDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function, also when a failed check returned early, so a lowered cap
    // does not reach the next test.
    void cleanup() { PdfLimits::SetMaxDecodedBytesForTesting(0); }
    void losslessEqualsSource_data();
    void losslessEqualsSource();
    void subsampledSyccBecomesRgb();
    void refuses_data();
    void refuses();
    void refusesBeyondCap();
    void refusesHugeHeader();
    void truncatedDoesNotCrash();
};

void tst_PdfJpxDecoder::losslessEqualsSource_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("components");
    // The bit depth of the source, which the decoder reports beside its output; the samples column
    // holds 8-bit values whatever this says.
    QTest::addColumn<int>("precision");
    QTest::addColumn<QByteArray>("samples");
    const PnmImage gray8 = PnmImage::load(fixturePath("gray8.pgm"));
    const PnmImage rgb8 = PnmImage::load(fixturePath("rgb8.ppm"));
    const PnmImage rgbOfRgba = PnmImage::load(fixturePath("rgba-colour.ppm"));
    const PnmImage gray16 = PnmImage::load(fixturePath("gray16.pgm"));
    const PnmImage gray4 = PnmImage::load(fixturePath("gray4.pgm"));
    QByteArray unsigned8 = readFixture("signed8.raw");
    // Flipping the top bit moves the signed range to 0..255: -1 is 0xFF and becomes 0x7F, or 127,
    // and -128 is 0x80 and becomes 0.
    for (char& c : unsigned8)
        c = char(c ^ 0x80);   // two's complement + 128
    QTest::newRow("grey 8-bit codestream")
        << "jpx-gray8.j2k" << 21 << 13 << 1 << 8 << gray8.samples;
    QTest::newRow("rgb 8-bit jp2, interleaved")
        << "jpx-rgb8.jp2" << 21 << 13 << 3 << 8 << rgb8.samples;
    // The reference holds the colour samples alone, so a decoder that kept alpha would fail on the
    // component count and on the length.
    QTest::newRow("rgb with alpha, alpha dropped")
        << "jpx-rgba.jp2" << 18 << 10 << 3 << 8 << rgbOfRgba.samples;
    QTest::newRow("grey 16-bit scaled to 8")
        << "jpx-gray16.jp2" << 19 << 11 << 1 << 16 << scaledToEightBits(gray16);
    QTest::newRow("grey 4-bit scaled to 8")
        << "jpx-gray4.jp2" << 19 << 11 << 1 << 4 << scaledToEightBits(gray4);
    QTest::newRow("signed 8-bit offset")
        << "jpx-signed8.j2k" << 19 << 11 << 1 << 8 << unsigned8;
}

void tst_PdfJpxDecoder::losslessEqualsSource()
{
    QFETCH(QString, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, components);
    QFETCH(int, precision);
    QFETCH(QByteArray, samples);
    // Checks the reference against the row before the decoder is judged: 21 x 13 x 3 has to be 819
    // bytes.
    QCOMPARE(samples.size(), width * height * components);
    PdfDecodeResult d = decodeBytes<PdfJpxDecoder>(readFixture(file));
    QVERIFY(d.complete);
    QCOMPARE(d.image.width, width);
    QCOMPARE(d.image.height, height);
    QCOMPARE(d.image.components, components);
    QCOMPARE(d.image.bitsPerComponent, 8);
    QCOMPARE(d.image.sourcePrecision, precision);
    // The output has to be handed over rewound, so that a consumer reads it from the first byte.
    QCOMPARE(d.output->Pos(), qint64(0));
    QCOMPARE(d.output->Data(), samples);
}

void tst_PdfJpxDecoder::subsampledSyccBecomesRgb()
{
    // 4:2:0 sYCC; opj_decompress's own upsampling and conversion is the reference, within
    // rounding (it truncates, we round).
    const PnmImage reference = PnmImage::load(fixturePath("jpx-sycc420.ppm"));
    QVERIFY(reference.isValid());
    QCOMPARE(reference.components, 3);
    PdfDecodeResult d = decodeBytes<PdfJpxDecoder>(readFixture("jpx-sycc420.jp2"));
    QVERIFY(d.complete);
    QCOMPARE(d.image.width, reference.width);
    QCOMPARE(d.image.height, reference.height);
    QCOMPARE(d.image.components, 3);
    const QByteArray out = d.output->Data();
    // Equal sizes are needed before the loop, which uses the same index for both images.
    QCOMPARE(out.size(), reference.samples.size());
    int worst = 0;
    // The cast to uchar matters where char is signed: a sample of 200 would otherwise read as -56
    // and count as a huge difference.
    for (int i = 0; i < out.size(); ++i)
        worst = qMax(worst, qAbs(int(uchar(out[i])) - reference.sample(i)));
    QVERIFY2(worst <= 1, qPrintable(QString("largest difference %1").arg(worst)));
}

void tst_PdfJpxDecoder::refuses_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JPEG 2000") << QByteArray("\xFF\xD8\xFF\xE0 a JPEG");
    // This row and the next begin like a real codestream and a real jp2 file but stop before any
    // image.
    QTest::newRow("codestream marker only") << QByteArray("\xFF\x4F\xFF\x51", 4);
    // The explicit length is needed because the data starts with zero bytes, at which a plain
    // literal would end.
    QTest::newRow("jp2 signature only")
        << QByteArray("\x00\x00\x00\x0C\x6A\x50\x20\x20\x0D\x0A\x87\x0A", 12);
}

void tst_PdfJpxDecoder::refuses()
{
    QFETCH(QByteArray, data);
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfJpxDecoder>(data);
    // A refusal still hands back an output object; it is empty rather than null.
    QVERIFY(d.output);
    QVERIFY(!d.complete);
    QCOMPARE(d.output->Length(), qint64(0));
    QVERIFY(recorder.contains("error: cannot load image data"));
}

void tst_PdfJpxDecoder::refusesBeyondCap()
{
    // The library decodes into 32-bit ints per sample: that, four times the output, is
    // what has to fit under the cap, and it is checked from the header.
    const qint64 libraryBytes = 21 * 13 * 3 * 4;
    // The library needs 21 x 13 x 3 x 4 = 3276 bytes, so a cap of 3275 refuses the image although
    // its output would take only 819.
    PdfLimits::SetMaxDecodedBytesForTesting(libraryBytes - 1);
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfJpxDecoder>(readFixture("jpx-rgb8.jp2"));
    QVERIFY(!d.complete);
    QCOMPARE(d.output->Length(), qint64(0));
    QCOMPARE(recorder.messages(),
             QStringList { "PdfJpxDecoder::Decode: Image larger than the decoded size limit." });
    PdfLimits::SetMaxDecodedBytesForTesting(libraryBytes);
    // The limit is inclusive: a cap of exactly 3276 lets the same file through.
    QVERIFY(decodeBytes<PdfJpxDecoder>(readFixture("jpx-rgb8.jp2")).complete);
    PdfLimits::SetMaxDecodedBytesForTesting(0);
}

void tst_PdfJpxDecoder::refusesHugeHeader()
{
    // A codestream header may ask for up to 2^32 - 1 by 2^32 - 1 samples, whose count does
    // not fit 64 signed bits: it must still be refused, from the header.
    QByteArray j2k = readFixture("jpx-gray8.j2k");
    // The offsets below count from the start of a bare codestream with the SIZ segment first, so
    // the fixture has to begin that way.
    QVERIFY(j2k.startsWith("\xFF\x4F\xFF\x51"));
    // The tile size is raised with the image size, so the header does not ask for a vast number of
    // small tiles. Both sides become 4294967280, and their product is close to 2^64, beyond the
    // signed 64-bit range.
    for (int offset : { 8, 12, 24, 28 })   // Xsiz, Ysiz, XTsiz, YTsiz of the SIZ segment
        j2k.replace(offset, 4, QByteArray("\xFF\xFF\xFF\xF0", 4));
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfJpxDecoder>(j2k);
    QVERIFY(!d.complete);
    QCOMPARE(d.output->Length(), qint64(0));
    QCOMPARE(recorder.messages(),
             QStringList { "PdfJpxDecoder::Decode: Image larger than the decoded size limit." });
}

void tst_PdfJpxDecoder::truncatedDoesNotCrash()
{
    const QByteArray jp2 = readFixture("jpx-rgb8.jp2");
    // The cuts run from the first bytes of the file to just short of its end, so both a broken
    // header and broken image data are met.
    for (int length : { 20, 60, 120, jp2.size() / 2, jp2.size() - 10 }) {
        PdfDecodeResult d = decodeBytes<PdfJpxDecoder>(jp2.left(length));
        // Either the library made an image of the full size or nothing came out.
        QVERIFY(d.output);
        // A result marked complete has to have all 819 bytes, even if the library filled in what
        // was cut off.
        if (d.complete)
            QCOMPARE(d.output->Length(), qint64(21 * 13 * 3));
        else
            QCOMPARE(d.output->Length(), qint64(0));
    }
}

QTEST_APPLESS_MAIN(tst_PdfJpxDecoder)
#include "tst_PdfJpxDecoder.moc"
