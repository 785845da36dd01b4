/*
 * Derives the document's keys and encrypts its strings and streams object by object.
 * GenerateEncryptionKey must come first, because ObjectKey mixes the file key it stores with the
 * object and generation numbers. Encrypt then picks AES for revision 4 and RC4 otherwise, and
 * EncryptBytes wraps it for arrays that may need to grow. The RC4 key schedule is cached between
 * calls, so an instance carries changing state.
 */
#include "PdfEncrypt.h"

#include "PdfAesCipher.h"
#include "PdfRc4.h"
#include "PdfStandardSecurity.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace {

QByteArray randomIv()
{
    QByteArray iv(PdfAesCipher::BlockSize, '\0');
    for (char& c : iv)
        c = char(QRandomGenerator::system()->bounded(256));
    return iv;
}

}

PdfEncrypt::PdfEncrypt(int revision, int keyBits)
    : m_ivSource(randomIv)
{
    // 100 bits become 96, hence 12 bytes; anything below 40 bits gives 5 bytes. Revisions other
    // than 3 and 4 ignore this and keep the member defaults.
    keyBits -= keyBits % 8;
    const int length = keyBits < 40 ? 5 : std::min(keyBits / 8, PdfStandardSecurity::MaxMd5KeyLength);
    if (revision == 3) {
        m_revision = 3;
        m_keyLength = length;
    } else if (revision == 4) {
        m_revision = 4;
        m_keyLength = PdfStandardSecurity::MaxMd5KeyLength;
    }
}

PdfEncrypt::~PdfEncrypt() = default;

void PdfEncrypt::setIvSource(std::function<QByteArray()> ivSource)
{
    m_ivSource = std::move(ivSource);
}

void PdfEncrypt::GenerateEncryptionKey(const QByteArray& userPassword, const QByteArray& ownerPassword,
                                       int p, const QByteArray& documentId)
{
    m_p = p;
    m_documentId = documentId;
    // The order matters: the file key is computed from O, and U from the file key.
    m_o = PdfStandardSecurity::OwnerValue(ownerPassword.isEmpty() ? userPassword : ownerPassword, userPassword,
                                          m_revision, m_keyLength);
    m_fileKey = PdfStandardSecurity::FileKey(userPassword, m_o, m_p, m_documentId, m_revision, m_keyLength);
    m_u = PdfStandardSecurity::UserValue(m_fileKey, m_documentId, m_revision);
    m_lastRc4Key.clear();
    m_rc4Schedule.reset();
}

QByteArray PdfEncrypt::ObjectKey(int object, int generation) const
{
    unsigned char key[PdfStandardSecurity::MaxMd5KeyLength];
    const int length = PdfStandardSecurity::ObjectKey(reinterpret_cast<const unsigned char*>(m_fileKey.constData()),
                                                      m_fileKey.size(), object, generation, m_revision == 4, key);
    return QByteArray(reinterpret_cast<const char*>(key), length);
}

int PdfEncrypt::Encrypt(int object, int generation, unsigned char* data, int length, int capacity)
{
    // Empty input has nothing to encrypt under RC4, but AES still writes a vector and a full block
    // of padding, 32 bytes in all.
    if (!data || length <= 0) {
        if (m_revision != 4)
            return 0;
        length = 0;
    }
    const QByteArray key = ObjectKey(object, generation);
    if (m_revision == 4) {
        // Checked before anything is written, so a refusal leaves the data as it was. 20 plain
        // bytes need a capacity of 48.
        if (!data || capacity < PdfAesCipher::EncryptedSize(length))
            return -1;
        return AesEncrypt(key, data, length);
    }
    Rc4(key, data, length);
    return length;
}

void PdfEncrypt::EncryptBytes(int object, int generation, QByteArray& bytes)
{
    // The plain length is taken before resizing, since afterwards bytes.size() is the capacity.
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
    // Setting up the schedule is repeated only when the key changes, as when moving to another
    // object.
    if (!m_rc4Schedule || key != m_lastRc4Key) {
        m_rc4Schedule = std::make_unique<PdfRc4>(key);
        m_lastRc4Key = key;
    }
    // Processing advances the cipher state, so it works on a copy; otherwise a second string with
    // the same key would start in the middle of the key stream.
    PdfRc4 rc4 = *m_rc4Schedule;   // start from the state right after the key schedule
    rc4.Process(data, data, length);
}

// data holds at least EncryptedSize(length) bytes. The plain bytes are copied out first:
// the vector goes where they start.
int PdfEncrypt::AesEncrypt(const QByteArray& key, unsigned char* data, int length)
{
    // Pads or cuts whatever the source returns to exactly one block.
    const QByteArray iv = m_ivSource().leftJustified(PdfAesCipher::BlockSize, '\0', true);
    const QByteArray plain(reinterpret_cast<const char*>(data), length);
    return PdfAesCipher::EncryptCbc(reinterpret_cast<const unsigned char*>(key.constData()), key.size(),
                                    reinterpret_cast<const unsigned char*>(iv.constData()),
                                    reinterpret_cast<const unsigned char*>(plain.constData()), length,
                                    data);
}
