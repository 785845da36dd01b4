#pragma once
// The reader's Standard security handler, revisions 2 to 5: it reads the encryption
// dictionary, checks a password as user or owner password, derives the file key and, per
// object, the key that decrypts that object's strings and streams (RC4, AES-128, AES-256).
//
// Strings and streams each have their own crypt method (/StrF and /StmF), so Decrypt is
// told which of the two it is given. The handler ends in one of three states: valid,
// damaged (a value is missing or wrong: every password is refused) or unsupported (a
// handler, revision or method this reader does not implement: no password can help, so
// the caller must not ask for one again).

#include <QByteArray>

class PdfDictionary;
class PdfObject;

class PdfDecryptor
{
public:
    enum Method { MethodNone = 0, MethodRc4 = 1, MethodAesV2 = 2, MethodAesV3 = 3 };
    enum Target { TargetString, TargetStream };
    enum Password { PasswordNone, PasswordUser, PasswordOwner };

    // Values are taken as they stand, without resolving references; cryptFilters is the
    // /CF dictionary or null. Neither is kept.
    PdfDecryptor(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters, const QByteArray& documentId);

    bool IsValid() const { return m_valid; }
    bool IsUnsupported() const { return m_unsupported; }

    // True when the bytes are the user or the owner password; the file key is then set.
    // Only the first PdfMaxPasswordBytes bytes count (PdfEncodePassword cuts there too).
    bool Authenticate(const QByteArray& password);
    Password GetPassword() const { return m_opened; }

    // Decrypts in place with the object's key; returns the new length (AES drops the
    // vector and the padding).
    int Decrypt(int objectNumber, int generation, char* bytes, int length, Target target) const;

    int GetRevision() const { return m_revision; }
    int GetVersion() const { return m_version; }
    int GetPermissions() const { return m_permissions; }
    int GetKeyLength() const { return m_keyLength; }   // bytes
    bool GetEncryptMetadata() const { return m_encryptMetadata; }
    Method GetMethod(Target target) const { return target == TargetString ? m_stringMethod : m_streamMethod; }
    QByteArray GetFileKey() const { return QByteArray(reinterpret_cast<const char*>(m_fileKey), m_fileKeyLength); }

private:
    void readStrings(const PdfDictionary* encrypt);
    bool readRevisionAndVersion(const PdfDictionary* encrypt);
    void readPermissions(const PdfDictionary* encrypt);
    void readKeyLength(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters);
    void readRevision5Keys(const PdfDictionary* encrypt);
    void readMethods(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters);
    Method ReadCryptFilter(const PdfObject* filterName, const PdfDictionary* cryptFilters);
    int cryptFilterLength(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters) const;
    void refuse(const char* message);
    void refuse(const QString& message);
    void unsupported(const QString& message);

    // Sets the file key for the password and returns the /U it gives.
    QByteArray ComputeUserCheck(const QByteArray& password);
    bool ComputeKeyR5(const QByteArray& password, bool owner);
    bool CompareCheck(const QByteArray& check) const;
    QByteArray ownerValue() const;
    int ComputeObjectKey(int objectNumber, int generation, Method method, unsigned char key[32]) const;

    bool m_valid = true;
    bool m_unsupported = false;
    QByteArray m_documentId;
    unsigned char m_ue[32] = {};
    unsigned char m_oe[32] = {};
    unsigned char m_u[48] = {};
    unsigned char m_o[48] = {};
    int m_permissions = 0;
    int m_revision = 0;
    int m_version = 0;
    unsigned char m_fileKey[32] = {};
    int m_fileKeyLength = 0;
    int m_keyLength = 5;   // bytes
    bool m_encryptMetadata = true;
    Method m_stringMethod = MethodNone;
    Method m_streamMethod = MethodNone;
    Password m_opened = PasswordNone;
};
