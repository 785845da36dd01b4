#include "PdfEncrypt.h"

#include "PdfAesCipher.h"
#include "PdfMd5.h"
#include "PdfRc4.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {

// The padding string of the Standard security handler.
const unsigned char passwordPadding[PdfEncrypt::PaddedPasswordSize] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A,
};

// Appended to the object key material for AES.
const char aesSalt[] = "sAlT";

constexpr int hashRounds = 50;
constexpr int rc4Passes = 20;
constexpr int maxKeyLength = 16;

QByteArray padding(int from, int count)
{
    return QByteArray(reinterpret_cast<const char*>(passwordPadding) + from, count);
}

QByteArray randomIv()
{
    QByteArray iv(PdfAesCipher::BlockSize, '\0');
    for (char& c : iv)
        c = char(QRandomGenerator::system()->bounded(256));
    return iv;
}

void appendLowBytes(QByteArray& out, unsigned value, int count)
{
    for (int i = 0; i < count; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

}

PdfEncrypt::PdfEncrypt(int revision, int keyBits)
    : m_ivSource(randomIv)
{
    keyBits -= keyBits % 8;
    const int length = keyBits < 40 ? 5 : std::min(keyBits / 8, maxKeyLength);
    if (revision == 3) {
        m_revision = 3;
        m_keyLength = length;
    } else if (revision == 4) {
        m_revision = 4;
        m_keyLength = maxKeyLength;
    }
}

PdfEncrypt::~PdfEncrypt() = default;

void PdfEncrypt::setIvSource(std::function<QByteArray()> ivSource)
{
    m_ivSource = std::move(ivSource);
}

QByteArray PdfEncrypt::PadPassword(const QByteArray& password)
{
    const QByteArray used = password.left(PaddedPasswordSize);
    return used + padding(0, PaddedPasswordSize - used.size());
}

void PdfEncrypt::GenerateEncryptionKey(const QByteArray& userPassword, const QByteArray& ownerPassword,
                                       int p, const QByteArray& documentId)
{
    const QByteArray userPad = PadPassword(userPassword);
    const QByteArray ownerPad = PadPassword(ownerPassword.isEmpty() ? userPassword : ownerPassword);
    m_p = p;
    m_documentId = documentId;
    m_o = ComputeOwnerKey(userPad, ownerPad);
    m_fileKey = ComputeEncryptionKey(userPad);
    m_u = ComputeUserKey();
    m_lastRc4Key.clear();
    m_rc4Schedule.reset();
}

// From revision 3 on, a digest is hashed 50 more times over its first key-length bytes.
QByteArray PdfEncrypt::HashRepeatedly(QByteArray digest) const
{
    if (m_revision >= 3) {
        for (int i = 0; i < hashRounds; ++i)
            digest = PdfMd5::Digest(digest.left(m_keyLength));
    }
    return digest.left(m_keyLength);
}

// Revision 3 and later: 20 RC4 passes, pass i keyed with every key byte XOR i.
QByteArray PdfEncrypt::Rc4Passes(const QByteArray& key, QByteArray data)
{
    for (int pass = 0; pass < rc4Passes; ++pass) {
        QByteArray passKey = key;
        for (char& c : passKey)
            c = char(c ^ pass);
        data = PdfRc4::Crypt(passKey, data);
    }
    return data;
}

QByteArray PdfEncrypt::ComputeOwnerKey(const QByteArray& userPad, const QByteArray& ownerPad) const
{
    const QByteArray key = HashRepeatedly(PdfMd5::Digest(ownerPad));
    return m_revision >= 3 ? Rc4Passes(key, userPad) : PdfRc4::Crypt(key, userPad);
}

QByteArray PdfEncrypt::ComputeEncryptionKey(const QByteArray& userPad) const
{
    QByteArray material = userPad + m_o;
    appendLowBytes(material, unsigned(m_p), 4);
    material += m_documentId;
    return HashRepeatedly(PdfMd5::Digest(material));
}

QByteArray PdfEncrypt::ComputeUserKey() const
{
    if (m_revision < 3)
        return PdfRc4::Crypt(m_fileKey, padding(0, PaddedPasswordSize));
    const QByteArray digest = PdfMd5::Digest(padding(0, PaddedPasswordSize) + m_documentId);
    return Rc4Passes(m_fileKey, digest) + padding(16, 16);
}

QByteArray PdfEncrypt::ObjectKey(int object, int generation) const
{
    QByteArray material = m_fileKey;
    appendLowBytes(material, unsigned(object), 3);
    appendLowBytes(material, unsigned(generation), 2);
    if (m_revision == 4)
        material += aesSalt;
    return PdfMd5::Digest(material).left(std::min(m_keyLength + 5, maxKeyLength));
}

int PdfEncrypt::Encrypt(int object, int generation, unsigned char* data, int length, int capacity)
{
    if (!data || length <= 0) {
        if (m_revision != 4)
            return 0;
        length = 0;
    }
    const QByteArray key = ObjectKey(object, generation);
    if (m_revision == 4) {
        if (!data || capacity < PdfAesCipher::EncryptedSize(length))
            return -1;
        return AesEncrypt(key, data, length);
    }
    Rc4(key, data, length);
    return length;
}

void PdfEncrypt::EncryptBytes(int object, int generation, QByteArray& bytes)
{
    const int length = bytes.size();
    if (m_revision == 4)
        bytes.resize(PdfAesCipher::EncryptedSize(length));
    else
        bytes.detach();
    const int written = Encrypt(object, generation, reinterpret_cast<unsigned char*>(bytes.data()),
                                length, bytes.size());
    bytes.resize(written >= 0 ? written : length);
}

void PdfEncrypt::Rc4(const QByteArray& key, unsigned char* data, int length)
{
    if (!m_rc4Schedule || key != m_lastRc4Key) {
        m_rc4Schedule = std::make_unique<PdfRc4>(key);
        m_lastRc4Key = key;
    }
    PdfRc4 rc4 = *m_rc4Schedule;   // start from the state right after the key schedule
    rc4.Process(data, data, length);
}

// data holds at least EncryptedSize(length) bytes. The plain bytes are copied out first:
// the vector goes where they start.
int PdfEncrypt::AesEncrypt(const QByteArray& key, unsigned char* data, int length)
{
    const QByteArray iv = m_ivSource().leftJustified(PdfAesCipher::BlockSize, '\0', true);
    const QByteArray plain(reinterpret_cast<const char*>(data), length);
    return PdfAesCipher::EncryptCbc(reinterpret_cast<const unsigned char*>(key.constData()), key.size(),
                                    reinterpret_cast<const unsigned char*>(iv.constData()),
                                    reinterpret_cast<const unsigned char*>(plain.constData()), length,
                                    data);
}
