/*
 * Tests PDF password protection on two levels: the encryption handler alone, against fixed values
 * and the project's own decryptor and ciphers, and complete files from QPdfStream, which qpdf,
 * pikepdf and other tools have to open. writeFile() draws the same document each time, with or
 * without protection, so a plain and an encrypted copy can be compared. readBack() and
 * qpdfEncryption() then ask the external tools what they see, and the test slots compare the
 * answers. On the bare handler GenerateEncryptionKey() runs before keys, values or encrypted bytes
 * are requested; on the writer the encryption is set before begin().
 */
#include "PdfEncrypt.h"

#include "PdfAesCipher.h"
#include "PdfDecryptor.h"
#include "PdfDictionary.h"
#include "PdfMd5.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfRc4.h"
#include "PdfString.h"
#include "PdfValidator.h"
#include "QPdfStream.h"

#include <QBrush>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainterPath>
#include <QPen>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstring>

namespace {

// The length is explicit because the bytes include NUL, where a constructor taking just a C string
// would stop. CR, LF, parentheses and a backslash are in there too, which a literal PDF string
// would have to escape; objectsMatchPlainFile() expects the ID in hexadecimal.
const QByteArray fixedId("\x00\x9A\x10\xFF\x42\x00\x7E\x81\x0D\x0A\x28\x29\x5C\xC0\x01\xEE", 16);

// A constant time, in UTC so that the machine's time zone has no influence. With the real clock,
// two files written a second apart would differ in their creation date.
QDateTime fixedClock()
{
    return QDateTime(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC);
}

// Passes the size along, because O and U are binary and may contain NUL bytes.
PdfString* stringOf(const QByteArray& bytes)
{
    return new PdfString(bytes.constData(), bytes.size());
}

// The encryption dictionary a file written with the handler carries, and the /CF that
// revision 4 needs beside it.
void describe(const PdfEncrypt& handler, PdfDictionary& encrypt, PdfDictionary& cryptFilters)
{
    // Read back from the handler and not from the test row, since the handler may have replaced
    // the revision it was asked for.
    const int revision = handler.revision();
    encrypt.AddKey("Filter", new PdfName("Standard"));
    encrypt.AddKey("R", new PdfNumber(revision));
    // Revision 2 goes with V 1, revision 3 with V 2 and revision 4 with V 4.
    encrypt.AddKey("V", new PdfNumber(revision == 2 ? 1 : revision == 3 ? 2 : 4));
    // The handler counts its key in bytes, the dictionary in bits: 5 bytes become 40, 16 become
    // 128.
    encrypt.AddKey("Length", new PdfNumber(8 * handler.keyLength()));
    encrypt.AddKey("O", stringOf(handler.ownerValue()));
    encrypt.AddKey("U", stringOf(handler.userValue()));
    encrypt.AddKey("P", new PdfNumber(handler.permissionValue()));
    // Crypt filters exist from V 4 on. Streams and strings both name StdCF, whose method AESV2 is
    // AES with a 128-bit key; for the older revisions cryptFilters stays empty.
    if (revision == 4) {
        auto* standard = new PdfDictionary;
        standard->AddKey("CFM", new PdfName("AESV2"));
        cryptFilters.AddKey("StdCF", standard);
        encrypt.AddKey("StmF", new PdfName("StdCF"));
        encrypt.AddKey("StrF", new PdfName("StdCF"));
    }
}

// An alphaEvery of 0 leaves every pixel opaque, and it is tested first so that the modulus never
// divides by zero. With 3, pixels whose x + y is a multiple of 3 get alpha 90, such as (0, 0), (1,
// 2) and (3, 0). Red and green need no modulus: they reach at most 23 * 10 = 230 and 15 * 15 =
// 225.
QImage pattern(QImage::Format format, int alphaEvery)
{
    QImage image(24, 16, format);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 10, y * 15, (x * y) % 256,
                                       alphaEvery && (x + y) % alphaEvery == 0 ? 90 : 255));
    return image;
}

// Two pages with every kind of string and stream the writer makes: information texts
// (with delimiters, CR LF and characters beyond Latin-1), the creation date, content,
// JPEG and Flate images, soft and 1-bit masks, a stencil and transparency states.
void drawDocument(QPdfStream& writer)
{
    writer.setTitle(QStringLiteral("Report (draft) \\ v2"));
    // The last character lies beyond U+FFFF, so in UTF-16 it takes a surrogate pair.
    writer.setAuthor(QString::fromUtf8("Ana Novák\r\n富士山 \xF0\x9F\x93\x84"));
    // A null text on purpose: objectsMatchPlainFile() looks for the /Subject entry that it still
    // produces.
    writer.setSubject(QString());
    writer.setKeywords(QStringLiteral("keys"));
    writer.setCreator(QStringLiteral("tst_PdfEncrypt"));
    writer.setProducer(QStringLiteral("Orvella"));
    writer.setClock(fixedClock);
    writer.setIdSource([] { return fixedId; });
    writer.begin();
    const QImage opaque = pattern(QImage::Format_RGB32, 0);
    const QImage soft = pattern(QImage::Format_ARGB32, 3);
    QImage stencil(16, 16, QImage::Format_Mono);
    // Without a colour table the pixels are bare 0 and 1, as a stencil needs; the paint comes from
    // the fill colour set before it is drawn.
    stencil.setColorTable({});
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            stencil.setPixel(x, y, (x + y) % 3 == 0);
    const float rect[4] = { 0, 0, 300, 200 };
    for (int page = 0; page < 2; ++page) {
        writer.newPage(rect, rect);
        // JPEG is on for the first page and off for the second, so the same images pass through
        // both settings.
        writer.setJpegEnabled(page == 0);
        writer.drawImage(QRectF(10, 10, 48, 32), opaque, QRectF(0, 0, 24, 16));
        writer.drawImage(QRectF(70, 10, 48, 32), soft, QRectF(0, 0, 24, 16));
        writer.setFillColor(QColor(200, 0, 90));
        writer.drawImage(QRectF(130, 10, 32, 32), stencil, QRectF(0, 0, 16, 16));
        QPainterPath path;
        path.addEllipse(QRectF(20, 80, 120, 60));
        writer.drawPath(QBrush(QColor(0, 90, 200, 128)), QPen(QColor(0, 0, 0, 200), 2), path);
    }
    writer.writeOutlines();
}

// What writeFile() hands to the writer. The default permission word 0x3C denies nothing and is
// written as P = -4; permissionFlags_data() shows how other words translate.
struct Protection
{
    QString user;
    QString owner;
    int permissions = 0x3C;
};

// A null protection gives the plain file. The result is that of close(), and the errors are
// fetched after it so that they include those raised while finishing the file.
bool writeFile(const QString& path, const Protection* protection, QStringList* errors = nullptr)
{
    QPdfStream writer(path);
    if (protection) {
        writer.setPermissions(protection->permissions);
        writer.setEncryption(protection->user, protection->owner);
    }
    drawDocument(writer);
    const bool written = writer.close();
    if (errors)
        *errors = writer.errors();
    return written;
}

// An error is logged but does not fail the test here, so callers have to compare the returned
// value with something an empty answer cannot satisfy.
QJsonValue readBack(const QString& path, const QString& snippet, const QString& password)
{
    QString error;
    const QJsonValue value = PdfValidator::pikepdf(path, snippet, &error, password);
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return value;
}

// Binary values travel as hexadecimal text, because JSON has no type for raw bytes. The names pdf
// and emit are not defined in the snippet; the validator's surroundings have to supply them.
const char encryptionValuesSnippet[] =
    "e = pdf.trailer.Encrypt\n"
    "emit({'O': bytes(e.O).hex(), 'U': bytes(e.U).hex(), 'P': int(e.P), 'R': int(e.R),\n"
    "      'V': int(e.V), 'Length': int(e.Length), 'ID': bytes(pdf.trailer.ID[0]).hex(),\n"
    "      'ID2': bytes(pdf.trailer.ID[1]).hex()})\n";

// Every object of the encrypted file (sys.argv[1]) against the same object of the plain
// file: dictionaries and arrays as qpdf spells them, streams by dictionary and raw
// (decrypted, still compressed) bytes.
const char compareObjectsSnippet[] =
    "plain = pikepdf.open(PLAIN)\n"
    "enc = pdf.trailer.Encrypt.objgen[0]\n"
    "def same(a, b):\n"
    "    if not isinstance(a, pikepdf.Object):\n"
    "        return type(a) == type(b) and a == b\n"
    "    if isinstance(a, pikepdf.Stream):\n"
    "        return isinstance(b, pikepdf.Stream) and a.stream_dict.unparse() == b.stream_dict.unparse() \\\n"
    "            and a.read_raw_bytes() == b.read_raw_bytes()\n"
    "    return a.unparse() == b.unparse()\n"
    "size = int(plain.trailer.Size)\n"
    "diffs = [n for n in range(1, size) if not same(plain.get_object((n, 0)), pdf.get_object((n, 0)))]\n"
    "refs = lambda t: {str(k): list(t[k].objgen) for k in t.keys() if k in ('/Info', '/Root')}\n"
    "emit({'objects': size - 1, 'diffs': diffs, 'encrypt': enc, 'size': int(pdf.trailer.Size),\n"
    "      'refsSame': refs(plain.trailer) == refs(pdf.trailer),\n"
    "      'keys': sorted(str(k) for k in pdf.trailer.keys()),\n"
    "      'plainKeys': sorted(str(k) for k in plain.trailer.keys())})\n";

// A timeout or a failed start is not reported separately. It shows as missing output, so callers
// should first look for a text that must be there.
QString qpdfEncryption(const QString& path, const QString& password)
{
    QProcess qpdf;
    qpdf.start("qpdf", { "--show-encryption", "--password=" + password, path });
    qpdf.waitForFinished(30000);
    return QString::fromLocal8Bit(qpdf.readAllStandardOutput());
}

// Collects the part before the colon: "modify forms: not allowed" yields "modify forms". The order
// of qpdf's output is kept, and expected lists must follow it because lists are compared element
// by element.
QStringList deniedOperations(const QString& showEncryption)
{
    QStringList denied;
    for (const QString& line : showEncryption.split('\n')) {
        if (line.endsWith(QLatin1String(": not allowed")))
            denied << line.left(line.indexOf(':'));
    }
    return denied;
}

// Returns an empty array when the file cannot be opened. A check that something is absent would
// pass on that, so the tests that use it also look for bytes that must be present.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Stops at the first NUL, so it suits plain text and not binary data.
QByteArray bytesOf(const char* text)
{
    return QByteArray(text);
}

}

// QtTest runs the private slots as tests and calls a slot ending in _data first to fill the rows
// for its namesake. The test slots do not depend on each other's files.
class tst_PdfEncrypt : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyLength_data();
    void keyLength();
    void sameObjectSameBytes();
    void aesStrings_data();
    void aesStrings();
    void aesNeverOverrunsBuffer();
    void valuesMatchQpdf_data();
    void valuesMatchQpdf();
    void opensWithEitherPassword_data();
    void opensWithEitherPassword();
    void objectsMatchPlainFile();
    void bothPasswordsEmpty();
    void permissionFlags_data();
    void permissionFlags();

private:
    // Deleted together with the test object, so files last for the whole run. Rows of one test
    // reuse the same file name and write over the previous row's file.
    QTemporaryDir m_dir;
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
};

// When this slot fails, QtTest skips the remaining tests, so a missing tool gives one clear
// message instead of a failure in each file test.
void tst_PdfEncrypt::initTestCase()
{
    QVERIFY2(PdfValidator::missingTools().isEmpty(),
             qPrintable("missing: " + PdfValidator::missingTools().join(' ')));
    QVERIFY(m_dir.isValid());
}

// Pairs what is asked for with what the handler should settle on. In revision 3 the size is cut to
// whole bytes and kept between 5 and 16: 103 bits give 103 / 8 = 12 bytes, 16 bits are raised to 5
// bytes and 256 are lowered to 16. Revisions 2 and 4 have a fixed size whatever is asked.
void tst_PdfEncrypt::keyLength_data()
{
    QTest::addColumn<int>("revision");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("usedRevision");
    QTest::addColumn<int>("bytes");
    QTest::newRow("writer's choice") << 3 << 128 << 3 << 16;
    QTest::newRow("40 bits") << 3 << 40 << 3 << 5;
    QTest::newRow("below 40 bits") << 3 << 16 << 3 << 5;
    QTest::newRow("rounded down to bytes") << 3 << 103 << 3 << 12;
    QTest::newRow("above 128 bits") << 3 << 256 << 3 << 16;
    QTest::newRow("AES always 16 bytes") << 4 << 40 << 4 << 16;
    QTest::newRow("revision 2 keeps 5 bytes") << 2 << 128 << 2 << 5;
    QTest::newRow("unknown revision becomes 2") << 6 << 128 << 2 << 5;
}

void tst_PdfEncrypt::keyLength()
{
    QFETCH(int, revision);
    QFETCH(int, bits);
    QFETCH(int, usedRevision);
    QFETCH(int, bytes);
    PdfEncrypt handler(revision, bits);
    handler.GenerateEncryptionKey("user", "owner", -4, fixedId);
    QCOMPARE(handler.revision(), usedRevision);
    QCOMPARE(handler.keyLength(), bytes);
    QCOMPARE(handler.fileKey().size(), bytes);
    QCOMPARE(handler.ownerValue().size(), 32);
    QCOMPARE(handler.userValue().size(), 32);

    // The reader opens what this handler wrote with either password, to the same keys.
    PdfDictionary encrypt;
    PdfDictionary cryptFilters;
    describe(handler, encrypt, cryptFilters);
    // Each password gets a reader of its own, so the second attempt cannot profit from a key found
    // by the first.
    for (const QByteArray& password : { QByteArray("user"), QByteArray("owner") }) {
        PdfDecryptor reader(&encrypt, &cryptFilters, fixedId);
        QVERIFY2(reader.Authenticate(password), password.constData());
        QCOMPARE(reader.GetPassword(), password == "user" ? PdfDecryptor::PasswordUser : PdfDecryptor::PasswordOwner);
        QCOMPARE(reader.GetFileKey(), handler.fileKey());
        QByteArray text = "(sealed)";
        handler.EncryptBytes(12, 0, text);
        // Decryption happens in place and returns the length of the text. With AES that is shorter
        // than the input: 8 bytes were encrypted to 32, the vector and one padded block, and must
        // come back as 8.
        text.resize(reader.Decrypt(12, 0, text.data(), text.size(), PdfDecryptor::TargetString));
        QCOMPARE(text, QByteArray("(sealed)"));
    }
}

// The cached key schedule must not carry the cipher's state from one string to the next.
void tst_PdfEncrypt::sameObjectSameBytes()
{
    PdfEncrypt handler(3, 128);
    handler.GenerateEncryptionKey("user", "owner", -4, fixedId);
    const QByteArray plain = "BT /F1 12 Tf (Hello) Tj ET";
    QByteArray first = plain, second = plain, other = plain;
    handler.EncryptBytes(7, 0, first);
    handler.EncryptBytes(7, 0, second);
    // Another object number gives another object key, so the same text must come out differently.
    handler.EncryptBytes(8, 0, other);
    QCOMPARE(first.size(), plain.size());
    QVERIFY(first != plain);
    QCOMPARE(second, first);
    QVERIFY(other != first);
    // RC4 is its own inverse: applying the same key stream again restores the text. This also
    // shows that ObjectKey() returns the key EncryptBytes() really used.
    QCOMPARE(PdfRc4::Crypt(handler.ObjectKey(7, 0), first), plain);
}

void tst_PdfEncrypt::aesStrings_data()
{
    // Padding adds 1 to 16 bytes, so a text that already fills its blocks gains a whole one. 15
    // bytes become 16 + 16 = 32, while 16 bytes become 16 + 32 = 48.
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("size");   // vector and padded cipher text
    QTest::newRow("empty") << QByteArray() << 32;
    QTest::newRow("1 byte") << QByteArray("x") << 32;
    QTest::newRow("15 bytes") << QByteArray(15, 'a') << 32;
    QTest::newRow("one whole block") << QByteArray(16, 'b') << 48;
    QTest::newRow("17 bytes") << QByteArray(17, 'c') << 48;
}

// Revision 4: a vector from the source per string, the object key salted with "sAlT".
void tst_PdfEncrypt::aesStrings()
{
    QFETCH(QByteArray, plain);
    QFETCH(int, size);
    PdfEncrypt handler(4, 128);
    handler.GenerateEncryptionKey("user", "owner", -4, fixedId);
    int calls = 0;
    // The vectors are predictable: sixteen '0' on the first call, sixteen '1' on the second.
    // Capturing calls by reference also lets the test count that each string takes exactly one.
    handler.setIvSource([&] { return QByteArray(16, char(0x30 + calls++)); });

    // Object 261 is 0x105, written low byte first in three bytes as 05 01 00, followed by two
    // bytes of generation 0 and the salt. A number above 255 is used so that a wrong byte order
    // shows. The length 9 is needed because of the NUL bytes.
    const QByteArray material = handler.fileKey() + QByteArray("\x05\x01\x00\x00\x00sAlT", 9);
    const QByteArray key = PdfMd5::Digest(material);
    QCOMPARE(handler.ObjectKey(261, 0), key);

    QByteArray first = plain;
    QByteArray second = plain;
    handler.EncryptBytes(261, 0, first);
    handler.EncryptBytes(261, 0, second);
    QCOMPARE(calls, 2);
    QCOMPARE(first.size(), size);
    QCOMPARE(first.left(16), QByteArray(16, '0'));
    QCOMPARE(second.left(16), QByteArray(16, '1'));
    // Both strings share one key and differ in their vector, which is read from the front of the
    // data. The text ends up at the start of the buffer, hence left(length).
    for (QByteArray* encrypted : { &first, &second }) {
        const int length = PdfAesCipher::DecryptCbcInPlace(reinterpret_cast<const unsigned char*>(key.constData()),
                                                           16, reinterpret_cast<unsigned char*>(encrypted->data()),
                                                           encrypted->size());
        QCOMPARE(encrypted->left(length), plain);
    }
}

void tst_PdfEncrypt::aesNeverOverrunsBuffer()
{
    PdfEncrypt handler(4, 128);
    handler.GenerateEncryptionKey("user", "", -4, fixedId);
    // Larger than the 48 bytes the result needs, and filled with a known byte, so that a write
    // past the allowed capacity can be seen without leaving the array.
    unsigned char buffer[64];
    std::memset(buffer, 'p', sizeof buffer);
    // With room for 47 bytes the call must fail before it writes anything; the check below covers
    // the input bytes as well.
    QCOMPARE(handler.Encrypt(3, 0, buffer, 20, 47), -1);   // 20 bytes need 16 + 32
    QVERIFY(std::all_of(buffer, buffer + sizeof buffer, [](unsigned char c) { return c == 'p'; }));
    QCOMPARE(handler.Encrypt(3, 0, buffer, 20, 48), 48);
    QVERIFY(std::all_of(buffer + 48, buffer + sizeof buffer, [](unsigned char c) { return c == 'p'; }));

    // The default source gives each string a vector of its own.
    QByteArray first = "same", second = "same";
    handler.EncryptBytes(3, 0, first);
    handler.EncryptBytes(3, 0, second);
    QVERIFY(first.left(16) != second.left(16));
}

void tst_PdfEncrypt::valuesMatchQpdf_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    // Passwords are padded or cut to 32 bytes before use, so the rows go just below, onto and
    // beyond that limit. The differing last letter of the longest ones lies in the part that is
    // cut off.
    QTest::newRow("both passwords") << "U" << "O";
    QTest::newRow("empty user password") << "" << "owner secret";
    QTest::newRow("empty owner password") << "just user" << "";
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("café") << QString::fromUtf8("Straße");
    QTest::newRow("31 characters") << QString(31, 'u') << QString(31, 'o');
    QTest::newRow("32 characters") << QString(32, 'u') << QString(32, 'o');
    QTest::newRow("longer than 32") << QString(40, 'u') + "x" << QString(33, 'o') + "y";
}

// The same passwords give qpdf's O; with qpdf's document ID and P also its U.
void tst_PdfEncrypt::valuesMatchQpdf()
{
    QFETCH(QString, user);
    QFETCH(QString, owner);
    const QString plain = path("qpdf-plain.pdf");
    const QString theirs = path("qpdf-encrypted.pdf");
    QVERIFY(writeFile(plain, nullptr));
    QProcess qpdf;
    // 128 bits without AES makes qpdf write revision 3, the one compared below. Since that means
    // RC4, newer qpdf releases want --allow-weak-crypto for it.
    qpdf.start("qpdf", { "--allow-weak-crypto", "--encrypt", user, owner, "128", "--use-aes=n", "--",
                         plain, theirs });
    QVERIFY(qpdf.waitForFinished(30000));
    QVERIFY2(qpdf.exitCode() == 0, qpdf.readAllStandardError().constData());
    // With an empty owner password, the user password takes its place.
    const QJsonObject expected = readBack(theirs, encryptionValuesSnippet, owner.isEmpty() ? user : owner).toObject();
    QCOMPARE(expected.value("R").toInt(), 3);
    QCOMPARE(expected.value("P").toInt(), -4);

    const QString ours = path("ours-encrypted.pdf");
    QPdfStream writer(ours);
    writer.setPermissions(0x3C);
    writer.setEncryption(user, owner);
    // U is computed from the document ID among other things, so our file must borrow qpdf's. The
    // source refers to theirId, which therefore has to live until close().
    const QByteArray theirId = QByteArray::fromHex(expected.value("ID").toString().toLatin1());
    writer.setIdSource([&] { return theirId; });
    writer.begin();
    const float rect[4] = { 0, 0, 100, 100 };
    writer.newPage(rect, rect);
    QVERIFY(writer.close());
    const QJsonObject actual = readBack(ours, encryptionValuesSnippet, owner.isEmpty() ? user : owner).toObject();
    QCOMPARE(actual.value("O").toString(), expected.value("O").toString());
    // 32 hexadecimal digits are the first 16 bytes. In revision 3 the other 16 bytes of U are
    // arbitrary padding, which two writers may fill differently.
    QCOMPARE(actual.value("U").toString().left(32), expected.value("U").toString().left(32));
    QCOMPARE(actual.value("P").toInt(), -4);
    QCOMPARE(actual.value("ID").toString(), expected.value("ID").toString());
    QCOMPARE(actual.value("ID2").toString(), actual.value("ID").toString());
    QCOMPARE(actual.value("R").toInt(), 3);
    QCOMPARE(actual.value("V").toInt(), 2);
    QCOMPARE(actual.value("Length").toInt(), 128);
}

void tst_PdfEncrypt::opensWithEitherPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("owner");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("role");
    const int u = PdfValidator::UserPassword;
    const int o = PdfValidator::OwnerPassword;
    QTest::newRow("user password") << "reader" << "author" << "reader" << u;
    QTest::newRow("owner password") << "reader" << "author" << "author" << o;
    QTest::newRow("empty user password opens without one") << "" << "author" << "" << u;
    QTest::newRow("empty user password, owner password") << "" << "author" << "author" << o;
    // The role is owner here because the user password also serves as the owner password, and
    // tools then report full rights.
    QTest::newRow("empty owner password is the user password") << "reader" << "" << "reader" << o;
}

void tst_PdfEncrypt::opensWithEitherPassword()
{
    QFETCH(QString, user);
    QFETCH(QString, owner);
    QFETCH(QString, password);
    QFETCH(int, role);
    const QString file = path("protected.pdf");
    const Protection protection{ user, owner };
    QStringList errors;
    QVERIFY2(writeFile(file, &protection, &errors), qPrintable(errors.join('\n')));
    const QString problems = PdfValidator::check(file, password, PdfValidator::PasswordRole(role));
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
    // With an empty user password readers can open the file without being given one, so a refusal
    // is expected just when there is a password to get wrong. All four tools have to complain.
    if (!user.isEmpty()) {
        const QString refused = PdfValidator::check(file, QStringLiteral("wrong"));
        QVERIFY(refused.contains("qpdf") && refused.contains("pdftoppm") && refused.contains("mutool")
                && refused.contains("pikepdf"));
    }
    const QString shown = qpdfEncryption(file, password);
    const bool asOwner = role == PdfValidator::OwnerPassword || owner.isEmpty();
    QVERIFY2(shown.contains(asOwner ? "Supplied password is owner password" : "Supplied password is user password"),
             qPrintable(shown));
}

// Decrypted, the file is the plain file: same numbers, same objects, same stream bytes.
void tst_PdfEncrypt::objectsMatchPlainFile()
{
    const QString plain = path("match-plain.pdf");
    const QString encrypted = path("match-encrypted.pdf");
    QVERIFY(writeFile(plain, nullptr));
    const Protection protection{ "U", "O" };
    QVERIFY(writeFile(encrypted, &protection));
    QCOMPARE(PdfValidator::check(plain), QString());
    QCOMPARE(PdfValidator::check(encrypted, "U"), QString());

    // The replacement is case-sensitive, so it fills in the quoted path and leaves the Python
    // variable plain alone.
    const QString snippet = QString::fromLatin1(compareObjectsSnippet).replace("PLAIN", "'" + plain + "'");
    const QJsonObject result = readBack(encrypted, snippet, "U").toObject();
    // An answer that failed to arrive would count 0 objects and, with it, no differences; the
    // lower bound rules that out.
    QVERIFY(result.value("objects").toInt() > 25);
    QCOMPARE(result.value("diffs").toArray(), QJsonArray());
    QCOMPARE(result.value("encrypt").toInt(), result.value("objects").toInt() + 1);
    QCOMPARE(result.value("size").toInt(), result.value("objects").toInt() + 2);
    QVERIFY(result.value("refsSame").toBool());
    QCOMPARE(result.value("plainKeys").toArray(), (QJsonArray{ "/Info", "/Root", "/Size" }));
    QCOMPARE(result.value("keys").toArray(), (QJsonArray{ "/Encrypt", "/ID", "/Info", "/Root", "/Size" }));

    // Nothing of the information dictionary stays readable in the file itself.
    const QByteArray bytes = readFile(encrypted);
    for (const QByteArray& clear : { bytesOf("Report"), bytesOf("D:2025"), bytesOf("Orvella"), bytesOf("keys") })
        QVERIFY2(!bytes.contains(clear), clear.constData());
    // An empty text keeps its FE FF, so that it decrypts to what the plain file holds.
    QVERIFY(QRegularExpression("\n/Subject <[0-9A-F]{4}>\n").match(QString::fromLatin1(bytes)).hasMatch());
    // The ID itself stays unencrypted, as a reader needs it to compute the key. Both halves are
    // the same.
    QVERIFY(bytes.contains("/ID [ <009A10FF42007E810D0A28295CC001EE> <009A10FF42007E810D0A28295CC001EE> ]\n"));
}

// Protection without any password would lock nothing: the file is written in the clear.
void tst_PdfEncrypt::bothPasswordsEmpty()
{
    const QString file = path("no-passwords.pdf");
    // The word 0xF00 would deny everything, which shows that permissions alone do not cause
    // encryption.
    const Protection protection{ "", "", 0xF00 };
    QVERIFY(writeFile(file, &protection));
    QCOMPARE(PdfValidator::check(file), QString());
    const QByteArray bytes = readFile(file);
    QVERIFY(!bytes.contains("/Encrypt"));
    QVERIFY(!bytes.contains("/ID"));
    // The 14 bytes are "/Title (", the mark FE FF and the first two letters in UTF-16, high byte
    // first. The length is explicit because of the NULs.
    QVERIFY(bytes.contains(QByteArray("/Title (\xFE\xFF\0R\0e", 14)));
}

// The low and high bits of the word work in opposite ways: those in 0x3C allow when set, those in
// 0xF00 deny when set. P has a 1 for whatever is allowed, so 0x3C | 0x100 clears that bit in -4
// and gives -260, and 0xF00 clears all eight and gives -3904.
void tst_PdfEncrypt::permissionFlags_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("p");
    QTest::addColumn<QStringList>("denied");   // as qpdf --show-encryption names them
    const int all = 0x3C;
    const QString anything = QStringLiteral("modify anything");
    QTest::newRow("everything allowed") << all << -4 << QStringList();
    // Clearing 0x4 takes away both print qualities, whereas 0x800 further down takes away the high
    // one alone.
    QTest::newRow("print denied") << (all & ~0x4) << -8
        << QStringList{ "print low resolution", "print high resolution" };
    // qpdf lists "modify anything" as denied as soon as one kind of change is, so it accompanies
    // several rows.
    QTest::newRow("modify denied") << (all & ~0x8) << -12 << QStringList{ "modify other", anything };
    QTest::newRow("copy denied") << (all & ~0x10) << -20 << QStringList{ "extract for any purpose" };
    QTest::newRow("annotate denied") << (all & ~0x20) << -36 << QStringList{ "modify annotations", anything };
    QTest::newRow("fill in forms denied") << (all | 0x100) << -260 << QStringList{ "modify forms", anything };
    QTest::newRow("accessibility denied") << (all | 0x200) << -516 << QStringList{ "extract for accessibility" };
    QTest::newRow("assemble denied") << (all | 0x400) << -1028
        << QStringList{ "modify document assembly", anything };
    QTest::newRow("high-quality print denied") << (all | 0x800) << -2052 << QStringList{ "print high resolution" };
    QTest::newRow("everything denied") << 0xF00 << -3904
        << QStringList{ "extract for accessibility", "extract for any purpose", "print low resolution",
                        "print high resolution", "modify document assembly", "modify forms",
                        "modify annotations", "modify other", anything };
}

void tst_PdfEncrypt::permissionFlags()
{
    QFETCH(int, word);
    QFETCH(int, p);
    QFETCH(QStringList, denied);
    const QString file = path("permissions.pdf");
    const Protection protection{ "reader", "author", word };
    QVERIFY(writeFile(file, &protection));
    const QString shown = qpdfEncryption(file, "reader");
    // Comes before the list of denials: if qpdf printed nothing, that list would be empty and the
    // row that allows everything would pass.
    QVERIFY2(shown.contains(QStringLiteral("P = %1\n").arg(p)), qPrintable(shown));
    QCOMPARE(deniedOperations(shown), denied);
}

// Supplies main() with an application object. The moc output is included below because a Q_OBJECT
// class defined in a .cpp file has no header for it to belong to.
QTEST_MAIN(tst_PdfEncrypt)
#include "tst_PdfEncrypt.moc"
