#include "PdfDctDecoder.h"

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

// Rewrites the height and width of the frame header (SOF0 or SOF2).
QByteArray withFrameSize(QByteArray jpeg, int width, int height)
{
    int sof = jpeg.indexOf("\xFF\xC0");
    if (sof < 0)
        sof = jpeg.indexOf("\xFF\xC2");
    if (sof < 0)
        return QByteArray();
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

} // namespace

class tst_PdfDctDecoder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PdfLimits::SetMaxDecodedBytesForTesting(0); }
    void equalsDjpeg_data();
    void equalsDjpeg();
    void reportsAdobeCmyk();
    void truncatedGivesFullSize_data();
    void truncatedGivesFullSize();
    void refusesHugeHeader_data();
    void refusesHugeHeader();
    void fatalErrorAfterHeader();
    void refusesTooManyScans();
    void libraryMemoryBounded_data();
    void libraryMemoryBounded();
    void unreadableHeader_data();
    void unreadableHeader();
};

void tst_PdfDctDecoder::equalsDjpeg_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("grey baseline") << "dct-gray";
    QTest::newRow("rgb baseline, subsampled chroma") << "dct-rgb";
    QTest::newRow("rgb progressive") << "dct-rgb-progressive";
}

void tst_PdfDctDecoder::equalsDjpeg()
{
    QFETCH(QString, name);
    const PnmImage reference = PnmImage::load(fixturePath(name + ".pnm"));
    QVERIFY(reference.isValid());
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(readFixture(name + ".jpg"));
    QVERIFY(d.complete);
    QCOMPARE(d.image.width, reference.width);
    QCOMPARE(d.image.height, reference.height);
    QCOMPARE(d.image.components, reference.components);
    QVERIFY(!d.image.adobeMarker);
    QVERIFY(!d.image.prematureEnd);
    QCOMPARE(d.output->Pos(), qint64(0));
    QCOMPARE(d.output->Data(), reference.samples);
    QVERIFY(recorder.messages().isEmpty());
}

void tst_PdfDctDecoder::reportsAdobeCmyk()
{
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(readFixture("dct-cmyk-adobe.jpg"));
    QVERIFY(d.complete);
    QVERIFY(d.image.adobeMarker);
    QCOMPARE(d.image.components, 4);
    QCOMPARE(d.output->Length(), qint64(21 * 13 * 4));
}

void tst_PdfDctDecoder::truncatedGivesFullSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("baseline") << "dct-rgb";
    QTest::newRow("progressive") << "dct-rgb-progressive";
}

void tst_PdfDctDecoder::truncatedGivesFullSize()
{
    QFETCH(QString, name);
    const QByteArray jpeg = readFixture(name + ".jpg");
    const int scan = jpeg.indexOf("\xFF\xDA");
    QVERIFY(scan > 0);
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(jpeg.left(scan + (jpeg.size() - scan) / 2));
    QVERIFY(d.complete);
    QVERIFY(d.image.prematureEnd);
    QCOMPARE(d.output->Length(), qint64(21 * 13 * 3));
    QVERIFY(recorder.contains("Premature end of JPEG file"));
}

void tst_PdfDctDecoder::refusesHugeHeader_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("components");
    QTest::newRow("grey") << "dct-gray" << 1;
    QTest::newRow("rgb progressive") << "dct-rgb-progressive" << 3;
}

void tst_PdfDctDecoder::refusesHugeHeader()
{
    QFETCH(QString, name);
    QFETCH(int, components);
    // 65,500 x 65,500 is the largest size libjpeg accepts: over 4 GB of samples from a few
    // hundred bytes. It must be refused from the header, before any allocation.
    const QByteArray jpeg = withFrameSize(readFixture(name + ".jpg"), 65500, 65500);
    QVERIFY(!jpeg.isEmpty());
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(jpeg);
    QVERIFY(!d.complete);
    QCOMPARE(d.image.width, 65500);
    QCOMPARE(d.image.height, 65500);
    QCOMPARE(d.image.components, components);
    QCOMPARE(d.output->Length(), qint64(0));
    QCOMPARE(recorder.messages(),
             QStringList { "PdfDctDecoder::Decode: Image larger than the decoded size limit." });
}

void tst_PdfDctDecoder::fatalErrorAfterHeader()
{
    // A progressive image is read whole when decompression starts; a later scan naming a
    // component the frame does not have is a fatal library error there, after the header
    // was accepted. It must come back to us as a failure, not end the process.
    QByteArray jpeg = readFixture("dct-rgb-progressive.jpg");
    const int second = jpeg.indexOf("\xFF\xDA", jpeg.indexOf("\xFF\xDA") + 2);
    QVERIFY(second > 0);
    jpeg[second + 5] = char(0x7F);
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(jpeg);
    QVERIFY(!d.complete);
    QCOMPARE(d.image.width, 21);
    QCOMPARE(d.output->Length(), qint64(0));
    QVERIFY(!recorder.messages().isEmpty());
    QVERIFY(!recorder.contains("ERROR jpeg_read_header "));
}

void tst_PdfDctDecoder::refusesTooManyScans()
{
    // Its last scan repeated: every copy costs a pass over the whole image for a few
    // bytes of data, so a small file could keep the decoder busy for minutes.
    const QByteArray jpeg = readFixture("dct-rgb-progressive.jpg");
    const int lastScan = jpeg.lastIndexOf("\xFF\xDA");
    QVERIFY(lastScan > 0 && jpeg.endsWith("\xFF\xD9"));
    const QByteArray scan = jpeg.mid(lastScan, jpeg.size() - 2 - lastScan);
    const QByteArray repeated = jpeg.left(jpeg.size() - 2) + scan.repeated(PdfLimits::MaxJpegScans) + "\xFF\xD9";
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(repeated);
    QVERIFY(!d.complete);
    QCOMPARE(d.image.width, 21);
    QVERIFY2(recorder.contains("PdfDctDecoder::Decode: Too many scans."), qPrintable(recorder.messages().join('\n')));
}

void tst_PdfDctDecoder::libraryMemoryBounded_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("complete");
    // 1000 x 1000 grey under a 1 MiB cap: the output fits; a progressive decoding keeps
    // all coefficients, twice the output, which the library may not take.
    QTest::newRow("baseline") << "dct-gray-1000.jpg" << true;
    QTest::newRow("progressive") << "dct-gray-1000-progressive.jpg" << false;
}

void tst_PdfDctDecoder::libraryMemoryBounded()
{
    QFETCH(QString, file);
    QFETCH(bool, complete);
    PdfLimits::SetMaxDecodedBytesForTesting(1 << 20);
    const QByteArray jpeg = readFixture(file);
    QVERIFY(!jpeg.isEmpty());
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(jpeg);
    QCOMPARE(d.complete, complete);
    QCOMPARE(d.image.width, 1000);
    QCOMPARE(d.output->Length(), complete ? qint64(1000 * 1000) : qint64(0));
    QCOMPARE(recorder.messages().isEmpty(), complete);
}

void tst_PdfDctDecoder::unreadableHeader_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a JPEG") << QByteArray("%PDF-1.4 not an image");
    QTest::newRow("SOI only") << QByteArray("\xFF\xD8", 2);
}

void tst_PdfDctDecoder::unreadableHeader()
{
    QFETCH(QByteArray, data);
    PdfErrorRecorder recorder;
    PdfDecodeResult d = decodeBytes<PdfDctDecoder>(data);
    QVERIFY(d.output);
    QVERIFY(!d.complete);
    QCOMPARE(d.output->Length(), qint64(0));
    QVERIFY(recorder.contains("ERROR jpeg_read_header "));
}

QTEST_APPLESS_MAIN(tst_PdfDctDecoder)
#include "tst_PdfDctDecoder.moc"
