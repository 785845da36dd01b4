/*
 * Feeds hex text to the decoder and checks two outcomes: a complete decoding without messages, and
 * a refusal with exactly one. A successful decoding must also leave the input data unchanged and
 * the output at position 0.
 */
#include "PdfAsciiHexDecoder.h"

#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"

#include <QtTest>

#include <memory>

class tst_PdfAsciiHexDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void refusesIllegalCharacter_data();
    void refusesIllegalCharacter();
};

void tst_PdfAsciiHexDecoder::decode_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    // A missing last digit counts as 0, so the lone 6 becomes 0x60.
    QTest::newRow("odd digit count") << QByteArray("61 62 6>") << QByteArray("\x61\x62\x60");
    QTest::newRow("no closing bracket") << QByteArray("616263") << QByteArray("abc");
    // The zero byte counts as whitespace, so the length of 19 is given to keep what follows it.
    // The escape takes exactly three octal digits, which leaves 4F as hex text.
    QTest::newRow("mixed case and all whitespace")
        << QByteArray("4a\t4B\n4c\r4D\f 4e\0004F>", 19) << QByteArray("JKLMNO");
    QTest::newRow("bytes after > ignored") << QByteArray("41>zz") << QByteArray("A");
    QTest::newRow("every byte value")
        << QByteArray("00017F80FEff") << QByteArray("\x00\x01\x7f\x80\xfe\xff", 6);
    QTest::newRow("empty") << QByteArray(">") << QByteArray();
}

void tst_PdfAsciiHexDecoder::decode()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    const PdfDecodeResult result = PdfAsciiHexDecoder::DecodeStream(input);
    QVERIFY(!result.IsRefused());
    QVERIFY(result.complete);
    QCOMPARE(result.output->Pos(), qint64(0));
    QCOMPARE(result.output->Data(), out);
    QCOMPARE(input.Data(), in);
    QVERIFY(recorder.messages().isEmpty());
}

void tst_PdfAsciiHexDecoder::refusesIllegalCharacter_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::newRow("G") << QByteArray("4G>");
    QTest::newRow("angle bracket open") << QByteArray("41<42>");
    // These bytes are negative where char is signed. They must be refused like G, not skipped as
    // whitespace, even though the 41 before them is valid.
    QTest::newRow("high byte") << QByteArray("41\xc3\xa9");
}

void tst_PdfAsciiHexDecoder::refusesIllegalCharacter()
{
    QFETCH(QByteArray, in);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    const PdfDecodeResult result = PdfAsciiHexDecoder::DecodeStream(input);
    QVERIFY(result.IsRefused());
    QVERIFY(!result.complete);
    QCOMPARE(recorder.messages(), QStringList { "PdfParser::ASCIIHexDecode: Illegal character." });
}

QTEST_APPLESS_MAIN(tst_PdfAsciiHexDecoder)
#include "tst_PdfAsciiHexDecoder.moc"
