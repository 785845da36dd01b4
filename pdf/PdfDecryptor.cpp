#include "PdfDecryptor.h"

#include "PdfAesCipher.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfPasswordBytes.h"
#include "PdfRc4.h"
#include "PdfReportError.h"
#include "PdfStandardSecurity.h"
#include "PdfString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const char* const kIllegalLength = "PdfParser::SetupDecryptor: Illegal Length value.";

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
        if (bits < 40 || bits > 8 * PdfStandardSecurity::MaxMd5KeyLength || bits % 8) {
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
    const QByteArray used = password.left(PdfMaxPasswordBytes);

    if (m_revision == 5) {
        if (ComputeKeyR5(used, false))
            m_opened = PasswordUser;
        else if (ComputeKeyR5(used, true))
            m_opened = PasswordOwner;
        return m_opened != PasswordNone;
    }

    if (CompareCheck(ComputeUserCheck(used))) {
        m_opened = PasswordUser;
        return true;
    }
    const QByteArray recovered
        = PdfStandardSecurity::UserPasswordFromOwner(used, ownerValue(), m_revision, m_keyLength);
    if (CompareCheck(ComputeUserCheck(recovered))) {
        m_opened = PasswordOwner;
        return true;
    }
    m_fileKeyLength = 0;
    return false;
}

bool PdfDecryptor::CompareCheck(const QByteArray& check) const
{
    const int count = PdfStandardSecurity::UserValueCheckLength(m_revision);
    return check.size() >= count && std::memcmp(check.constData(), m_u, size_t(count)) == 0;
}

QByteArray PdfDecryptor::ComputeUserCheck(const QByteArray& password)
{
    const QByteArray fileKey = PdfStandardSecurity::FileKey(password, ownerValue(), m_permissions, m_documentId,
                                                            m_revision, m_keyLength, m_encryptMetadata);
    std::memcpy(m_fileKey, fileKey.constData(), size_t(fileKey.size()));
    m_fileKeyLength = fileKey.size();
    return PdfStandardSecurity::UserValue(fileKey, m_documentId, m_revision);
}

QByteArray PdfDecryptor::ownerValue() const
{
    return QByteArray(reinterpret_cast<const char*>(m_o), PdfStandardSecurity::PaddedPasswordSize);
}

bool PdfDecryptor::ComputeKeyR5(const QByteArray& password, bool owner)
{
    if (!PdfStandardSecurity::FileKeyR5(password, owner ? m_o : m_u, owner ? m_u : nullptr, owner ? m_oe : m_ue,
                                        m_fileKey))
        return false;
    m_fileKeyLength = PdfStandardSecurity::AesV3KeyLength;
    return true;
}

int PdfDecryptor::ComputeObjectKey(int objectNumber, int generation, Method method, unsigned char key[32]) const
{
    if (method == MethodAesV3) {
        std::memcpy(key, m_fileKey, PdfStandardSecurity::AesV3KeyLength);
        return PdfStandardSecurity::AesV3KeyLength;
    }
    return PdfStandardSecurity::ObjectKey(m_fileKey, m_fileKeyLength, objectNumber, generation,
                                          method == MethodAesV2, key);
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
