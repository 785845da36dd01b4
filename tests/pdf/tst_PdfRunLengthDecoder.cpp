/*
 * Feeds hand-built run-length data to PdfRunLengthDecoder::DecodeStream and checks the output, the
 * complete flag and the recorded messages together. Well-formed input must decode completely and
 * silently. Input that stops inside a run, or output that reaches the size cap, must keep what was
 * decoded, clear the complete flag and leave one message, without counting as refused. The cap is
 * shared by the whole process, so cleanup sets it back after stopsAtCap has lowered it.
 */
#include "PdfRunLengthDecoder.h"

#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfLimits.h"

#include <QtTest>

class tst_PdfRunLengthDecoder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every row, even a failed one, so a lowered cap cannot reach the
    // next test.
    void cleanup() { PdfLimits::SetMaxDecodedBytesForTesting(0); }
    void decode_data();
    void decode();
    void cutOffRunKeepsPrefix_data();
    void cutOffRunKeepsPrefix();
    void stopsAtCap();
};

void tst_PdfRunLengthDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    // A length byte below 128 copies that many bytes plus one, so 02 takes "abc". Above 128 the
    // next byte is repeated 257 minus length times: fe is 254, giving three 'z'. 80 ends the data.
    QTest::newRow("literal and repeat") << QByteArray::fromHex("02616263fe7a80") << QByteArray("abczzz");
    // Both limits: 7f copies 127 + 1 = 128 bytes, and 81 repeats 'R' 257 - 129 = 128 times.
    QTest::newRow("longest runs") << QByteArray::fromHex("7f") + QByteArray(128, 'L') + QByteArray::fromHex("8152")
                                  << QByteArray(128, 'L') + QByteArray(128, 'R');
    QTest::newRow("one-byte literal, two-byte repeat")
        << QByteArray::fromHex("0041ff4280") << QByteArray("ABB");
    QTest::newRow("bytes after the end ignored") << QByteArray::fromHex("0041800042") << QByteArray("A");
    // Data that ends between two runs still counts as complete; only an end inside a run is
    // reported.
    QTest::newRow("no end byte") << QByteArray::fromHex("014142") << QByteArray("AB");
    QTest::newRow("only the end byte") << QByteArray::fromHex("80") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QByteArray mixed;
    for (int i = 0; i < 3000; ++i)
        mixed += char(i % 7 == 0 ? 0 : (i / 40) % 3 == 0 ? 'q' : i * 31);
    QTest::newRow("the fixtures' encoder") << PdfFixtureBuilder::runLength(mixed) << mixed;
}

void tst_PdfRunLengthDecoder::decode()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    const PdfDecodeResult result = PdfRunLengthDecoder::DecodeStream(input);
    QVERIFY(!result.IsRefused());
    QVERIFY(result.complete);
    QCOMPARE(result.output->Pos(), qint64(0));
    QCOMPARE(result.output->Data(), out);
    QCOMPARE(input.Data(), in);
    QVERIFY(recorder.messages().isEmpty());
}

void tst_PdfRunLengthDecoder::cutOffRunKeepsPrefix_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("prefix");
    // 04 promises five bytes but one follows, and that one is kept after the three 'z'.
    QTest::newRow("literal cut short") << QByteArray::fromHex("fe7a0441") << QByteArray("zzzA");
    QTest::newRow("repeat without its byte") << QByteArray::fromHex("0041fe") << QByteArray("A");
    QTest::newRow("literal without its bytes") << QByteArray::fromHex("05") << QByteArray();
}

void tst_PdfRunLengthDecoder::cutOffRunKeepsPrefix()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, prefix);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    const PdfDecodeResult result = PdfRunLengthDecoder::DecodeStream(input);
    QVERIFY(!result.IsRefused());
    QVERIFY(!result.complete);
    QCOMPARE(result.output->Data(), prefix);
    QCOMPARE(recorder.messages(), QStringList { "PdfRunLengthDecoder::Decode: Run cut off by the end of the data." });
}

void tst_PdfRunLengthDecoder::stopsAtCap()
{
    // 64 times its size at most, but still bounded: the cap falls inside a run.
    const qint64 cap = 1000;
    PdfLimits::SetMaxDecodedBytesForTesting(cap);
    PdfErrorRecorder recorder;
    // With runs of 128, seven give 896 bytes and the eighth would reach 1024, so it must be cut
    // after 104.
    PdfDataSource input(PdfFixtureBuilder::runLength(QByteArray(5000, 'x')));
    const PdfDecodeResult result = PdfRunLengthDecoder::DecodeStream(input);
    QVERIFY(!result.IsRefused());
    QVERIFY(!result.complete);
    QCOMPARE(result.output->Data(), QByteArray(int(cap), 'x'));
    QCOMPARE(recorder.messages(), QStringList { "PdfRunLengthDecoder::Decode: Decoded size limit reached." });
}

QTEST_APPLESS_MAIN(tst_PdfRunLengthDecoder)
#include "tst_PdfRunLengthDecoder.moc"
