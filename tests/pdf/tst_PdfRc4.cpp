#include "PdfRc4.h"

#include "PdfToolRunner.h"

#include <QRandomGenerator>
#include <QtTest>

class tst_PdfRc4 : public QObject
{
    Q_OBJECT

private slots:
    void rfc6229_data();
    void rfc6229();
    void copyRestartsFromSchedule();
    void matchesOpenSsl();
};

void tst_PdfRc4::rfc6229_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stream");
    // RFC 6229: key stream bytes at the given offsets, 40-bit and 128-bit keys, which are
    // the two key lengths of the security handlers.
    const QByteArray key40 = QByteArray::fromHex("0102030405");
    const QByteArray key128 = QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10");
    QTest::newRow("40-bit at 0") << key40 << 0 << QByteArray("b2396305f03dc027ccc3524a0a1118a8");
    QTest::newRow("40-bit at 16") << key40 << 16 << QByteArray("6982944f18fc82d589c403a47a0d0919");
    QTest::newRow("40-bit at 240") << key40 << 240 << QByteArray("28cb1132c96ce286421dcaadb8b69eae");
    QTest::newRow("40-bit at 256") << key40 << 256 << QByteArray("1cfcf62b03eddb641d77dfcf7f8d8c93");
    QTest::newRow("128-bit at 0") << key128 << 0 << QByteArray("9ac7cc9a609d1ef7b2932899cde41b97");
    QTest::newRow("128-bit at 16") << key128 << 16 << QByteArray("5248c4959014126a6e8a84f11d1a9e1c");
    QTest::newRow("128-bit at 240") << key128 << 240 << QByteArray("065902e4b620f6cc36c8589f66432f2b");
    QTest::newRow("128-bit at 256") << key128 << 256 << QByteArray("d39d566bc6bce3010768151549f3873f");
}

void tst_PdfRc4::rfc6229()
{
    QFETCH(QByteArray, key);
    QFETCH(int, offset);
    QFETCH(QByteArray, stream);
    // Key stream = encryption of zeros; skip to the offset in two uneven calls so that the
    // indices are carried from call to call.
    PdfRc4 rc4(key);
    rc4.Process(QByteArray(offset / 3, '\0'));
    rc4.Process(QByteArray(offset - offset / 3, '\0'));
    QCOMPARE(rc4.Process(QByteArray(16, '\0')).toHex(), stream);
}

void tst_PdfRc4::copyRestartsFromSchedule()
{
    const QByteArray key = QByteArray::fromHex("0102030405");
    const PdfRc4 scheduled(key);
    PdfRc4 first = scheduled;
    const QByteArray a = first.Process(QByteArray("string one"));
    PdfRc4 second = scheduled;
    QCOMPARE(second.Process(QByteArray("string one")), a);
    // Encrypting in place and decrypting with a fresh copy gives the plaintext back.
    QByteArray buffer("in place");
    PdfRc4 third = scheduled;
    third.Process(reinterpret_cast<const unsigned char*>(buffer.constData()),
                  reinterpret_cast<unsigned char*>(buffer.data()), buffer.size());
    QCOMPARE(PdfRc4::Crypt(key, buffer), QByteArray("in place"));
}

void tst_PdfRc4::matchesOpenSsl()
{
    QRandomGenerator random(6229);
    QByteArray key(16, '\0'), data(5000, '\0');
    for (char& c : key)
        c = char(random.bounded(256));
    for (char& c : data)
        c = char(random.bounded(256));
    QByteArray expected;
    // OpenSSL 3 keeps RC4 in its legacy provider and takes 128-bit keys only.
    if (!PdfRunTool("openssl", { "enc", "-rc4", "-K", QString::fromLatin1(key.toHex()),
                                 "-provider", "legacy", "-provider", "default" },
                    data, &expected))
        QSKIP("openssl with RC4 is not available");
    QCOMPARE(PdfRc4::Crypt(key, data).toHex(), expected.toHex());
}

QTEST_APPLESS_MAIN(tst_PdfRc4)
#include "tst_PdfRc4.moc"
