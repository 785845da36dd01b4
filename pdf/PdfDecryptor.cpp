#include "PdfDecryptor.h"

#include "PdfAesCipher.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfMd5.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfPasswordBytes.h"
#include "PdfRc4.h"
#include "PdfReportError.h"
#include "PdfSha256.h"
#include "PdfString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The 32 bytes that complete a short password before it is hashed (revisions 2 to 4).
const unsigned char kPadding[32] = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A,
};

// Appended to the object key's hash input for AES-128.
const unsigned char kAesSalt[4] = { 0x73, 0x41, 0x6C, 0x54 };   // "sAlT"

const char* const kIllegalLength = "PdfParser::SetupDecryptor: Illegal Length value.";

// The MD5-derived file key of revisions 2 to 4 has at most 16 bytes: longer keys are
// refused rather than filled with invented bytes.
constexpr int MaxMd5KeyBits = 128;

// /P is a signed 32-bit value, but some writers store it unsigned (4294967292 for -4):
// both wrap to the same bits.
int permissionBits(double value)
{
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e18)
        return 0;
    return int(quint32(quint64(qint64(value))));
}

// A key length as written: below 40 it counts bytes, otherwise bits. Returns bits.
int keyBits(int value)
{
    return value >= 0 && value < 40 ? value * 8 : value;
}

void copyBytes(const QByteArray& bytes, unsigned char* target, int size)
{
    std::memcpy(target, bytes.constData(), size_t(std::min(int(bytes.size()), size)));
}

void appendLowBytes(PdfMd5& md5, quint32 value, int count)
{
    unsigned char bytes[4];
    for (int i = 0; i < count; ++i)
        bytes[i] = (unsigned char)(value >> (8 * i));
    md5.Update(bytes, size_t(count));
}

}

PdfDecryptor::PdfDecryptor(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters, const QByteArray& documentId)
    : m_documentId(documentId)
{
    if (!encrypt) {
        refuse("PdfParser::SetupDecryptor: Illegal Encrypt value.");
        return;
    }
    // A handler this reader cannot run makes every other value meaningless: stop there.
    if (!readRevisionAndVersion(encrypt))
        return;
    readStrings(encrypt);
    readPermissions(encrypt);
    readKeyLength(encrypt, cryptFilters);
    const PdfObject* metadata = encrypt->GetKey(QStringLiteral("EncryptMetadata"));
    if (metadata && metadata->Kind() == PdfObject::KindBoolean)
        m_encryptMetadata = static_cast<const PdfBoolean*>(metadata)->Value();
    if (m_revision == 5)
        readRevision5Keys(encrypt);
    readMethods(encrypt, cryptFilters);
}

void PdfDecryptor::refuse(const char* message)
{
    PdfReportError(0, message);
    m_valid = false;
}

void PdfDecryptor::refuse(const QString& message)
{
    PdfReportError(0, message);
    m_valid = false;
}

void PdfDecryptor::unsupported(const QString& message)
{
    PdfReportError(0, message);
    m_unsupported = true;
}

bool PdfDecryptor::readRevisionAndVersion(const PdfDictionary* encrypt)
{
    const PdfObject* filter = encrypt->GetKey(QStringLiteral("Filter"));
    if (const PdfName* name = PdfObjectCast<PdfName>(filter)) {
        if (name->Text() != QLatin1String("Standard"))
            unsupported(QStringLiteral("PdfParser::SetupDecryptor: Unsupported Filter value : ") + name->Text());
    } else {
        refuse("PdfParser::SetupDecryptor: Illegal Filter value.");
    }

    if (const PdfNumber* r = PdfObjectCast<PdfNumber>(encrypt->GetKey(QStringLiteral("R")))) {
        m_revision = r->IntValue();
        if (m_revision < 2 || m_revision > 5)
            unsupported(QStringLiteral("PdfParser::SetupDecryptor: Unknown encryption type ") + QString::number(m_revision));
    } else {
        refuse("PdfParser::SetupDecryptor: Illegal R value.");
    }

    if (const PdfNumber* v = PdfObjectCast<PdfNumber>(encrypt->GetKey(QStringLiteral("V")))) {
        m_version = v->IntValue();
        if (m_version != 1 && m_version != 2 && m_version != 4 && m_version != 5)
            unsupported(QStringLiteral("PdfParser::SetupDecryptor: Unsupported V value : ") + QString::number(m_version));
    } else {
        refuse("PdfParser::SetupDecryptor: Illegal V value.");
    }
    return !m_unsupported;
}

void PdfDecryptor::readStrings(const PdfDictionary* encrypt)
{
    struct Field
    {
        const char* key;
        unsigned char* target;
        const char* tooLong;
    };
    const Field fields[] = {
        { "U", m_u, "PdfParser::SetupDecryptor: Invalid length of U value." },
        { "O", m_o, "PdfParser::SetupDecryptor: Invalid length of O value." },
    };
    for (const Field& field : fields) {
        const PdfString* string = PdfObjectCast<PdfString>(encrypt->GetKey(QLatin1String(field.key)));
        if (!string)
            continue;
        if (string->Length() > 48)
            refuse(field.tooLong);
        else
            copyBytes(string->Bytes(), field.target, 48);
    }
}

void PdfDecryptor::readPermissions(const PdfDictionary* encrypt)
{
    if (const PdfNumber* p = PdfObjectCast<PdfNumber>(encrypt->GetKey(QStringLiteral("P"))))
        m_permissions = permissionBits(p->Value());
    else
        refuse("PdfParser::SetupDecryptor: Illegal P value.");
}

void PdfDecryptor::readKeyLength(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters)
{
    int bits = 40;
    if (m_version == 5) {
        bits = 256;
    } else if (m_version == 2 || m_version == 4) {
        const PdfObject* length = encrypt->GetKey(QStringLiteral("Length"));
        if (length) {
            const PdfNumber* number = PdfObjectCast<PdfNumber>(length);
            bits = number ? keyBits(number->IntValue()) : -1;
        } else if (m_version == 4) {
            // No top-level length: the crypt filter's, else AES-128's and RC4's usual 128.
            const int filterBits = cryptFilterLength(encrypt, cryptFilters);
            bits = filterBits > 0 ? filterBits : 128;
        }
        if (bits < 40 || bits > MaxMd5KeyBits || bits % 8) {
            refuse(kIllegalLength);
            bits = 40;
        }
    }
    m_keyLength = bits / 8;
}

int PdfDecryptor::cryptFilterLength(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters) const
{
    if (!cryptFilters)
        return 0;
    for (const char* key : { "StmF", "StrF" }) {
        const PdfName* name = PdfObjectCast<PdfName>(encrypt->GetKey(QLatin1String(key)));
        if (!name || name->Text() == QLatin1String("Identity"))
            continue;
        const PdfDictionary* filter = PdfObjectCast<PdfDictionary>(cryptFilters->GetKey(name->Text()));
        if (const PdfNumber* length = filter ? PdfObjectCast<PdfNumber>(filter->GetKey(QStringLiteral("Length"))) : nullptr)
            return keyBits(length->IntValue());
    }
    return 0;
}

void PdfDecryptor::readRevision5Keys(const PdfDictionary* encrypt)
{
    struct Field
    {
        const char* key;
        unsigned char* target;
        const char* illegal;
        const char* tooLong;
    };
    const Field fields[] = {
        { "UE", m_ue, "PdfParser::SetupDecryptor: Illegal UE value.", "PdfParser::SetupDecryptor: Invalid length of UE value." },
        { "OE", m_oe, "PdfParser::SetupDecryptor: Illegal OE value.", "PdfParser::SetupDecryptor: Invalid length of OE value." },
    };
    for (const Field& field : fields) {
        const PdfString* string = PdfObjectCast<PdfString>(encrypt->GetKey(QLatin1String(field.key)));
        if (!string)
            refuse(field.illegal);
        else if (string->Length() > 32)
            refuse(field.tooLong);
        else
            copyBytes(string->Bytes(), field.target, 32);
    }
}

void PdfDecryptor::readMethods(const PdfDictionary* encrypt, const PdfDictionary* cryptFilters)
{
    if (m_version == 1 || m_version == 2) {
        m_stringMethod = m_streamMethod = MethodRc4;
        return;
    }
    m_streamMethod = ReadCryptFilter(encrypt->GetKey(QStringLiteral("StmF")), cryptFilters);
    m_stringMethod = ReadCryptFilter(encrypt->GetKey(QStringLiteral("StrF")), cryptFilters);
}

PdfDecryptor::Method PdfDecryptor::ReadCryptFilter(const PdfObject* filterName, const PdfDictionary* cryptFilters)
{
    // A missing entry means Identity: that data is stored in the clear.
    if (!filterName)
        return MethodNone;
    const PdfName* name = PdfObjectCast<PdfName>(filterName);
    if (!name) {
        refuse("PdfParser::SetupDecryptor: Illegal crypt filter name.");
        return MethodNone;
    }
    if (name->Text() == QLatin1String("Identity"))
        return MethodNone;
    const PdfDictionary* filter = cryptFilters ? PdfObjectCast<PdfDictionary>(cryptFilters->GetKey(name->Text())) : nullptr;
    if (!filter) {
        refuse(QStringLiteral("PdfParser::SetupDecryptor: Crypt filter ") + name->Text() + QStringLiteral(" not found."));
        return MethodNone;
    }
    if (const PdfNumber* length = PdfObjectCast<PdfNumber>(filter->GetKey(QStringLiteral("Length")))) {
        if (keyBits(length->IntValue()) % 8)
            refuse(kIllegalLength);
    }

    const PdfObject* cfm = filter->GetKey(QStringLiteral("CFM"));
    if (!cfm)
        return MethodNone;
    const PdfName* method = PdfObjectCast<PdfName>(cfm);
    if (!method) {
        refuse("PdfParser::SetupDecryptor: Illegal CFM value.");
        return MethodNone;
    }
    const QString& text = method->Text();
    if (text == QLatin1String("None"))
        return MethodNone;
    if (text == QLatin1String("V2"))
        return MethodRc4;
    if (text == QLatin1String("AESV2"))
        return MethodAesV2;
    // AES-256 takes the 32-byte file key of revision 5 as it is; an MD5-derived key
    // cannot stand in for it.
    if (text == QLatin1String("AESV3") && m_revision == 5)
        return MethodAesV3;
    unsupported(QStringLiteral("PdfParser::SetupDecryptor: Unsupported CFM value : ") + text);
    return MethodNone;
}

// ---------------------------------------------------------------------------------------
// Passwords and keys

bool PdfDecryptor::Authenticate(const QByteArray& password)
{
    m_opened = PasswordNone;
    if (!m_valid || m_unsupported)
        return false;
    const int length = std::min(int(password.size()), PdfMaxPasswordBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(password.constData());

    if (m_revision == 5) {
        if (ComputeKeyR5(bytes, length, false))
            m_opened = PasswordUser;
        else if (ComputeKeyR5(bytes, length, true))
            m_opened = PasswordOwner;
        return m_opened != PasswordNone;
    }

    unsigned char check[32];
    ComputeUserCheck(bytes, length, check);
    if (CompareCheck(check)) {
        m_opened = PasswordUser;
        return true;
    }
    unsigned char recovered[32];
    RecoverUserPassword(bytes, length, recovered);
    ComputeUserCheck(recovered, 32, check);
    if (CompareCheck(check)) {
        m_opened = PasswordOwner;
        return true;
    }
    m_fileKeyLength = 0;
    return false;
}

bool PdfDecryptor::CompareCheck(const unsigned char check[32]) const
{
    const int count = m_revision == 3 || m_revision == 4 ? 16 : 32;
    return std::memcmp(check, m_u, size_t(count)) == 0;
}

void PdfDecryptor::ComputeFileKey(const unsigned char* password, int length)
{
    unsigned char padded[32];
    const int used = std::min(length, 32);
    std::memcpy(padded, password, size_t(used));
    std::memcpy(padded + used, kPadding, size_t(32 - used));

    PdfMd5 md5;
    md5.Update(padded, 32);
    md5.Update(m_o, 32);
    appendLowBytes(md5, quint32(m_permissions), 4);
    md5.Update(m_documentId);
    if (m_revision >= 4 && !m_encryptMetadata)
        appendLowBytes(md5, 0xFFFFFFFFu, 4);
    unsigned char digest[PdfMd5::DigestSize];
    md5.Final(digest);

    const int keyLength = std::min(m_keyLength, int(PdfMd5::DigestSize));
    if (m_revision >= 3) {
        for (int i = 0; i < 50; ++i)
            PdfMd5::Digest(digest, size_t(keyLength), digest);
    }
    std::memcpy(m_fileKey, digest, size_t(keyLength));
    m_fileKeyLength = keyLength;
}

void PdfDecryptor::ComputeUserCheck(const unsigned char* password, int length, unsigned char check[32])
{
    ComputeFileKey(password, length);
    if (m_revision == 2) {
        PdfRc4(m_fileKey, m_fileKeyLength).Process(kPadding, check, 32);
        return;
    }
    PdfMd5 md5;
    md5.Update(kPadding, 32);
    md5.Update(m_documentId);
    md5.Final(check);
    unsigned char key[16];
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < m_fileKeyLength; ++k)
            key[k] = (unsigned char)(m_fileKey[k] ^ i);
        PdfRc4(key, m_fileKeyLength).Process(check, check, 16);
    }
    std::memcpy(check + 16, kPadding, 16);
}

void PdfDecryptor::RecoverUserPassword(const unsigned char* password, int length, unsigned char recovered[32]) const
{
    unsigned char padded[32];
    const int used = std::min(length, 32);
    std::memcpy(padded, password, size_t(used));
    std::memcpy(padded + used, kPadding, size_t(32 - used));
    unsigned char digest[PdfMd5::DigestSize];
    PdfMd5::Digest(padded, 32, digest);
    if (m_revision >= 3) {
        for (int i = 0; i < 50; ++i)
            PdfMd5::Digest(digest, PdfMd5::DigestSize, digest);
    }
    const int keyLength = std::min(m_keyLength, int(PdfMd5::DigestSize));
    std::memcpy(recovered, m_o, 32);
    if (m_revision == 2) {
        PdfRc4(digest, keyLength).Process(recovered, recovered, 32);
        return;
    }
    unsigned char key[16];
    for (int i = 19; i >= 0; --i) {
        for (int k = 0; k < keyLength; ++k)
            key[k] = (unsigned char)(digest[k] ^ i);
        PdfRc4(key, keyLength).Process(recovered, recovered, 32);
    }
}

bool PdfDecryptor::ComputeKeyR5(const unsigned char* password, int length, bool owner)
{
    const unsigned char* entry = owner ? m_o : m_u;
    auto hash = [&](const unsigned char* salt, unsigned char digest[32]) {
        PdfSha256 sha;
        sha.Update(password, size_t(length));
        sha.Update(salt, 8);
        if (owner)
            sha.Update(m_u, 48);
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
    if (aes.blockDecrypt(owner ? m_oe : m_ue, 256, m_fileKey) != 256)
        return false;
    m_fileKeyLength = 32;
    return true;
}

int PdfDecryptor::ComputeObjectKey(int objectNumber, int generation, Method method, unsigned char key[32]) const
{
    if (method == MethodAesV3) {
        std::memcpy(key, m_fileKey, 32);
        return 32;
    }
    PdfMd5 md5;
    md5.Update(m_fileKey, size_t(m_fileKeyLength));
    appendLowBytes(md5, quint32(objectNumber), 3);
    appendLowBytes(md5, quint32(generation), 2);
    if (method == MethodAesV2)
        md5.Update(kAesSalt, 4);
    md5.Final(key);
    // AES-128 needs 16 bytes whatever the file key's length: a file key under 11 bytes
    // takes the whole digest rather than a key AES cannot use.
    if (method == MethodAesV2)
        return PdfMd5::DigestSize;
    return std::min(m_fileKeyLength + 5, int(PdfMd5::DigestSize));
}

int PdfDecryptor::Decrypt(int objectNumber, int generation, char* bytes, int length, Target target) const
{
    if (length <= 0 || !bytes)
        return 0;
    const Method method = GetMethod(target);
    if (method == MethodNone || m_opened == PasswordNone)
        return length;
    unsigned char key[32];
    const int keyLength = ComputeObjectKey(objectNumber, generation, method, key);
    auto* data = reinterpret_cast<unsigned char*>(bytes);
    if (method == MethodRc4) {
        PdfRc4(key, keyLength).Process(data, data, length);
        return length;
    }
    return PdfAesCipher::DecryptCbcInPlace(key, keyLength, data, length);
}
