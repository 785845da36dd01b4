#pragma once
// The arithmetic of the Standard security handler, shared by the reader (PdfDecryptor)
// and the writer (PdfEncrypt): password padding, the file key, the /O and /U values, the
// owner pass run backwards to recover the user password, the per-object key, and the
// SHA-256 key of revision 5. Pure functions: every input is an argument, nothing is kept.
//
// Revisions 2 to 4 derive keys with MD5, so a file key has at most 16 bytes; revision 2
// makes /O and /U with one RC4 pass, revisions 3 and 4 with twenty.

#include <QByteArray>

namespace PdfStandardSecurity {

constexpr int PaddedPasswordSize = 32;
constexpr int MaxMd5KeyLength = 16;   // bytes
constexpr int AesV3KeyLength = 32;

// The first 32 bytes of the password, completed with the handler's padding string.
QByteArray PadPassword(const QByteArray& password);

// The file key of revisions 2 to 4 for a user password (keyLength in bytes, at most 16;
// ownerValue is the 32-byte /O, permissions the /P bits). encryptMetadata false adds the
// four FF bytes that revision 4 hashes then.
QByteArray FileKey(const QByteArray& userPassword, const QByteArray& ownerValue, int permissions,
                   const QByteArray& documentId, int revision, int keyLength, bool encryptMetadata = true);

// /O: the padded user password encrypted with a key made of the owner password.
QByteArray OwnerValue(const QByteArray& ownerPassword, const QByteArray& userPassword, int revision, int keyLength);

// /U for a file key: 32 bytes. Revisions 3 and 4 fill its last 16 bytes with padding,
// which no check compares (see UserValueCheckLength).
QByteArray UserValue(const QByteArray& fileKey, const QByteArray& documentId, int revision);
int UserValueCheckLength(int revision);

// The owner pass run backwards over /O: what it gives is the padded user password when
// ownerPassword is the owner password.
QByteArray UserPasswordFromOwner(const QByteArray& ownerPassword, const QByteArray& ownerValue, int revision,
                                 int keyLength);

// The key of one object's strings and streams, written to key; returns its length. AES
// keys always have 16 bytes, RC4 keys the file key's length plus 5, at most 16.
int ObjectKey(const unsigned char* fileKey, int fileKeyLength, int objectNumber, int generation, bool aes,
              unsigned char key[MaxMd5KeyLength]);

// Revision 5: checks the password against a 48-byte /U or /O entry (hash, validation
// salt, key salt; the owner's hash also covers the 48-byte /U, userEntry, null for the
// user) and, when it matches, decrypts the 32-byte /UE or /OE into the file key.
bool FileKeyR5(const QByteArray& password, const unsigned char* entry, const unsigned char* userEntry,
               const unsigned char* encryptedKey, unsigned char fileKey[AesV3KeyLength]);

}
