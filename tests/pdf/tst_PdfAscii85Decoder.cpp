/*
 * Runs ASCII85 text through the decoder and tells three outcomes apart: a complete result without
 * messages, a refusal with one message, and output cut at the size limit, which is neither refused
 * nor complete. The recorder is created before decoding so that it sees the messages. A complete
 * result must also stand at position 0, ready to be read from the start.
 */
#include "PdfAscii85Decoder.h"

#include "PdfDataSource.h"
#include "PdfErrorRecorder.h"
#include "PdfLimits.h"

#include <QtTest>

#include <memory>

class tst_PdfAscii85Decoder : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls cleanup after each test row, even a failed one, so the cap set by
    // zeroRunStopsAtCap cannot stay in force for another test.
    void cleanup() { PdfLimits::SetMaxDecodedBytesForTesting(0); }
    void decode_data();
    void decode();
    void refuses_data();
    void refuses();
    void zeroRunStopsAtCap();
};

void tst_PdfAscii85Decoder::decode_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    // Each digit is the character code minus 33, here 24, 73, 80, 78 and 61. Read in base 85 they
    // make 1298230816, which is 0x4D616E20, the four bytes of the text.
    QTest::newRow("full group") << QByteArray("9jqo^~>") << QByteArray("Man ");
    QTest::newRow("z") << QByteArray("z~>") << QByteArray(4, '\0');
    // A tail of n digits gives n - 1 bytes, with the missing digits taken as u, the highest. Here
    // that makes the top byte 77, an M; filling with zeros would give 76, an L.
    QTest::newRow("two-digit tail") << QByteArray("9`~>") << QByteArray("M");
    QTest::newRow("three-digit tail") << QByteArray("9jn~>") << QByteArray("Ma");
    QTest::newRow("four-digit tail") << QByteArray("9jqo~>") << QByteArray("Man");
    QTest::newRow("tilde without >") << QByteArray("9jqo^~") << QByteArray("Man ");
    QTest::newRow("no end marker") << QByteArray("9jqo^") << QByteArray("Man ");
    QTest::newRow("whitespace inside a group") << QByteArray("9j\nq o\r\n^~>") << QByteArray("Man ");
    // The expected text contains zero bytes, so its length of 12 is given; without it the array
    // would end after the first four bytes.
    QTest::newRow("z between groups") << QByteArray("9jqo^z9jqo^~>")
                                      << QByteArray("Man \0\0\0\0Man ", 12);
    QTest::newRow("largest value") << QByteArray("s8W-!~>") << QByteArray("\xff\xff\xff\xff");
    // Beyond 2^32 the value wraps, as the filter defines no overflow.
    QTest::newRow("uuuuu wraps") << QByteArray("uuuuu~>") << QByteArray("\x08\x78\x0e\xc4");
    // The usual published sample: the opening of Hobbes' Leviathan.
    QTest::newRow("leviathan opening")
        << QByteArray("9jqo^BlbD-BleB1DJ+*+F(f,q/0JhKF<GL>Cj@.4Gp$d7F!,L7@<6@)/0JDEF<G%<+EV:2F!,O<"
                      "DJ+*.@<*K0@<6L(Df-\\0Ec5e;DffZ(EZee.Bl.9pF\"AGXBPCsi+DGm>@3BB/F*&OCAfu2/AKY"
                      "i(DIb:@FD,*)+C]U=@3BN#EcYf8ATD3s@q?d$AftVqCh[NqF<G:8+EV:.+Cf>-FD5W8ARlolDIa"
                      "l(DId<j@<?3r@:F%a+D58'ATD4$Bl@l3De:,-DJs`8ARoFb/0JMK@qB4^F!,R<AKZ&-DfTqBG%G"
                      ">uD.RTpAKYo'+CT/5+Cei#DII?(E,9)oF*2M7/c~>")
        << QByteArray("Man is distinguished, not only by his reason, but by this singular passion "
                      "from other animals, which is a lust of the mind, that by a perseverance of "
                      "delight in the continued and indefatigable generation of knowledge, exceeds "
                      "the short vehemence of any carnal pleasure.");
}

void tst_PdfAscii85Decoder::decode()
{
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    const PdfDecodeResult result = PdfAscii85Decoder::DecodeStream(input);
    QVERIFY(!result.IsRefused());
    QVERIFY(result.complete);
    QCOMPARE(result.output->Pos(), qint64(0));
    QCOMPARE(result.output->Data(), out);
    QVERIFY(recorder.messages().isEmpty());
}

void tst_PdfAscii85Decoder::refuses_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QString>("message");
    // One base-85 digit carries less than 7 bits, so a single left-over digit cannot stand for a
    // byte.
    QTest::newRow("one-digit tail") << QByteArray("9jqo^9~>")
                                    << "PdfParser::ASCII85Decode: Illegal length.";
    // z stands for a whole group of four zero bytes, so it is legal only between groups.
    QTest::newRow("z inside a group") << QByteArray("9jz~>")
                                      << "PdfParser::ASCII85Decode: Illegal character.";
    QTest::newRow("v") << QByteArray("9jqov~>") << "PdfParser::ASCII85Decode: Illegal character.";
    QTest::newRow("control byte") << QByteArray("9j\x01qo~>")
                                  << "PdfParser::ASCII85Decode: Illegal character.";
}

void tst_PdfAscii85Decoder::refuses()
{
    QFETCH(QByteArray, in);
    QFETCH(QString, message);
    PdfErrorRecorder recorder;
    PdfDataSource input(in);
    const PdfDecodeResult result = PdfAscii85Decoder::DecodeStream(input);
    QVERIFY(result.IsRefused());
    QVERIFY(!result.complete);
    QCOMPARE(recorder.messages(), QStringList { message });
}

// The input would decode to 40000 zero bytes; the cap is reached after 250 of the 10000 groups.
// The bytes decoded up to then are kept.
void tst_PdfAscii85Decoder::zeroRunStopsAtCap()
{
    PdfLimits::SetMaxDecodedBytesForTesting(1000);
    PdfErrorRecorder recorder;
    PdfDataSource input(QByteArray(10000, 'z'));
    const PdfDecodeResult result = PdfAscii85Decoder::DecodeStream(input);
    QVERIFY(!result.IsRefused());
    QVERIFY(!result.complete);
    QCOMPARE(result.output->Length(), qint64(1000));
    QCOMPARE(recorder.messages(),
             QStringList { "PdfParser::ASCII85Decode: Decoded size limit reached." });
}

QTEST_APPLESS_MAIN(tst_PdfAscii85Decoder)
#include "tst_PdfAscii85Decoder.moc"
