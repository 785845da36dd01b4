#pragma once
// The writer's Standard security handler: the /O, /U and /P values, the file key and the
// per-object keys (their arithmetic is PdfStandardSecurity's, shared with the reader),
// and the encryption of every string and stream of the file.
//
// Revisions 2 and 3 use RC4, whose output has the input's length, so strings and streams
// are encrypted in place. Revision 4 uses AES-128 in CBC mode: the output is a fresh
// 16-byte initialisation vector followed by the padded cipher text, 17 to 32 bytes longer
// than the input, so it never goes into a buffer that cannot hold it. The writer itself
// always chooses revision 3 with 128-bit keys.
//
// Passwords come in as the bytes PdfEncodePassword() made of them; the caller refuses
// one it could not encode exactly. The document ID comes from the caller as well (16
// random bytes), so two saves with the same passwords never share keys.

#include <QByteArray>

#include <functional>
#include <memory>

class PdfRc4;

class PdfEncrypt
{
public:
    // keyBits is rounded down to a multiple of 8 and kept within 40 to 128; revision 4
    // always takes 128 bits, any revision but 3 and 4 becomes 2 with 40 bits.
    PdfEncrypt(int revision, int keyBits);
    virtual ~PdfEncrypt();

    PdfEncrypt(const PdfEncrypt&) = delete;
    PdfEncrypt& operator=(const PdfEncrypt&) = delete;

    // Computes O, derives the file key from the user password, O, P and the ID, then U.
    // An empty owner password takes the user password. p is the /P value as written.
    void GenerateEncryptionKey(const QByteArray& userPassword, const QByteArray& ownerPassword,
                               int p, const QByteArray& documentId);

    // Encrypts length bytes of data in place with the key of object/generation; data can
    // hold capacity bytes. Returns the bytes data now holds, or -1 (data unchanged) when
    // capacity is too small for the AES output.
    int Encrypt(int object, int generation, unsigned char* data, int length, int capacity);
    // The same on a byte array, which is detached first and grows as AES needs.
    void EncryptBytes(int object, int generation, QByteArray& bytes);

    // The 16 bytes of each AES initialisation vector; random by default, fixed in tests.
    void setIvSource(std::function<QByteArray()> ivSource);

    int revision() const { return m_revision; }
    int keyLength() const { return m_keyLength; }
    int permissionValue() const { return m_p; }
    QByteArray ownerValue() const { return m_o; }   // 32 bytes
    QByteArray userValue() const { return m_u; }    // 32 bytes
    QByteArray fileKey() const { return m_fileKey; }
    QByteArray ObjectKey(int object, int generation) const;

private:
    void Rc4(const QByteArray& key, unsigned char* data, int length);
    int AesEncrypt(const QByteArray& key, unsigned char* data, int length);

    int m_revision = 2;
    int m_keyLength = 5;
    int m_p = 0;
    QByteArray m_documentId;
    QByteArray m_o;
    QByteArray m_u;
    QByteArray m_fileKey;
    // The key schedule of the last RC4 key: the strings of one object share their key.
    QByteArray m_lastRc4Key;
    std::unique_ptr<PdfRc4> m_rc4Schedule;
    std::function<QByteArray()> m_ivSource;
};
