/*
 * Checks the MD5 code against published digests, against itself with the message fed in pieces,
 * and against Python's hashlib on pseudo-random data. The sizes sit around the points where MD5
 * closes a 64-byte block or needs one more for the padding. The comparison with Python is skipped
 * where the tool cannot be run.
 */
#include "PdfMd5.h"

#include "PdfToolRunner.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_PdfMd5 : public QObject
{
    Q_OBJECT

private slots:
    void rfc1321_data();
    void rfc1321();
    void piecesEqualWhole_data();
    void piecesEqualWhole();
    void matchesPythonHashlib();
};

void tst_PdfMd5::rfc1321_data()
{
    QTest::addColumn<QByteArray>("message");
    // Digests are lower-case hex text, the form toHex gives.
    QTest::addColumn<QByteArray>("digest");
    // The test suite of RFC 1321, appendix A.5.
    QTest::newRow("empty") << QByteArray("") << QByteArray("d41d8cd98f00b204e9800998ecf8427e");
    QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
    QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
    QTest::newRow("message digest") << QByteArray("message digest")
                                    << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
    QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz")
                              << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
    QTest::newRow("alphanumerics 62 bytes")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
        << QByteArray("d174ab98d277d9f5a5611c2c9f419d9f");
    QTest::newRow("digits 80 bytes")
        << QByteArray("12345678901234567890123456789012345678901234567890123456789012345678901234567890")
        << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
}

void tst_PdfMd5::rfc1321()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    QCOMPARE(PdfMd5::Digest(message).toHex(), digest);
}

void tst_PdfMd5::piecesEqualWhole_data()
{
    QTest::addColumn<int>("piece");
    // Pieces that cross the 64-byte block and the 56-byte length boundary differently.
    QTest::newRow("1") << 1;
    // Nine pieces make 63 bytes, so the tenth puts one byte in the first block and six in the
    // second.
    QTest::newRow("7") << 7;
    QTest::newRow("55") << 55;
    QTest::newRow("63") << 63;
    // The first piece fills a block exactly and leaves nothing waiting for the next Update.
    QTest::newRow("64") << 64;
    QTest::newRow("65") << 65;
}

void tst_PdfMd5::piecesEqualWhole()
{
    QFETCH(int, piece);
    // The same 80 digits as in the last RFC row, hence the same digest below.
    const QByteArray digits("12345678901234567890123456789012345678901234567890123456789012345678901234567890");
    PdfMd5 md5;
    // mid returns what is left when fewer than piece bytes remain, so the last piece may be short:
    // with 55 the pieces are 55 and 25 bytes.
    for (int i = 0; i < digits.size(); i += piece)
        md5.Update(digits.mid(i, piece));
    unsigned char out[PdfMd5::DigestSize];
    md5.Final(out);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), PdfMd5::DigestSize).toHex(),
             QByteArray("57edf4a22be3c955ac49da2e2107b67a"));
    // Final resets, so the same object digests the next message from scratch.
    md5.Update("abc", 3);
    md5.Final(out);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), PdfMd5::DigestSize).toHex(),
             QByteArray("900150983cd24fb0d6963f7d28e17f72"));
}

void tst_PdfMd5::matchesPythonHashlib()
{
    // The fixed seed makes the data the same on each run.
    QRandomGenerator random(1321);
    // Padding takes at least 9 bytes, so 55 is the longest message that fits one block and 56
    // needs a second. 119 is 64 + 55 and just fits two.
    for (int size : { 55, 56, 64, 119, 1000, 100003 }) {
        QByteArray data(size, '\0');
        for (char& c : data)
            c = char(random.bounded(256));
        QByteArray expected;
        // The data goes to the script on standard input, so its zero bytes and its size cause no
        // trouble on a command line.
        if (!PdfRunTool("python3", { "-c", "import hashlib,sys;print(hashlib.md5(sys.stdin.buffer.read()).hexdigest())" },
                        data, &expected))
            QSKIP("python3 with hashlib is not available");
        // print ends its line with a newline, which trimmed takes off.
        QCOMPARE(PdfMd5::Digest(data).toHex(), expected.trimmed());
    }
}

QTEST_APPLESS_MAIN(tst_PdfMd5)
#include "tst_PdfMd5.moc"
