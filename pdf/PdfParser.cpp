// Loading: the header, the cross-reference chain, the security handler, the catalog and
// the page tree, in that order; every other aspect lives in a PdfParser*.cpp of its own.

#include "PdfParser.h"

#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfFilterChain.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfObjectHolder.h"
#include "PdfPasswordBytes.h"
#include "PdfReportError.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "PdfTokenizer.h"

namespace {

// The parser keeps "null" as the keyword it was written as.
bool isNull(const PdfObject* object)
{
    return object
        && (object->Kind() == PdfObject::KindNull
            || (object->Kind() == PdfObject::KindLiteralKeyword
                && static_cast<const PdfLiteral*>(object)->Text() == QLatin1String("null")));
}

}

PdfParser::PdfParser(const QString& fileName, const QString& password)
    : m_fileName(fileName)
    , m_password(password)
{
    if (m_file.OpenFile(fileName))
        init();
    else
        PdfReportError(0, "PdfParser::PdfParser: Cannot open the file.");
}

PdfParser::PdfParser(const QByteArray& bytes, const QString& password)
    : m_password(password)
{
    m_file.SetData(bytes);
    init();
}

void PdfParser::init()
{
    m_filterChain = std::make_unique<PdfFilterChain>([this](PdfObject* object) { return ResolveReference(object); },
                                                     m_file.Length());
    m_fileTokenizer = std::make_unique<PdfTokenizer>(&m_file);
    m_tokenizer = m_fileTokenizer.get();
    m_loaded = Load();
}

PdfParser::~PdfParser()
{
    m_objectStreams.clear();
    m_pages.clear();
    m_catalog.reset();
}

bool PdfParser::IsLoaded() const
{
    return m_file.Length() > 0 && m_loaded;
}

PdfDictionary* PdfParser::GetCatalog() const
{
    return PdfObjectCast<PdfDictionary>(m_catalog.get());
}

PdfXRefEntry PdfParser::GetXRefEntry(int objectNumber) const
{
    return unsigned(objectNumber) < m_entries.size() ? m_entries[size_t(objectNumber)] : PdfXRefEntry();
}

bool PdfParser::Load()
{
    m_fileSize = m_file.Length();
    m_version = m_fileTokenizer->ReadHeader();
    if (m_version.isEmpty())
        return false;
    if (!ParseXRef())
        return false;
    if (!SetupDecryptor())
        return false;

    PdfObjectHolder catalog(ResolveReference(m_trailer->GetKey(QStringLiteral("Root"))));
    if (catalog.kind() != PdfObject::KindDictionary) {
        PdfReportError(0, "PdfParser::Load: The trailer's /Root is no dictionary.");
        return false;
    }
    m_catalog = std::move(catalog);
    PdfDictionary* root = GetCatalog();

    {
        PdfObjectHolder version(ResolveReference(root->GetKey(QStringLiteral("Version"))));
        if (version.kind() == PdfObject::KindName) {
            const QString text = version.as<PdfName>()->Text();
            if (text > m_version)
                m_version = text;
        }
    }

    return readPageTree(root);
}

bool PdfParser::SetupDecryptor()
{
    PdfObject* entry = m_trailer->GetKey(QStringLiteral("Encrypt"));
    if (!entry || isNull(entry))
        return true;
    // Read while the encrypted flag is still clear: these strings are stored as they are.
    PdfObjectHolder encrypt(ResolveReference(entry));
    if (isNull(encrypt.get()))
        return true;
    if (entry->Kind() == PdfObject::KindReference)
        m_encryptNumber = entry->ObjectNumber();
    const PdfDictionary* dictionary = encrypt.kind() == PdfObject::KindDictionary ? encrypt.as<PdfDictionary>() : nullptr;

    QByteArray documentId;
    {
        PdfObjectHolder id(ResolveReference(m_trailer->GetKey(QStringLiteral("ID"))));
        if (id.kind() == PdfObject::KindArray && !id.as<PdfArray>()->Items().isEmpty()) {
            const PdfObject* first = id.as<PdfArray>()->Items().first();
            if (first && first->Kind() == PdfObject::KindString)
                documentId = static_cast<const PdfString*>(first)->Bytes();
        }
    }
    PdfObjectHolder cryptFilters(dictionary ? ResolveReference(dictionary->GetKey(QStringLiteral("CF"))) : nullptr);

    m_encrypted = true;
    m_decryptor = std::make_unique<PdfDecryptor>(dictionary,
        cryptFilters.kind() == PdfObject::KindDictionary ? cryptFilters.as<PdfDictionary>() : nullptr, documentId);
    if (m_decryptor->IsUnsupported()) {
        // No password can open it: say so, so that nobody is asked for one again.
        m_unsupported = true;
        PdfReportError(0, "PdfParser::SetupDecryptor: Unsupported security handler.");
        return false;
    }
    // Characters without an encoding of their own are tried as "?", as other programs
    // hash them.
    const PdfPasswordBytes password = PdfEncodePassword(m_password, m_decryptor->GetRevision());
    if (m_decryptor->Authenticate(password.bytes))
        return true;
    PdfReportError(0, "PdfParser::SetupDecryptor: Bad password.");
    return false;
}

int PdfParser::decrypt(char* bytes, int length, int objectNumber, int generation, PdfDecryptor::Target target)
{
    if (!m_decryptor || objectNumber == m_encryptNumber)
        return length;
    return m_decryptor->Decrypt(objectNumber, generation, bytes, length, target);
}

bool PdfParser::isStoredInClear(const PdfStream* stream) const
{
    // Cross-reference streams are never encrypted; the metadata stream is not when the
    // handler says /EncryptMetadata false.
    const PdfObject* type = stream->GetKey(QStringLiteral("Type"));
    return PdfIsName(type, "XRef") || (PdfIsName(type, "Metadata") && m_decryptor && !m_decryptor->GetEncryptMetadata());
}
