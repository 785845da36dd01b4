/*
 * Checks the AES cipher against published vectors, its own round trips and the openssl tool. A
 * function ending in _data fills a table, and the test of the same name runs once per row and
 * fetches the columns by name, so names and types must match in both. Tests that use a cipher
 * object call init first, then give lengths in bits to the block calls and in bytes to the padding
 * calls. DecryptCbcInPlace and EncryptCbc need no object and work on strings whose first 16 bytes
 * are the vector.
 */
#include "PdfAesCipher.h"

#include "PdfErrorRecorder.h"
#include "PdfToolRunner.h"

#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

const unsigned char* bytes(const QByteArray& b)
{
    return reinterpret_cast<const unsigned char*>(b.constData());
}

// data() detaches a shared array first, so writing through this pointer changes this array alone.
// sp800CbcVectors relies on that when it decrypts a copy of its cipher column.
unsigned char* bytes(QByteArray& b)
{
    return reinterpret_cast<unsigned char*>(b.data());
}

// SP 800-38A, appendix F: one plaintext, one vector, a key and a cipher text per size.
const QByteArray kSpPlain = QByteArray::fromHex(
    "6bc1bee22e409f96e93d7e117393172a" "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef" "f69f2445df4f9b17ad2b417be66c3710");
const QByteArray kSpIv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");

// init takes a key size selector, not a length, so the tests that run over several key sizes
// derive it here. errorResults pins 0 and 2 as accepted and 3 as BadKeySize.
int selector(const QByteArray& key)
{
    return PdfAesCipher::KeySizeFor(key.size());
}

// The upper bound of bounded is exclusive, so bytes run from 0 to 255. The generator advances with
// each byte, so under a fixed seed the order of the calls decides the values.
QByteArray randomBytes(QRandomGenerator& random, int n)
{
    QByteArray b(n, '\0');
    for (char& c : b)
        c = char(random.bounded(256));
    return b;
}

} // namespace

class tst_PdfAesCipher : public QObject
{
    Q_OBJECT

private slots:
    void fips197_data();
    void fips197();
    void sp800CbcVectors_data();
    void sp800CbcVectors();
    void sp800Cfb1();
    void padEncrypt_data();
    void padEncrypt();
    void errorResults();
    void decryptInPlace_data();
    void decryptInPlace();
    void decryptWithShortKey();
    void encryptCbcRoundTrip_data();
    void encryptCbcRoundTrip();
    void matchesOpenSsl();
};

// The cipher column holds hex text, while the key column holds raw bytes. The text must stay lower
// case, because fips197 compares it directly with toHex, which writes lower-case digits.
void tst_PdfAesCipher::fips197_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    // FIPS-197 appendix C: plaintext 00112233...ff under keys 000102... of each size.
    QTest::newRow("AES-128") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                             << QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("AES-192") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f1011121314151617")
                             << QByteArray("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("AES-256")
        << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << QByteArray("8ea2b7ca516745bfeafc49904b496089");
}

// The second half decrypts the expected cipher text, not the output of the first half, so each
// direction is held to the standard on its own. 128 counts bits: the 16 bytes of one block.
void tst_PdfAesCipher::fips197()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    PdfAesCipher aes;
    QCOMPARE(aes.init(PdfAesCipher::ModeEcb, PdfAesCipher::DirEncrypt, bytes(key), selector(key), nullptr), 0);
    QByteArray out(16, '\0');
    QCOMPARE(aes.blockEncrypt(bytes(plain), 128, bytes(out)), 128);
    QCOMPARE(out.toHex(), cipher);
    QCOMPARE(aes.init(PdfAesCipher::ModeEcb, PdfAesCipher::DirDecrypt, bytes(key), selector(key), nullptr), 0);
    QByteArray back(16, '\0');
    const QByteArray c = QByteArray::fromHex(cipher);
    QCOMPARE(aes.blockDecrypt(bytes(c), 128, bytes(back)), 128);
    QCOMPARE(back, plain);
}

void tst_PdfAesCipher::sp800CbcVectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("CBC-AES128") << QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c")
                                << QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d" "5086cb9b507219ee95db113a917678b2"
                                                       "73bed6b8e3c1743b7116e69e22229516" "3ff1caa1681fac09120eca307586e1a7");
    QTest::newRow("CBC-AES192") << QByteArray::fromHex("8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b")
                                << QByteArray::fromHex("4f021db243bc633d7178183a9fa071e8" "b4d9ada9ad7dedf4e5e738763f69145a"
                                                       "571b242012fb7ae07fa9baac3df102e0" "08b0e27988598881d920a9e64f5615cd");
    QTest::newRow("CBC-AES256") << QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4")
                                << QByteArray::fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6" "9cfc4e967edb808d679f777bc6702c7d"
                                                       "39f23369a9d9bacfa530e26304231461" "b2eb05e2c39be9fcda6c19078c6a9d1b");
}

void tst_PdfAesCipher::sp800CbcVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    PdfAesCipher aes;
    QByteArray out(64, '\0');
    QCOMPARE(aes.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirEncrypt, bytes(key), selector(key), bytes(kSpIv)), 0);
    QCOMPARE(aes.blockEncrypt(bytes(kSpPlain), 512, bytes(out)), 512);
    QCOMPARE(out.toHex(), cipher.toHex());
    // The stored vector is not changed: a second call gives the same cipher text.
    QCOMPARE(aes.blockEncrypt(bytes(kSpPlain), 512, bytes(out)), 512);
    QCOMPARE(out.toHex(), cipher.toHex());

    QCOMPARE(aes.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirDecrypt, bytes(key), selector(key), bytes(kSpIv)), 0);
    // Input and output are the same buffer. CBC decryption XORs each block with the cipher block
    // before it, which a plain forward loop has by then overwritten with plaintext, so this row
    // fails if that block is not saved first.
    QByteArray inPlace = cipher;
    QCOMPARE(aes.blockDecrypt(bytes(inPlace), 512, bytes(inPlace)), 512);
    QCOMPARE(inPlace.toHex(), kSpPlain.toHex());
}

// CFB1 ciphers one bit per step, so 16 bits, two bytes, is a valid length although it is no whole
// AES block.
void tst_PdfAesCipher::sp800Cfb1()
{
    // SP 800-38A F.3.1 / F.3.2: the first 16 bits of the plaintext.
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray plain = QByteArray::fromHex("6bc1");
    PdfAesCipher aes;
    QByteArray out(2, '\0');
    QCOMPARE(aes.init(PdfAesCipher::ModeCfb1, PdfAesCipher::DirEncrypt, bytes(key), PdfAesCipher::Key128, bytes(kSpIv)), 0);
    QCOMPARE(aes.blockEncrypt(bytes(plain), 16, bytes(out)), 16);
    QCOMPARE(out.toHex(), QByteArray("68b3"));
    QCOMPARE(aes.init(PdfAesCipher::ModeCfb1, PdfAesCipher::DirDecrypt, bytes(key), PdfAesCipher::Key128, bytes(kSpIv)), 0);
    QByteArray back(2, '\0');
    QCOMPARE(aes.blockDecrypt(bytes(out), 16, bytes(back)), 16);
    QCOMPARE(back, plain);
}

// Padding adds n bytes of value n, where n is 16 minus the length modulo 16. For 17 bytes one is
// left over, so n is 15; for 16 or 64 bytes n is 16 and a whole block is added. lastBlockPlain is
// the left-over bytes followed by that padding.
void tst_PdfAesCipher::padEncrypt_data()
{
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("lastBlockPlain");   // the padded block before chaining
    QTest::newRow("1 byte: fifteen 0x0f") << QByteArray("A")
                                         << QByteArray("A") + QByteArray(15, '\x0f');
    QTest::newRow("16 bytes: a block of 0x10") << kSpPlain.left(16) << QByteArray(16, '\x10');
    QTest::newRow("17 bytes") << kSpPlain.left(17) << kSpPlain.mid(16, 1) + QByteArray(15, '\x0f');
    QTest::newRow("64 bytes") << kSpPlain << QByteArray(16, '\x10');
}

// Builds the expected result without padEncrypt: the padded plaintext is put together by hand and
// sent through blockEncrypt, which sp800CbcVectors checks against the standard. For 17 bytes,
// whole is 16 and chained is 32 bytes, or 256 bits.
void tst_PdfAesCipher::padEncrypt()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, lastBlockPlain);
    const QByteArray key = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    PdfAesCipher aes;
    QCOMPARE(aes.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirEncrypt, bytes(key), PdfAesCipher::Key128, bytes(kSpIv)), 0);
    const int size = PdfAesCipher::PaddedSize(plain.size());
    QByteArray out(size, '\0');
    QCOMPARE(aes.padEncrypt(bytes(plain), plain.size(), bytes(out)), size);
    // The whole blocks are plain CBC: they equal the SP 800-38A cipher text.
    const int whole = plain.size() / 16 * 16;
    PdfAesCipher reference;
    reference.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirEncrypt, bytes(key), PdfAesCipher::Key128, bytes(kSpIv));
    QByteArray expected(whole + 16, '\0');
    QByteArray chained = plain.left(whole) + lastBlockPlain;
    QCOMPARE(reference.blockEncrypt(bytes(chained), 8 * chained.size(), bytes(expected)), 8 * chained.size());
    QCOMPARE(out.toHex(), expected.toHex());
    // And padDecrypt removes exactly that padding.
    QCOMPARE(aes.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirDecrypt, bytes(key), PdfAesCipher::Key128, bytes(kSpIv)), 0);
    QByteArray back(size, '\0');
    QCOMPARE(aes.padDecrypt(bytes(out), size, bytes(back)), plain.size());
    QCOMPARE(back.left(plain.size()), plain);
}

// The steps share one cipher and depend on their order, as each relies on the state left by the
// last init. The 32-byte key is long enough for each selector used and serves as input data as
// well. The casts give QCOMPARE the same type on both sides.
void tst_PdfAesCipher::errorResults()
{
    const QByteArray key(32, 'k');
    QByteArray buffer(64, '\0');
    PdfAesCipher aes;
    QCOMPARE(aes.padEncrypt(bytes(key), 16, bytes(buffer)), int(PdfAesCipher::NotInitialised));
    QCOMPARE(aes.init(3, 0, bytes(key), 0, nullptr), int(PdfAesCipher::BadMode));
    QCOMPARE(aes.init(1, 2, bytes(key), 0, nullptr), int(PdfAesCipher::BadDirection));
    QCOMPARE(aes.init(1, 0, nullptr, 0, nullptr), int(PdfAesCipher::NoKey));
    // A bad key size leaves the cipher invalid, even after an earlier good init.
    QCOMPARE(aes.init(1, 0, bytes(key), 0, nullptr), 0);
    QCOMPARE(aes.init(1, 0, bytes(key), 3, nullptr), int(PdfAesCipher::BadKeySize));
    QCOMPARE(aes.padEncrypt(bytes(key), 16, bytes(buffer)), int(PdfAesCipher::NotInitialised));

    // Direction 1 decrypts and 0 encrypts, as the WrongDirection results below show. On a
    // decrypting cipher the two encrypting calls answer differently: padEncrypt gives
    // NotInitialised and blockEncrypt gives WrongDirection.
    QCOMPARE(aes.init(1, 1, bytes(key), 2, nullptr), 0);
    QCOMPARE(aes.padEncrypt(bytes(key), 16, bytes(buffer)), int(PdfAesCipher::NotInitialised));
    QCOMPARE(aes.blockEncrypt(bytes(key), 128, bytes(buffer)), int(PdfAesCipher::WrongDirection));
    QCOMPARE(aes.padDecrypt(bytes(key), 17, bytes(buffer)), int(PdfAesCipher::CorruptedData));
    QCOMPARE(aes.init(1, 0, bytes(key), 2, nullptr), 0);
    QCOMPARE(aes.blockDecrypt(bytes(key), 128, bytes(buffer)), int(PdfAesCipher::WrongDirection));
    QCOMPARE(aes.padDecrypt(bytes(key), 16, bytes(buffer)), int(PdfAesCipher::WrongDirection));
    QCOMPARE(aes.padEncrypt(bytes(key), 0, bytes(buffer)), 0);
}

void tst_PdfAesCipher::decryptInPlace_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<bool>("message");
    const QByteArray k128 = QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const QByteArray k256 = QByteArray::fromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const QByteArray c128 = QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d" "5086cb9b507219ee95db113a917678b2"
                                                "73bed6b8e3c1743b7116e69e22229516" "3ff1caa1681fac09120eca307586e1a7");
    const QByteArray c256 = QByteArray::fromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd6" "9cfc4e967edb808d679f777bc6702c7d"
                                                "39f23369a9d9bacfa530e26304231461" "b2eb05e2c39be9fcda6c19078c6a9d1b");
    // The SP 800-38A plaintext happens to end in 0x10: a valid padding of one whole block.
    QTest::newRow("AES-128 valid padding") << k128 << kSpIv + c128 << kSpPlain.left(48) << false;
    QTest::newRow("AES-256 valid padding") << k256 << kSpIv + c256 << kSpPlain.left(48) << false;
    // Three blocks end in 0xef: a bad padding keeps the whole plaintext without the vector.
    QTest::newRow("bad padding kept") << k128 << kSpIv + c128.left(48) << kSpPlain.left(48) << true;
    QTest::newRow("vector only") << k128 << kSpIv << QByteArray() << true;
    // 31 bytes are the vector and 15 more, one short of a block. The next row has 33: the vector,
    // one block and a stray byte.
    QTest::newRow("one byte too short") << k128 << (kSpIv + c128).left(31) << QByteArray() << true;
    QTest::newRow("not whole blocks") << k128 << (kSpIv + c128).left(33) << QByteArray() << true;
    QTest::newRow("empty") << k128 << QByteArray() << QByteArray() << true;
}

void tst_PdfAesCipher::decryptWithShortKey()
{
    // An AESV2 object key made from a file key under 11 bytes is shorter than 16 bytes.
    PdfErrorRecorder recorder;
    // 48 bytes, the vector and two whole blocks, so the length is valid and only the key is wrong.
    // Its 15 bytes are what a 10-byte file key gives, since an object key is 5 bytes longer, up to
    // 16.
    QByteArray data = kSpIv + QByteArray(32, 'x');
    const QByteArray key(15, 'k');
    QCOMPARE(PdfAesCipher::DecryptCbcInPlace(bytes(key), key.size(), bytes(data), data.size()), 0);
    QCOMPARE(recorder.messages(), QStringList { "PdfAesCipher::DecryptCbcInPlace: a key of 15 bytes is no AES key." });
}

void tst_PdfAesCipher::decryptInPlace()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, plain);
    QFETCH(bool, message);
    PdfErrorRecorder recorder;
    // Exactly the data's bytes: the sanitizer build catches any read or write beyond them.
    char* buffer = new char[size_t(std::max(1, data.size()))];
    std::memcpy(buffer, data.constData(), size_t(data.size()));
    // The plaintext ends up at the front of the buffer, where the vector was, and n is its length.
    // In the valid rows 80 bytes go in, the vector and the padding take 16 each, and n is 48.
    const int n = PdfAesCipher::DecryptCbcInPlace(bytes(key), key.size(), reinterpret_cast<unsigned char*>(buffer),
                                                  data.size());
    QCOMPARE(QByteArray(buffer, n).toHex(), plain.toHex());
    delete[] buffer;
    QCOMPARE(recorder.contains("aes string out of range"), message);
}

void tst_PdfAesCipher::encryptCbcRoundTrip_data()
{
    QTest::addColumn<int>("keyLength");
    QTest::addColumn<int>("length");
    for (int keyLength : { 16, 24, 32 })
        for (int length : { 0, 1, 15, 16, 17, 100 })
            QTest::newRow(qPrintable(QString("key %1, %2 bytes").arg(keyLength).arg(length))) << keyLength << length;
}

void tst_PdfAesCipher::encryptCbcRoundTrip()
{
    QFETCH(int, keyLength);
    QFETCH(int, length);
    // The seed depends on the row alone, so a failing row repeats with the same bytes. Lengths
    // stay below 1000, so no two rows share a seed: 24 and 17 give 24017.
    QRandomGenerator random(uint(keyLength * 1000 + length));
    const QByteArray key = randomBytes(random, keyLength);
    const QByteArray iv = randomBytes(random, 16);
    const QByteArray plain = randomBytes(random, length);
    const QByteArray stored = PdfAesCipher::EncryptCbc(key, iv, plain);
    QCOMPARE(stored.size(), PdfAesCipher::EncryptedSize(length));
    QCOMPARE(stored.left(16), iv);
    PdfErrorRecorder recorder;
    QByteArray buffer = stored;
    const int n = PdfAesCipher::DecryptCbcInPlace(bytes(key), key.size(), bytes(buffer), buffer.size());
    QCOMPARE(buffer.left(n), plain);
    // Holds for length 0 too: a vector alone is reported as out of range in decryptInPlace_data,
    // so an empty plaintext must be stored with a padding block, 32 bytes in all.
    QVERIFY(recorder.messages().isEmpty());
}

void tst_PdfAesCipher::matchesOpenSsl()
{
    QRandomGenerator random(197);
    const QByteArray key = randomBytes(random, 16);
    const QByteArray iv = randomBytes(random, 16);
    // With -nopad openssl accepts whole blocks only, hence a multiple of 16: 4800 bytes.
    const QByteArray plain = randomBytes(random, 16 * 300);
    QByteArray expected;
    if (!PdfRunTool("openssl", { "enc", "-aes-128-cbc", "-nopad", "-K", QString::fromLatin1(key.toHex()),
                                 "-iv", QString::fromLatin1(iv.toHex()) },
                    plain, &expected))
        QSKIP("openssl is not available");
    PdfAesCipher aes;
    aes.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirEncrypt, bytes(key), PdfAesCipher::Key128, bytes(iv));
    QByteArray out(plain.size(), '\0');
    QCOMPARE(aes.blockEncrypt(bytes(plain), 8 * plain.size(), bytes(out)), 8 * plain.size());
    QCOMPARE(out.toHex(), expected.toHex());
    // With its default padding openssl writes what EncryptCbc writes after the vector.
    QByteArray padded;
    if (!PdfRunTool("openssl", { "enc", "-aes-128-cbc", "-K", QString::fromLatin1(key.toHex()),
                                 "-iv", QString::fromLatin1(iv.toHex()) },
                    plain.left(1000), &padded))
        QSKIP("openssl is not available");
    // openssl does not write out a vector given by -iv, so mid(16) drops it from the EncryptCbc
    // result. 1000 bytes are 62 blocks and 8 bytes, so 8 bytes of padding make 1008.
    QCOMPARE(PdfAesCipher::EncryptCbc(key, iv, plain.left(1000)).mid(16).toHex(), padded.toHex());
}

QTEST_APPLESS_MAIN(tst_PdfAesCipher)
#include "tst_PdfAesCipher.moc"
