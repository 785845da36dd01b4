/*
 * Checks PdfSha256 against published vectors and against Python's hashlib, through the one-call
 * Digest as well as through Update and Final. Digests are compared as lowercase hex text, the form
 * both toHex and hexdigest give.
 */
#include "PdfSha256.h"

#include "PdfToolRunner.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_PdfSha256 : public QObject
{
    Q_OBJECT

private slots:
    void fips180_data();
    void fips180();
    void millionAInPieces();
    void matchesPythonHashlib();
};

void tst_PdfSha256::fips180_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("digest");
    // FIPS 180-2, appendix B.1 and B.2; the empty message is the common extra vector.
    QTest::newRow("abc") << QByteArray("abc")
                         << QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // Padding needs a marker byte and eight length bytes, so a 64-byte block holds at most 55
    // message bytes; 56 force a second block.
    QTest::newRow("two blocks 56 bytes")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << QByteArray("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    QTest::newRow("empty") << QByteArray("")
                           << QByteArray("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

void tst_PdfSha256::fips180()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, digest);
    QCOMPARE(PdfSha256::Digest(message).toHex(), digest);
}

void tst_PdfSha256::millionAInPieces()
{
    // FIPS 180-2, appendix B.3, fed in pieces that never line up with the blocks.
    const QByteArray piece(997, 'a');
    PdfSha256 sha;
    int fed = 0;
    // 1003 whole pieces make 999,991 bytes, which leaves 9 for the last Update.
    for (; fed + piece.size() <= 1000000; fed += piece.size())
        sha.Update(piece);
    sha.Update(QByteArray(1000000 - fed, 'a'));
    unsigned char out[PdfSha256::DigestSize];
    sha.Final(out);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), PdfSha256::DigestSize).toHex(),
             QByteArray("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"));
}

void tst_PdfSha256::matchesPythonHashlib()
{
    // The fixed seed gives the same data on every run, so a failure can be repeated.
    QRandomGenerator random(1802);
    // 55 and 119 are the longest messages whose padding fits in one and two blocks; 56 and 64
    // spill into another.
    for (int size : { 55, 56, 64, 119, 1000, 100003 }) {
        QByteArray data(size, '\0');
        for (char& c : data)
            c = char(random.bounded(256));
        QByteArray expected;
        if (!PdfRunTool("python3", { "-c", "import hashlib,sys;print(hashlib.sha256(sys.stdin.buffer.read()).hexdigest())" },
                        data, &expected))
            QSKIP("python3 with hashlib is not available");
        // Python's print ends the digest with a newline, which has to go before comparing.
        QCOMPARE(PdfSha256::Digest(data).toHex(), expected.trimmed());
    }
}

QTEST_APPLESS_MAIN(tst_PdfSha256)
#include "tst_PdfSha256.moc"
