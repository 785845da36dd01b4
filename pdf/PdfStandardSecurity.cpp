#include "PdfStandardSecurity.h"

#include "PdfAesCipher.h"
#include "PdfMd5.h"
#include "PdfRc4.h"
#include "PdfSha256.h"

#include <algorithm>
#include <cstring>

namespace {

// Completes a short password before it is hashed.
const unsigned char kPadding[PdfStandardSecurity::PaddedPasswordSize] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A,
};

// Appended to the object key's hash input for AES-128.
const unsigned char kAesSalt[4] = { 0x73, 0x41, 0x6C, 0x54 };   // "sAlT"

constexpr int kHashRounds = 50;
constexpr int kRc4Passes = 20;

QByteArray padding(int from, int count)
{
    return QByteArray(reinterpret_cast<const char*>(kPadding) + from, count);
}

int md5KeyLength(int keyLength)
{
    return std::clamp(keyLength, 1, PdfStandardSecurity::MaxMd5KeyLength);
}

void appendLowBytes(PdfMd5& md5, quint32 value, int count)
{
    unsigned char bytes[4];
    for (int i = 0; i < count; ++i)
        bytes[i] = (unsigned char)(value >> (8 * i));
    md5.Update(bytes, size_t(count));
}

// Revisions 3 and 4 pass data through RC4 twenty times, pass i keyed with every key
// byte XOR i; backwards runs the passes from the last.
QByteArray rc4Passes(const QByteArray& key, QByteArray data, int revision, bool backwards = false)
{
    if (revision < 3)
        return PdfRc4::Crypt(key, data);
    for (int n = 0; n < kRc4Passes; ++n) {
        const int pass = backwards ? kRc4Passes - 1 - n : n;
        QByteArray passKey = key;
        for (char& c : passKey)
            c = char(c ^ pass);
        data = PdfRc4::Crypt(passKey, data);
    }
    return data;
}

// The RC4 key of /O: from revision 3 on, the owner password's digest is hashed fifty
// more times, each time whole (the file key's rounds take only its first bytes).
QByteArray ownerKey(const QByteArray& ownerPassword, int revision, int keyLength)
{
    QByteArray digest = PdfMd5::Digest(PdfStandardSecurity::PadPassword(ownerPassword));
    if (revision >= 3) {
        for (int i = 0; i < kHashRounds; ++i)
            digest = PdfMd5::Digest(digest);
    }
    return digest.left(md5KeyLength(keyLength));
}

}

QByteArray PdfStandardSecurity::PadPassword(const QByteArray& password)
{
    const QByteArray used = password.left(PaddedPasswordSize);
    return used + padding(0, PaddedPasswordSize - used.size());
}

QByteArray PdfStandardSecurity::FileKey(const QByteArray& userPassword, const QByteArray& ownerValue, int permissions,
                                        const QByteArray& documentId, int revision, int keyLength, bool encryptMetadata)
{
    PdfMd5 md5;
    md5.Update(PadPassword(userPassword));
    md5.Update(ownerValue.left(PaddedPasswordSize).leftJustified(PaddedPasswordSize, '\0'));
    appendLowBytes(md5, quint32(permissions), 4);
    md5.Update(documentId);
    if (revision >= 4 && !encryptMetadata)
        appendLowBytes(md5, 0xFFFFFFFFu, 4);
    unsigned char digest[PdfMd5::DigestSize];
    md5.Final(digest);
    const int length = md5KeyLength(keyLength);
    if (revision >= 3) {
        for (int i = 0; i < kHashRounds; ++i)
            PdfMd5::Digest(digest, size_t(length), digest);
    }
    return QByteArray(reinterpret_cast<const char*>(digest), length);
}

QByteArray PdfStandardSecurity::OwnerValue(const QByteArray& ownerPassword, const QByteArray& userPassword,
                                           int revision, int keyLength)
{
    return rc4Passes(ownerKey(ownerPassword, revision, keyLength), PadPassword(userPassword), revision);
}

QByteArray PdfStandardSecurity::UserValue(const QByteArray& fileKey, const QByteArray& documentId, int revision)
{
    if (revision < 3)
        return PdfRc4::Crypt(fileKey, padding(0, PaddedPasswordSize));
    const QByteArray digest = PdfMd5::Digest(padding(0, PaddedPasswordSize) + documentId);
    return rc4Passes(fileKey, digest, revision) + padding(16, 16);
}

int PdfStandardSecurity::UserValueCheckLength(int revision)
{
    return revision >= 3 ? 16 : PaddedPasswordSize;
}

QByteArray PdfStandardSecurity::UserPasswordFromOwner(const QByteArray& ownerPassword, const QByteArray& ownerValue,
                                                      int revision, int keyLength)
{
    return rc4Passes(ownerKey(ownerPassword, revision, keyLength), ownerValue.left(PaddedPasswordSize), revision,
                     true);
}

int PdfStandardSecurity::ObjectKey(const unsigned char* fileKey, int fileKeyLength, int objectNumber, int generation,
                                   bool aes, unsigned char key[MaxMd5KeyLength])
{
    PdfMd5 md5;
    md5.Update(fileKey, size_t(std::max(fileKeyLength, 0)));
    appendLowBytes(md5, quint32(objectNumber), 3);
    appendLowBytes(md5, quint32(generation), 2);
    if (aes)
        md5.Update(kAesSalt, 4);
    md5.Final(key);
    // AES-128 needs 16 bytes whatever the file key's length: a file key under 11 bytes
    // takes the whole digest rather than a key AES cannot use.
    return aes ? MaxMd5KeyLength : std::min(fileKeyLength + 5, MaxMd5KeyLength);
}

bool PdfStandardSecurity::FileKeyR5(const QByteArray& password, const unsigned char* entry,
                                    const unsigned char* userEntry, const unsigned char* encryptedKey,
                                    unsigned char fileKey[AesV3KeyLength])
{
    auto hash = [&](const unsigned char* salt, unsigned char digest[32]) {
        PdfSha256 sha;
        sha.Update(password.constData(), size_t(password.size()));
        sha.Update(salt, 8);
        if (userEntry)
            sha.Update(userEntry, 48);
        sha.Final(digest);
    };
    unsigned char check[32];
    hash(entry + 32, check);
    if (std::memcmp(check, entry, 32) != 0)
        return false;
    unsigned char intermediate[32];
    hash(entry + 40, intermediate);
    PdfAesCipher aes;
    if (aes.init(PdfAesCipher::ModeCbc, PdfAesCipher::DirDecrypt, intermediate, PdfAesCipher::Key256, nullptr) != 0)
        return false;
    return aes.blockDecrypt(encryptedKey, 256, fileKey) == 256;
}
