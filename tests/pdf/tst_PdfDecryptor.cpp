// Opening encrypted files: the fixtures under encrypted/ are made by qpdf and their
// expected keys, strings and decoded streams recorded from qpdf (make-fixtures.sh), so
// every comparison here is against an outside implementation. Synthetic files cover
// the dictionaries qpdf does not write (unsupported and damaged handlers); edited copies
// of qpdf's files cover the handler variants that still decrypt.

#include "PdfDecryptor.h"
#include "PdfDictionary.h"
#include "PdfErrorRecorder.h"
#include "PdfFixtureBuilder.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "TestData.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One fixture's record, gathered from several lines of expected.txt that carry the same file name.
// Streams are keyed by object number, so a repeated object would overwrite its hash, while strings
// form a list because one dictionary can hold several of them.
struct Expected
{
    int revision = 0;
    QString user;
    QString owner;
    QByteArray key;
    QMap<int, QByteArray> streams;                  // object -> SHA-256 (hex)
    QList<std::tuple<int, QString, QString>> strings;   // object, key, u:text or b:hex
};

// Parses tab-separated lines whose first field is the kind and whose second is the fixture's name.
// A file that cannot be opened gives an empty map, which initTestCase turns into a failure.
QMap<QString, Expected> loadExpected()
{
    QMap<QString, Expected> files;
    QFile file(TestData::path("encrypted/expected.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return files;
    while (!file.atEnd()) {
        // chopped(1) removes the newline, so the last line of expected.txt needs one too or it
        // loses its final character. Text mode has already reduced a CR LF pair to one character.
        const QStringList f = QString::fromUtf8(file.readLine()).chopped(1).split(QLatin1Char('\t'));
        // This test comes before the map is touched, so a blank or short line does not create an
        // entry for a file that does not exist.
        if (f.size() < 4)
            continue;
        // The entry is created at the first mention of the name, so the file, stream and string
        // lines of a fixture may come in any order.
        Expected& e = files[f[1]];
        if (f[0] == "file" && f.size() == 6) {
            e.revision = f[2].toInt();
            // A lone "-" stands for an empty password, here and for the owner below.
            e.user = f[3] == "-" ? QString() : f[3];
            e.owner = f[4] == "-" ? QString() : f[4];
            // The key is kept as raw bytes, but the stream hashes below stay hex text, because
            // streamHash returns hex as well.
            e.key = QByteArray::fromHex(f[5].toLatin1());
        } else if (f[0] == "stream") {
            e.streams.insert(f[2].toInt(), f[3].toLatin1());
        } else if (f[0] == "string" && f.size() == 5) {
            e.strings.append({ f[2].toInt(), f[3], f[4] });
        }
    }
    return files;
}

// Hashes the decoded content, after decryption and the stream's filters. An object that is no
// stream, or has no data, gives a text that cannot equal a hex digest, so it counts as a mismatch
// instead of crashing the test.
QByteArray streamHash(PdfParser& parser, int number)
{
    PdfObjectHolder object(parser.GetObject(number));
    if (object.kind() != PdfObject::KindStream || !object.as<PdfStream>()->Data())
        return "<no stream>";
    return QCryptographicHash::hash(object.as<PdfStream>()->Data()->Data(), QCryptographicHash::Sha256).toHex();
}

// The string as qpdf's JSON writes it: u: and UTF-8 for text, b: and hex for other bytes.
bool stringMatches(PdfParser& parser, int number, const QString& key, const QString& expected)
{
    PdfObjectHolder object(parser.GetObject(number));
    if (object.kind() != PdfObject::KindDictionary)
        return false;
    const PdfObject* value = object.as<PdfDictionary>()->GetKey(key);
    if (!value || value->Kind() != PdfObject::KindString)
        return false;
    // The kind was checked just above, so the cast matches the object's real type.
    const auto* string = static_cast<const PdfString*>(value);
    // Bytes that are not text are compared before any text decoding: "b:00ff" matches a string of
    // the two bytes 00 and ff. toHex writes lower case, so the expected hex has to be lower case
    // too.
    if (expected.startsWith("b:"))
        return string->Bytes().toHex() == expected.mid(2).toLatin1();
    return string->Text() == expected.mid(2);
}

// Returns a count where decryptsLikeQpdf stops at the first difference, because handlerVariants
// also expects files whose streams do not match. Each comparison adds 0 or 1.
int mismatchedStreams(PdfParser& parser, const Expected& e)
{
    int mismatches = 0;
    for (auto it = e.streams.begin(); it != e.streams.end(); ++it)
        mismatches += streamHash(parser, it.key()) != it.value();
    return mismatches;
}

// The count lets handlerVariants tell "no string matches" from "some do not", which a plain yes or
// no could not.
int mismatchedStrings(PdfParser& parser, const Expected& e)
{
    int mismatches = 0;
    for (const auto& [number, key, text] : e.strings)
        mismatches += !stringMatches(parser, number, key, text);
    return mismatches;
}

// Replaces the first match of pattern (backreferences allowed in the replacement) and
// pads with spaces to the matched length, so that no offset of the file moves.
QByteArray edited(QByteArray bytes, const QList<QPair<QString, QString>>& edits)
{
    // The edits run in order, each on the result of the one before, so a later pattern must match
    // the text as already edited. A failed edit returns a message instead of a PDF, which
    // handlerVariants recognises by the missing %PDF header.
    for (const auto& [pattern, replacement] : edits) {
        // Latin-1 turns each byte into exactly one character, so match positions are byte offsets
        // and binary stream data survives. UTF-8 would break both.
        const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
        const QRegularExpressionMatch match = QRegularExpression(pattern).match(text);
        if (!match.hasMatch())
            return QByteArray("pattern not found: ") + pattern.toLatin1();
        QString with = replacement;
        // Counts down so that \1 does not eat the start of \10 and above. Without capture groups
        // the last index is 0 and the loop does not run.
        for (int i = match.lastCapturedIndex(); i >= 1; --i)
            with.replace(QStringLiteral("\\%1").arg(i), match.captured(i));
        // A longer text would push the following objects away from the offsets stored in the
        // cross-reference data, and the parser would then fail for a reason that has nothing to do
        // with encryption.
        if (with.size() > match.capturedLength())
            return QByteArray("replacement too long: ") + replacement.toLatin1();
        // Replacing "/Length 40 " with nothing leaves 11 spaces, which PDF reads as plain white
        // space between two keys.
        with = with.leftJustified(match.capturedLength(), QLatin1Char(' '));
        bytes.replace(match.capturedStart(), match.capturedLength(), with.toLatin1());
    }
    return bytes;
}

// Trailer entries shared by the synthetic and the plain files. The first /ID string, 16 bytes
// here, is an input to the key of revisions 2 to 4, so an encrypted file needs it.
const QByteArray kRoot = "/Root 1 0 R /ID [<0123456789abcdef0123456789abcdef> <00>]";

// A one-page file whose trailer names the given encryption dictionary (object 4).
QByteArray synthetic(const QByteArray& encrypt)
{
    // The argument is written as object 4 without a check, so a row can also pass something that
    // is not a dictionary.
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
    b.object(4, encrypt);
    b.classicXRef(kRoot + " /Encrypt 4 0 R");
    return b.data();
}

// A PDF hex string of the given number of bytes, all 0x11: hexBytes(2) gives <1111>. The refused
// handlers are about lengths, so the content does not matter.
QByteArray hexBytes(int count)
{
    return "<" + QByteArray(count, '\x11').toHex() + ">";
}

}

using Edits = QList<QPair<QString, QString>>;
// QtTest needs the metatype to carry the edits through a data column. The alias is required
// because the comma inside QPair's template arguments would split the macro's argument, and both
// stand outside the unnamed namespace because the macro must be used at global scope.
Q_DECLARE_METATYPE(Edits)

class tst_PdfDecryptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensWithEachPassword_data();
    void opensWithEachPassword();
    void decryptsLikeQpdf_data();
    void decryptsLikeQpdf();
    void refusesWrongPassword_data();
    void refusesWrongPassword();
    void handlerVariants_data();
    void handlerVariants();
    void refusedHandlers_data();
    void refusedHandlers();
    void plainWithoutEncrypt_data();
    void plainWithoutEncrypt();

private:
    // Filled once by initTestCase, which QtTest runs before the data functions that loop over it.
    QMap<QString, Expected> m_expected;
};

// When this fails QtTest runs none of the other tests. Otherwise an absent expected.txt would
// leave the data functions below with few rows or none, and the run would look better than it is.
void tst_PdfDecryptor::initTestCase()
{
    m_expected = loadExpected();
    QVERIFY2(m_expected.size() >= 15, "encrypted/expected.txt is missing or short");
}

// Two rows a file, one for each password. The third column says which of the two the decryptor
// must report; it is an int so that the enum needs no metatype of its own.
void tst_PdfDecryptor::opensWithEachPassword_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("opened");
    for (auto it = m_expected.begin(); it != m_expected.end(); ++it) {
        QTest::newRow(qPrintable(it.key() + " user")) << it.key() << it->user << int(PdfDecryptor::PasswordUser);
        QTest::newRow(qPrintable(it.key() + " owner")) << it.key() << it->owner << int(PdfDecryptor::PasswordOwner);
    }
    // Revisions 2 to 4 hash only the first 32 bytes of a password.
    QTest::newRow("r4 password beyond 32 bytes")
        << "r4-long-password.pdf" << "0123456789abcdefghijklmnopqrstuv-ignored" << int(PdfDecryptor::PasswordUser);
}

// Both rows of a file are compared with the same recorded key, since the user and the owner
// password have to lead to one file key.
void tst_PdfDecryptor::opensWithEachPassword()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    QFETCH(int, opened);
    // The recorder has to exist before the parser, because the parser loads the file and reports
    // problems in its constructor. The other tests keep this order too.
    PdfErrorRecorder recorder;
    PdfParser parser(TestData::path("encrypted/" + file), password);
    QVERIFY2(parser.IsLoaded(), qPrintable(recorder.messages().join(" | ")));
    QVERIFY(parser.IsEncrypted());
    QVERIFY(!parser.IsUnsupported());
    QVERIFY(parser.GetDecryptor());
    QCOMPARE(int(parser.GetDecryptor()->GetPassword()), opened);
    QCOMPARE(parser.GetDecryptor()->GetRevision(), m_expected[file].revision);
    QCOMPARE(parser.GetDecryptor()->GetFileKey().toHex(), m_expected[file].key.toHex());
    QCOMPARE(parser.GetPageCount(), 1);
}

// The row holds a flag instead of the password; the test picks the password from the fixture's
// record.
void tst_PdfDecryptor::decryptsLikeQpdf_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("owner");
    for (const QString& file : m_expected.keys()) {
        QTest::newRow(qPrintable(file)) << file << false;
        QTest::newRow(qPrintable(file + " by owner")) << file << true;
    }
}

void tst_PdfDecryptor::decryptsLikeQpdf()
{
    QFETCH(QString, file);
    QFETCH(bool, owner);
    const Expected& e = m_expected[file];
    // Without recorded streams and strings the loops below would compare nothing and still pass.
    QVERIFY(!e.streams.isEmpty());
    QVERIFY(!e.strings.isEmpty());
    PdfErrorRecorder recorder;
    PdfParser parser(TestData::path("encrypted/" + file), owner ? e.owner : e.user);
    QVERIFY(parser.IsLoaded());
    for (auto it = e.streams.begin(); it != e.streams.end(); ++it)
        QCOMPARE(streamHash(parser, it.key()), it.value());
    for (const auto& [number, key, text] : e.strings)
        QVERIFY2(stringMatches(parser, number, key, text), qPrintable(QString("%1 /%2").arg(number).arg(key)));
    // Correct output is not enough: opening the file and reading these objects must not report
    // anything either.
    QCOMPARE(recorder.messages(), QStringList());
}

// The first rows try one wrong password on each recorded file, the later ones try near misses that
// a careless comparison might accept.
void tst_PdfDecryptor::refusesWrongPassword_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("password");
    for (const QString& file : m_expected.keys())
        QTest::newRow(qPrintable(file)) << file << "wrong";
    // The user password of one file does not open its twin with another ID or key.
    QTest::newRow("empty password, user set") << "r4-aes-128.pdf" << "";
    // Revision 5 does not cut passwords at 32 bytes or pad them, so one extra byte has to change
    // the result.
    QTest::newRow("r5 password with one byte more") << "r5-aes-256.pdf" << "userx";
    // Spelling a Latin-1 letter out in ASCII gives different bytes, and the key is made from the
    // bytes.
    QTest::newRow("latin-1 file, ASCII look-alike") << "r4-latin1-password.pdf" << "passwoerd";
}

void tst_PdfDecryptor::refusesWrongPassword()
{
    QFETCH(QString, file);
    QFETCH(QString, password);
    PdfErrorRecorder recorder;
    PdfParser parser(TestData::path("encrypted/" + file), password);
    QVERIFY(!parser.IsLoaded());
    // The file stays marked as encrypted although loading failed. Together with the next check
    // this lets a caller tell a wrong password, worth asking for again, from a handler it cannot
    // use.
    QVERIFY(parser.IsEncrypted());
    QVERIFY(!parser.IsUnsupported());
    // The whole list is compared, so a second message would fail the test as well.
    QCOMPARE(recorder.messages(), QStringList { "PdfParser::SetupDecryptor: Bad password." });
}

// Edited copies of qpdf's files: the handler reads differently, the keys stay the same.
void tst_PdfDecryptor::handlerVariants_data()
{
    // The two flags say whether strings and streams come out as recorded. False means the edit
    // sends them through another cipher or none, so the recorded values must not appear.
    QTest::addColumn<QString>("file");
    QTest::addColumn<Edits>("edits");
    QTest::addColumn<bool>("stringsDecrypted");
    QTest::addColumn<bool>("streamsDecrypted");

    // /V 2 allows other key lengths and falls back to 40 bits, that is 5 bytes, so the key
    // recorded for the /V 1 file still fits.
    QTest::newRow("V2 without /Length is 40 bits")
        << "r2-rc4-40.pdf" << Edits { { "/Length 40 ", "" }, { "/V 1", "/V 2" } } << true << true;
    // Drops the length of the encryption dictionary and leaves the filter's /Length 16, which
    // counts bytes: 16 * 8 = 128 bits. The pattern starts at /Standard so that it cannot hit the
    // filter's entry.
    QTest::newRow("V4 without /Length takes the filter's bytes")
        << "r4-aes-128.pdf" << Edits { { "/Standard /Length 128", "/Standard" } } << true << true;
    // Here 128 can only mean bits, since 128 bytes would be far too long a key. /AuthEvent is
    // dropped because the new number has one more digit and the edit must not grow.
    QTest::newRow("V4 filter /Length in bits")
        << "r4-rc4-128.pdf"
        << Edits { { "/AuthEvent /DocOpen /CFM /V2 /Length 16", "/CFM /V2 /Length 128" },
                   { "/Standard /Length 128", "/Standard" } }
        << true << true;
    QTest::newRow("V4 without any /Length is 128 bits")
        << "r4-rc4-128.pdf" << Edits { { "/CFM /V2 /Length 16", "/CFM /V2" }, { "/Standard /Length 128", "/Standard" } }
        << true << true;
    // Some writers store /P unsigned: 4294967292 is the same 32 bits as -4, so the same key.
    QTest::newRow("P stored unsigned")
        << "r4-aes-128.pdf"
        << Edits { { "/Filter /Standard /Length 128 (/O <[0-9a-f]+>) /P -4", "/Filter /Standard \\1 /P 4294967292" } }
        << true << true;
    // The name has to change in all three places, or /StmF and /StrF would point to a filter that
    // /CF lacks. Mine1 is as long as StdCF, so nothing needs padding.
    QTest::newRow("crypt filter found by its name")
        << "r4-aes-128.pdf"
        << Edits { { "/StdCF <<", "/Mine1 <<" }, { "/StmF /StdCF", "/StmF /Mine1" }, { "/StrF /StdCF", "/StrF /Mine1" } }
        << true << true;
    // Strings go through an RC4 filter although their bytes are AES, so they must come out wrong
    // while the streams still decrypt. That shows the two filters are chosen separately.
    QTest::newRow("strings and streams by different filters")
        << "r4-aes-128.pdf"
        << Edits { { "/CF << /StdCF << /AuthEvent /DocOpen /CFM /AESV2 /Length 16 >> >>",
                     "/CF << /StdCF << /CFM /AESV2 >> /Other << /CFM /V2 >> >>" },
                   { "/StrF /StdCF", "/StrF /Other" } }
        << false << true;
    // A missing /StrF or /StmF means Identity, so the encrypted bytes are returned untouched.
    QTest::newRow("no /StrF: strings stored as they are")
        << "r4-aes-128.pdf" << Edits { { "/StrF /StdCF", "" } } << false << true;
    QTest::newRow("no /StmF: streams stored as they are")
        << "r4-aes-128.pdf" << Edits { { "/StmF /StdCF", "" } } << true << false;
    // /Identity is three characters longer than /StdCF; leaving out /Perms makes the room.
    QTest::newRow("/StrF /Identity")
        << "r5-aes-256.pdf" << Edits { { "/Perms <([0-9a-f]+)> /R 5 /StmF /StdCF /StrF /StdCF", "/R 5 /StmF /StdCF /StrF /Identity" } }
        << false << true;
    // The password is still checked and the file key still computed, though neither strings nor
    // streams use them.
    QTest::newRow("/StmF and /StrF /Identity")
        << "r5-aes-256.pdf" << Edits { { "/Perms <([0-9a-f]+)> /R 5 /StmF /StdCF /StrF /StdCF", "/R 5 /StmF /Identity /StrF /Identity" } }
        << false << false;
}

void tst_PdfDecryptor::handlerVariants()
{
    QFETCH(QString, file);
    QFETCH(Edits, edits);
    QFETCH(bool, stringsDecrypted);
    QFETCH(bool, streamsDecrypted);
    const Expected& e = m_expected[file];
    const QByteArray bytes = edited(TestData::read("encrypted/" + file), edits);
    // Shows the message from edited() when a pattern no longer matches a regenerated fixture,
    // instead of a puzzling parser error.
    QVERIFY2(bytes.startsWith("%PDF"), bytes.constData());
    PdfErrorRecorder recorder;
    PdfParser parser(bytes, e.user);
    QVERIFY2(parser.IsLoaded(), qPrintable(recorder.messages().join(" | ")));
    QCOMPARE(parser.GetDecryptor()->GetFileKey().toHex(), e.key.toHex());
    // This check and the next work as a pair: with three strings of which one fails, the count 1
    // is neither 0 nor 3, so the row fails whichever flag it has.
    QCOMPARE(mismatchedStrings(parser, e) == 0, stringsDecrypted);
    // Every string of the fixture is decrypted, or none is.
    QCOMPARE(mismatchedStrings(parser, e) == e.strings.size(), !stringsDecrypted);
    // The stream of the metadata is in the clear only when the file says so; the content
    // stream is always encrypted.
    QCOMPARE(mismatchedStreams(parser, e) == 0, streamsDecrypted);
}

// The unsupported column splits the rows: true for a handler the parser recognises but does not
// implement, false for a dictionary with a damaged or missing value.
void tst_PdfDecryptor::refusedHandlers_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("unsupported");
    QTest::addColumn<QString>("message");

    const QByteArray u = hexBytes(32), o = hexBytes(32);
    // The shared pieces leave out what a row is about: this one has no /V and /R, r5 no /UE and
    // /OE, and v4 no /CF. A row adds these, so its message can be traced to one entry.
    const QByteArray rc4 = "/Filter /Standard /O " + o + " /U " + u + " /P -4 ";
    const QByteArray r5 = "/Filter /Standard /V 5 /R 5 /P -4 /O " + hexBytes(48) + " /U " + hexBytes(48)
        + " /CF << /StdCF << /CFM /AESV3 >> >> /StmF /StdCF /StrF /StdCF ";
    const QByteArray v4 = "/V 4 /R 4 /StmF /StdCF /StrF /StdCF ";

    // A real, intact file rather than a synthetic one, so the revision number alone must lead to
    // the refusal.
    QTest::newRow("revision 6, made by qpdf")
        << TestData::read("encrypted/r6-aes-256.pdf") << true << "PdfParser::SetupDecryptor: Unknown encryption type 6";
    QTest::newRow("revision 1") << synthetic("<< " + rc4 + "/V 1 /R 1 >>") << true
                                << "PdfParser::SetupDecryptor: Unknown encryption type 1";
    QTest::newRow("revision 7") << synthetic("<< " + rc4 + "/V 2 /R 7 /Length 128 >>") << true
                                << "PdfParser::SetupDecryptor: Unknown encryption type 7";
    QTest::newRow("V 3") << synthetic("<< " + rc4 + "/V 3 /R 3 >>") << true
                         << "PdfParser::SetupDecryptor: Unsupported V value : 3";
    // This dictionary has no /O, /U or /P, yet the verdict must be the unsupported filter and not
    // a missing value.
    QTest::newRow("public-key handler")
        << synthetic("<< /Filter /Adobe.PubSec /V 4 /R 4 /Recipients [<00>] >>") << true
        << "PdfParser::SetupDecryptor: Unsupported Filter value : Adobe.PubSec";
    QTest::newRow("unknown /CFM") << synthetic("<< " + rc4 + v4 + "/CF << /StdCF << /CFM /AESV9 >> >> >>") << true
                                  << "PdfParser::SetupDecryptor: Unsupported CFM value : AESV9";
    // AESV3 takes a 256-bit key, while a revision 4 key has at most 128 bits, so the known name is
    // still refused here.
    QTest::newRow("AESV3 below revision 5") << synthetic("<< " + rc4 + v4 + "/CF << /StdCF << /CFM /AESV3 >> >> >>")
                                            << true << "PdfParser::SetupDecryptor: Unsupported CFM value : AESV3";

    // 49 bytes is one more than the 48 of a revision 5 value and well above the 32 of the older
    // revisions.
    QTest::newRow("oversized U") << synthetic("<< /Filter /Standard /V 1 /R 2 /P -4 /O " + o + " /U " + hexBytes(49) + " >>")
                                 << false << "PdfParser::SetupDecryptor: Invalid length of U value.";
    QTest::newRow("oversized O") << synthetic("<< /Filter /Standard /V 1 /R 2 /P -4 /U " + u + " /O " + hexBytes(49) + " >>")
                                 << false << "PdfParser::SetupDecryptor: Invalid length of O value.";
    QTest::newRow("oversized UE") << synthetic("<< " + r5 + "/UE " + hexBytes(33) + " /OE " + hexBytes(32) + " >>")
                                  << false << "PdfParser::SetupDecryptor: Invalid length of UE value.";
    QTest::newRow("oversized OE") << synthetic("<< " + r5 + "/UE " + hexBytes(32) + " /OE " + hexBytes(33) + " >>")
                                  << false << "PdfParser::SetupDecryptor: Invalid length of OE value.";
    // An absent value is reported as illegal, one that is too long as having an invalid length;
    // the two messages must not be mixed up.
    QTest::newRow("missing UE") << synthetic("<< " + r5 + "/OE " + hexBytes(32) + " >>") << false
                                << "PdfParser::SetupDecryptor: Illegal UE value.";
    // Key lengths are in bits and have to be a multiple of 8; 41 is not.
    QTest::newRow("/Length 41") << synthetic("<< " + rc4 + "/V 2 /R 3 /Length 41 >>") << false
                                << "PdfParser::SetupDecryptor: Illegal Length value.";
    // 256 is a multiple of 8, but it asks for 32 key bytes and an MD5 digest has 16.
    QTest::newRow("/Length beyond an MD5 key") << synthetic("<< " + rc4 + "/V 2 /R 3 /Length 256 >>") << false
                                               << "PdfParser::SetupDecryptor: Illegal Length value.";
    // 41 fits neither reading of a filter's length: as bytes it is 328 bits, as bits it is not a
    // multiple of 8.
    QTest::newRow("crypt filter /Length 41")
        << synthetic("<< " + rc4 + v4 + "/CF << /StdCF << /CFM /V2 /Length 41 >> >> >>") << false
        << "PdfParser::SetupDecryptor: Illegal Length value.";
    QTest::newRow("R not a number") << synthetic("<< " + rc4 + "/V 2 /R (3) /Length 128 >>") << false
                                    << "PdfParser::SetupDecryptor: Illegal R value.";
    // /P is hashed into the key, so there is no sensible default for it.
    QTest::newRow("P missing") << synthetic("<< /Filter /Standard /V 1 /R 2 /O " + o + " /U " + u + " >>") << false
                               << "PdfParser::SetupDecryptor: Illegal P value.";
    QTest::newRow("named filter not in /CF") << synthetic("<< " + rc4 + v4 + "/CF << /Other << /CFM /V2 >> >> >>")
                                             << false << "PdfParser::SetupDecryptor: Crypt filter StdCF not found.";
    // An /Encrypt entry of the wrong type must still mark the file as encrypted, not let it open
    // as a plain one.
    QTest::newRow("Encrypt not a dictionary") << synthetic("(no dictionary)") << false
                                              << "PdfParser::SetupDecryptor: Illegal Encrypt value.";
}

void tst_PdfDecryptor::refusedHandlers()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, unsupported);
    QFETCH(QString, message);
    PdfErrorRecorder recorder;
    PdfParser parser(file, QStringLiteral("user"));
    QVERIFY(!parser.IsLoaded());
    QVERIFY(parser.IsEncrypted());
    QCOMPARE(parser.IsUnsupported(), unsupported);
    // Looks for the message in the list instead of comparing the list, since a refusal also
    // reports a general line: one of the two checked below.
    QVERIFY2(recorder.contains(message), qPrintable(recorder.messages().join(" | ")));
    // An unsupported handler is not a refused password: nobody should ask for another.
    QCOMPARE(recorder.contains("PdfParser::SetupDecryptor: Bad password."), !unsupported);
    QCOMPARE(recorder.contains("PdfParser::SetupDecryptor: Unsupported security handler."), unsupported);
}

// A null value, direct or by reference, means the same in PDF as an absent key, so the three
// trailers must behave alike.
void tst_PdfDecryptor::plainWithoutEncrypt_data()
{
    QTest::addColumn<QByteArray>("trailer");
    QTest::newRow("no /Encrypt") << QByteArray();
    QTest::newRow("/Encrypt null") << QByteArray(" /Encrypt null");
    QTest::newRow("/Encrypt to a null object") << QByteArray(" /Encrypt 4 0 R");
}

void tst_PdfDecryptor::plainWithoutEncrypt()
{
    QFETCH(QByteArray, trailer);
    PdfFixtureBuilder b;
    b.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    b.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    b.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Title (plain) >>");
    b.object(4, "null");
    b.classicXRef(kRoot + trailer);
    PdfErrorRecorder recorder;
    // A password given for a plain file is ignored, not refused.
    PdfParser parser(b.data(), QStringLiteral("any"));
    QVERIFY2(parser.IsLoaded(), qPrintable(recorder.messages().join(" | ")));
    QVERIFY(!parser.IsEncrypted());
    QVERIFY(!parser.GetDecryptor());
    PdfObjectHolder page(parser.GetObject(3));
    // The title must be read as written; a decryptor set up by mistake would garble it.
    QCOMPARE(page.as<PdfDictionary>()->GetString("Title"), QString("plain"));
}

// Provides a core application without a GUI. The class is declared in this source file, so its moc
// output is included below.
QTEST_GUILESS_MAIN(tst_PdfDecryptor)
#include "tst_PdfDecryptor.moc"
