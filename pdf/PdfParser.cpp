#include "PdfParser.h"

#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfFilterChain.h"
#include "PdfIndirectReference.h"
#include "PdfLimits.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfNull.h"
#include "PdfNumber.h"
#include "PdfNumberText.h"
#include "PdfObjectHolder.h"
#include "PdfPasswordBytes.h"
#include "PdfReportError.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "PdfTokenizer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

const char* const kErrorReadingObjStm = "PdfParser::ParseOneObjStm: Error reading ObjStm.";

bool isName(const PdfObject* object, const char* text)
{
    return object && object->Kind() == PdfObject::KindName
        && static_cast<const PdfName*>(object)->Text() == QLatin1String(text);
}

// The parser keeps "null" as the keyword it was written as.
bool isNull(const PdfObject* object)
{
    return object
        && (object->Kind() == PdfObject::KindNull
            || (object->Kind() == PdfObject::KindLiteralKeyword
                && static_cast<const PdfLiteral*>(object)->Text() == QLatin1String("null")));
}

// The number a reference names; -1 for anything else.
int referenceNumber(const PdfObject* object)
{
    return object && object->Kind() == PdfObject::KindReference ? object->ObjectNumber() : -1;
}

qint64 toOffset(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 9.0e18)
        return std::numeric_limits<qint64>::max();
    if (value <= -9.0e18)
        return std::numeric_limits<qint64>::min();
    return qint64(value);
}

// Restores a value when the scope ends, on every way out.
template <class T>
class Restore
{
public:
    Restore(T& place, T value) : m_place(place), m_saved(place) { m_place = value; }
    ~Restore() { m_place = m_saved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    T& m_place;
    T m_saved;
};

// Marks an object number as being parsed for the scope; refused on re-entry, when too
// many parses are nested, or when the outermost one has already caused too many.
class ParsingGuard
{
public:
    ParsingGuard(std::vector<int>& parsing, int& nestedParses, int& damage, int number) : m_parsing(parsing)
    {
        auto refuse = [&](const char* message) {
            ++damage;
            PdfReportError(number, message);
        };
        if (std::find(parsing.begin(), parsing.end(), number) != parsing.end()) {
            refuse("PdfParser::ParseSingleObject: Object is already being parsed.");
            return;
        }
        if (int(parsing.size()) >= PdfLimits::MaxResolveDepth) {
            refuse("PdfParser::ParseSingleObject: Objects nested too deeply.");
            return;
        }
        if (parsing.empty()) {
            nestedParses = 0;
        } else if (++nestedParses > PdfLimits::MaxNestedParses) {
            refuse("PdfParser::ParseSingleObject: Too many objects parsed for one object.");
            return;
        }
        parsing.push_back(number);
        m_entered = true;
    }
    ~ParsingGuard()
    {
        if (m_entered)
            m_parsing.pop_back();
    }
    explicit operator bool() const { return m_entered; }

private:
    std::vector<int>& m_parsing;
    bool m_entered = false;
};

quint64 readBigEndian(const unsigned char* bytes, int width)
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

int clampToInt(quint64 value)
{
    return value > quint64(INT_MAX) ? INT_MAX : int(value);
}

// Objects in a parsed value, itself included; -1 when it holds a stream (not copied).
int countCopyable(const PdfObject* object)
{
    if (!object)
        return 0;
    int count = 1;
    auto add = [&count](const PdfObject* item) {
        const int n = countCopyable(item);
        if (n < 0 || count < 0)
            count = -1;
        else
            count += n;
    };
    if (object->Kind() == PdfObject::KindStream)
        return -1;
    if (object->Kind() == PdfObject::KindArray) {
        for (const PdfObject* item : static_cast<const PdfArray*>(object)->Items())
            add(item);
    } else if (object->Kind() == PdfObject::KindDictionary) {
        const auto& entries = static_cast<const PdfDictionary*>(object)->Entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            add(it.value());
    }
    return count;
}

// A deep copy of a parsed value without streams (see countCopyable), equal to what
// parsing the same bytes again gives.
PdfObject* copyParsed(const PdfObject* object)
{
    if (!object)
        return nullptr;
    PdfObject* copy = nullptr;
    switch (object->Kind()) {
    case PdfObject::KindNull:
        copy = new PdfNull;
        break;
    case PdfObject::KindBoolean:
        copy = new PdfBoolean(static_cast<const PdfBoolean*>(object)->Value());
        break;
    case PdfObject::KindNumber: {
        const auto* number = static_cast<const PdfNumber*>(object);
        copy = new PdfNumber(number->Text(), number->Value());
        break;
    }
    case PdfObject::KindString: {
        const auto* string = static_cast<const PdfString*>(object);
        auto* s = new PdfString(string->Bytes().constData(), string->Length());
        s->SetHex(string->IsHex());
        copy = s;
        break;
    }
    case PdfObject::KindName:
        copy = new PdfName(static_cast<const PdfName*>(object)->Text());
        break;
    case PdfObject::KindArray: {
        auto* array = new PdfArray;
        for (const PdfObject* item : static_cast<const PdfArray*>(object)->Items())
            array->Append(copyParsed(item));
        copy = array;
        break;
    }
    case PdfObject::KindDictionary: {
        auto* dict = new PdfDictionary;
        const auto& entries = static_cast<const PdfDictionary*>(object)->Entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it)
            dict->AddKey(it.key(), copyParsed(it.value()));
        copy = dict;
        break;
    }
    case PdfObject::KindReference:
        copy = new PdfIndirectReference(object->ObjectNumber(), object->Generation());
        break;
    default:
        copy = new PdfLiteral(object->Kind(), static_cast<const PdfLiteral*>(object)->Text());
        break;
    }
    copy->SetObjectNumber(object->ObjectNumber(), object->Generation());
    return copy;
}

}

// ---------------------------------------------------------------------------------------
// Construction and loading

PdfParser::PdfParser(const QString& fileName, const QString& password)
    : m_fileName(fileName)
    , m_password(password)
{
    if (m_file.OpenFile(fileName))
        init();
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
    if (catalog.kind() != PdfObject::KindDictionary)
        return false;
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

    PdfObject* pagesKey = root->GetKey(QStringLiteral("Pages"));
    PdfObjectHolder pages(ResolveReference(pagesKey));
    if (pages.kind() != PdfObject::KindDictionary)
        return false;
    return ParsePageTree(pages.as<PdfDictionary>(), 0, referenceNumber(pagesKey));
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
    return isName(type, "XRef") || (isName(type, "Metadata") && m_decryptor && !m_decryptor->GetEncryptMetadata());
}

void PdfParser::ResizeXRef(qint64 n)
{
    n = std::min<qint64>(n, qint64(PdfLimits::MaxObjectNumber) + 1);
    n = std::min<qint64>(n, m_fileSize * PdfLimits::MaxObjectNumbersPerFileByte + PdfLimits::ObjectNumberAllowance);
    if (n > qint64(m_entries.size()))
        m_entries.resize(size_t(n));
}

bool PdfParser::ParseXRef()
{
    PdfTokenizer& tokenizer = *m_fileTokenizer;
    const qint64 startXRef = tokenizer.GetStartXRef();
    if (startXRef >= 0)
        tokenizer.Seek(startXRef);
    if (startXRef < 0 || !tokenizer.NextToken() || tokenizer.Kind() != PdfTokenizer::TokenKeyword
        || !tokenizer.TextIs("startxref")) {
        PdfReportError(0, "PdfParser::ParseXRef: 'startxref' not found.");
        return false;
    }
    if (!tokenizer.NextToken() || tokenizer.Kind() != PdfTokenizer::TokenNumber) {
        PdfReportError(0, "PdfParser::ParseXRef:'startxref' is not followed by a number.");
        return false;
    }

    // One loop over the chain: at each offset a cross-reference stream or a classic
    // section, so chains that mix the two load.
    QSet<qint64> read;
    qint64 offset = tokenizer.GetTextAsInt64();
    for (int section = 0; offset >= 0 && section < PdfLimits::MaxXRefSections; ++section) {
        if (read.contains(offset))
            break;
        read.insert(offset);
        PdfDictionary* trailer = ParseXRefStream(offset);
        if (!trailer) {
            m_fileTokenizer->Seek(offset);
            trailer = ParseXRefSection(read);
        }
        if (!trailer) {
            if (section == 0)
                return false;
            break;   // an older section that fails ends the chain; the newer ones stand
        }
        const PdfNumber* prev = PdfObjectCast<PdfNumber>(trailer->GetKey(QStringLiteral("Prev")));
        offset = prev ? toOffset(prev->Value()) : -1;
        if (section == 0)
            m_trailer.reset(trailer);
        else
            delete trailer;
    }
    return m_trailer != nullptr;
}

PdfDictionary* PdfParser::ParseXRefStream(qint64 offset)
{
    PdfTokenizer& tokenizer = *m_fileTokenizer;
    tokenizer.Seek(offset);
    if (!tokenizer.NextToken() || tokenizer.Kind() != PdfTokenizer::TokenNumber)
        return nullptr;
    const int number = tokenizer.GetTextAsInt();
    if (!tokenizer.NextToken() || tokenizer.Kind() != PdfTokenizer::TokenNumber)
        return nullptr;
    const int generation = tokenizer.GetTextAsInt();
    if (!tokenizer.NextToken() || tokenizer.Kind() != PdfTokenizer::TokenKeyword || !tokenizer.TextIs("obj"))
        return nullptr;

    std::unique_ptr<PdfObject> object;
    {
        Restore<PdfTokenizer*> useFile(m_tokenizer, m_fileTokenizer.get());
        // Read before the security handler is set up: cross-reference streams are plain.
        object.reset(ParseObject(ObjectIdentity { number, generation, false }));
    }
    if (!object || object->Kind() != PdfObject::KindStream)
        return nullptr;
    auto* stream = static_cast<PdfStream*>(object.get());
    const PdfDictionary* dict = stream->Dictionary();
    if (!dict || !isName(dict->GetKey(QStringLiteral("Type")), "XRef"))
        return nullptr;
    const PdfNumber* size = PdfObjectCast<PdfNumber>(dict->GetKey(QStringLiteral("Size")));
    const PdfObject* w = dict->GetKey(QStringLiteral("W"));
    if (!size || !w || w->Kind() != PdfObject::KindArray)
        return nullptr;
    const auto* wArray = static_cast<const PdfArray*>(w);
    if (wArray->Count() < 3)
        return nullptr;
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        if (!PdfObjectCast<PdfNumber>(wArray->GetItem(i)))
            return nullptr;
        widths[i] = PdfNumberText::SaturatedInt(wArray->GetNumber(i));
        if (widths[i] < 0 || widths[i] > PdfLimits::MaxXRefFieldWidth)
            return nullptr;
    }
    const int sizeValue = size->IntValue();

    QVector<qint64> index;
    const PdfObject* indexObject = dict->GetKey(QStringLiteral("Index"));
    if (indexObject && indexObject->Kind() == PdfObject::KindArray) {
        const auto* indexArray = static_cast<const PdfArray*>(indexObject);
        for (int i = 0; i + 1 < indexArray->Count(); i += 2) {
            index.append(PdfNumberText::SaturatedInt(indexArray->GetNumber(i)));
            index.append(PdfNumberText::SaturatedInt(indexArray->GetNumber(i + 1)));
        }
    } else {
        index = { 0, sizeValue };
    }

    // Entries the trailer's size announces only matter once a section fills them: the
    // table never grows past what the file could hold.
    ResizeXRef(std::min<qint64>(sizeValue, m_fileSize));
    stream->SetObjectNumber(number, generation);
    GetStreamBytes(stream);

    const PdfDataSource* data = stream->Data();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data ? data->Bytes() : nullptr);
    const qint64 length = data ? data->Length() : 0;
    const int entryWidth = widths[0] + widths[1] + widths[2];
    qint64 pos = 0;
    for (int pair = 0; pair + 1 < index.size() && entryWidth > 0; pair += 2) {
        const qint64 first = index[pair];
        const qint64 available = (length - pos) / entryWidth;
        const qint64 count = std::min<qint64>(std::max<qint64>(index[pair + 1], 0), available);
        ResizeXRef(first + count);
        for (qint64 k = 0; k < count; ++k, pos += entryWidth) {
            const qint64 objectNumber = first + k;
            if (objectNumber < 0 || objectNumber >= qint64(m_entries.size()))
                continue;
            const unsigned char* entry = bytes + pos;
            const quint64 type = widths[0] == 0 ? PdfXRefEntry::TypeInUse : readBigEndian(entry, widths[0]);
            const quint64 field2 = readBigEndian(entry + widths[0], widths[1]);
            const quint64 field3 = readBigEndian(entry + widths[0] + widths[1], widths[2]);
            PdfXRefEntry& target = m_entries[size_t(objectNumber)];
            if (target.IsSet())
                continue;
            if (type == PdfXRefEntry::TypeFree) {
                target = { PdfXRefEntry::TypeFree, -1, 0 };
            } else if (type == PdfXRefEntry::TypeInUse) {
                target = { PdfXRefEntry::TypeInUse,
                           field2 > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(field2), clampToInt(field3) };
            } else if (type == PdfXRefEntry::TypeCompressed) {
                target = { PdfXRefEntry::TypeCompressed, qint64(clampToInt(field3)), clampToInt(field2) };
            }
        }
        if (count < index[pair + 1])
            break;   // the data is used up
    }
    if (number >= 0 && number < int(m_entries.size()))
        m_entries[size_t(number)].offset = -1;
    return stream->TakeDictionary();
}

PdfDictionary* PdfParser::ParseXRefSection(QSet<qint64>& readSections)
{
    PdfTokenizer& tokenizer = *m_fileTokenizer;
    Restore<PdfTokenizer*> useFile(m_tokenizer, m_fileTokenizer.get());
    if (!tokenizer.NextValidToken() || tokenizer.Kind() != PdfTokenizer::TokenKeyword || !tokenizer.TextIs("xref")) {
        PdfReportError(0, "PdfParser::ParseXRefSection: xref subsection not found.");
        return nullptr;
    }
    for (;;) {
        if (!tokenizer.NextValidToken()) {
            PdfReportError(0, "PdfParser::ParseXRefSection: Object number of the first object in this xref subsection not found.");
            return nullptr;
        }
        if (tokenizer.Kind() == PdfTokenizer::TokenKeyword && tokenizer.TextIs("trailer")) {
            PdfObject* object = ParseObject(ObjectIdentity());
            if (!object || object->Kind() != PdfObject::KindDictionary) {
                delete object;
                return nullptr;
            }
            auto* trailer = static_cast<PdfDictionary*>(object);
            if (const PdfNumber* size = PdfObjectCast<PdfNumber>(trailer->GetKey(QStringLiteral("Size"))))
                ResizeXRef(std::min<qint64>(size->IntValue(), m_fileSize));
            if (const PdfNumber* stm = PdfObjectCast<PdfNumber>(trailer->GetKey(QStringLiteral("XRefStm"))))
                readHybridStreams(toOffset(stm->Value()), readSections);
            return trailer;
        }
        if (tokenizer.Kind() != PdfTokenizer::TokenNumber) {
            PdfReportError(0, "PdfParser::ParseXRefSection: Object number of the first object in this xref subsection not found.");
            return nullptr;
        }
        qint64 first = tokenizer.GetTextAsInt();
        if (!tokenizer.NextValidToken() || tokenizer.Kind() != PdfTokenizer::TokenNumber) {
            PdfReportError(0, "PdfParser::ParseXRefSection: Number of entries in this xref subsection not found.");
            return nullptr;
        }
        const qint64 count = tokenizer.GetTextAsInt();
        qint64 end = first + count;
        if (first == 1) {
            // Some writers number the subsection of object 0 from 1.
            const qint64 mark = tokenizer.Pos();
            bool zero = tokenizer.NextValidToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber
                && tokenizer.GetTextAsInt64() == 0;
            zero = zero && tokenizer.NextValidToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber
                && tokenizer.GetTextAsInt64() == 65535;
            tokenizer.Seek(mark);
            if (zero) {
                first = 0;
                end = count;
            }
        }
        // Grow the table only as far as the bytes left could list entries.
        const qint64 fits = (tokenizer.Length() - tokenizer.Pos()) / PdfLimits::MinClassicXRefEntryBytes + 1;
        ResizeXRef(std::min(end, first + fits));
        for (qint64 objectNumber = first; objectNumber < end; ++objectNumber) {
            bool ok = tokenizer.NextValidToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber;
            const qint64 offset = ok ? tokenizer.GetTextAsInt64() : 0;
            ok = ok && tokenizer.NextValidToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber;
            const int generation = ok ? tokenizer.GetTextAsInt() : 0;
            ok = ok && tokenizer.NextValidToken() && tokenizer.Kind() == PdfTokenizer::TokenKeyword;
            const bool inUse = ok && tokenizer.TextIs("n");
            const bool free = ok && tokenizer.TextIs("f");
            if (!inUse && !free) {
                PdfReportError(0, "PdfParser:ReadXRefSection: Invalid cross-reference entry in this xref subsection.");
                return nullptr;
            }
            if (objectNumber < 0 || objectNumber > PdfLimits::MaxObjectNumber)
                continue;
            ResizeXRef(objectNumber + 1);
            if (objectNumber >= qint64(m_entries.size()))
                continue;
            PdfXRefEntry& entry = m_entries[size_t(objectNumber)];
            if (entry.IsSet())
                continue;
            entry = inUse ? PdfXRefEntry { PdfXRefEntry::TypeInUse, offset, generation }
                          : PdfXRefEntry { PdfXRefEntry::TypeFree, -1, 0 };
        }
    }
}

void PdfParser::readHybridStreams(qint64 offset, QSet<qint64>& readSections)
{
    for (int section = 0; offset >= 0 && section < PdfLimits::MaxXRefSections; ++section) {
        if (readSections.contains(offset))
            return;
        std::unique_ptr<PdfDictionary> dict(ParseXRefStream(offset));
        if (!dict)
            return;   // nothing read there: the chain may still read a classic table at it
        readSections.insert(offset);
        const PdfNumber* prev = PdfObjectCast<PdfNumber>(dict->GetKey(QStringLiteral("Prev")));
        offset = prev ? toOffset(prev->Value()) : -1;
    }
}

// ---------------------------------------------------------------------------------------
// Objects

PdfObject* PdfParser::ParseObject(const ObjectIdentity& identity)
{
    if (m_nestingDepth == 0)
        m_nestingExceeded = false;
    if (m_nestingExceeded || !m_tokenizer->NextValidToken())
        return nullptr;
    return parseValue(identity);
}

PdfObject* PdfParser::parseValue(const ObjectIdentity& identity)
{
    PdfTokenizer& tokenizer = *m_tokenizer;
    switch (tokenizer.Kind()) {
    case PdfTokenizer::TokenBoolean:
        return new PdfBoolean(tokenizer.TextIs("true"));
    case PdfTokenizer::TokenNumber:
        return new PdfNumber(tokenizer.GetTokenText(), tokenizer.GetTextAsDouble());
    case PdfTokenizer::TokenString: {
        int length = 0;
        const char* bytes = tokenizer.GetStringBytes(length);
        PdfString* string;
        if (identity.decrypt && length > 0) {
            QByteArray copy(bytes, length);
            length = decrypt(copy.data(), length, identity.number, identity.generation, PdfDecryptor::TargetString);
            string = new PdfString(copy.constData(), std::clamp(length, 0, copy.size()));
        } else {
            string = new PdfString(bytes, length);
        }
        string->SetHex(tokenizer.IsHex());
        return string;
    }
    case PdfTokenizer::TokenName:
        return new PdfName(tokenizer.GetTokenText());
    case PdfTokenizer::TokenArrayBegin:
        return ParseArray(identity);
    case PdfTokenizer::TokenDictBegin: {
        PdfObject* dict = ParseDictionary(identity);
        if (m_nestingExceeded)
            return dict;
        const qint64 mark = tokenizer.Pos();
        if (tokenizer.NextToken() && tokenizer.Kind() == PdfTokenizer::TokenKeyword && tokenizer.TextIs("stream")) {
            // The data starts after the end of line: LF, CR LF, or (tolerated) CR alone.
            const int c = tokenizer.ReadChar();
            if (c != 10) {
                const int next = tokenizer.ReadChar();
                if (next != 10)
                    tokenizer.UnreadChar(next);
            }
            auto* stream = new PdfStream(tokenizer.Pos());
            stream->SetDictionary(static_cast<PdfDictionary*>(dict));
            return stream;
        }
        tokenizer.Seek(mark);
        return dict;
    }
    case PdfTokenizer::TokenReference:
        return new PdfIndirectReference(tokenizer.GetReferenceNumber(), tokenizer.GetReferenceGeneration());
    default:
        return new PdfLiteral(-tokenizer.Kind(), tokenizer.GetTokenText());
    }
}

PdfObject* PdfParser::ParseDictionary(const ObjectIdentity& identity)
{
    auto* dict = new PdfDictionary;
    if (m_nestingDepth >= PdfLimits::MaxNestingDepth) {
        reportParseDamage(m_nestingDepth, "PdfParser::ParseObject: Objects nested too deeply.");
        m_nestingExceeded = true;
        return dict;
    }
    Restore<int> depth(m_nestingDepth, m_nestingDepth + 1);
    PdfTokenizer& tokenizer = *m_tokenizer;
    for (;;) {
        if (!tokenizer.NextValidToken() || tokenizer.Kind() == PdfTokenizer::TokenDictEnd)
            return dict;
        if (tokenizer.Kind() != PdfTokenizer::TokenName) {
            reportParseDamage(0, "PdfParser::ParseDictionary: Dictionary key is not a name.");
            return dict;
        }
        const QString key = tokenizer.GetTokenText();
        PdfObject* value = ParseObject(identity);
        if (!value)
            return dict;
        if (value->Kind() == PdfObject::KindLiteralDictEnd || value->Kind() == PdfObject::KindLiteralArrayEnd) {
            reportParseDamage(0, value->Kind() == PdfObject::KindLiteralDictEnd
                    ? "PdfParser::ParseDictionary: Unexpected '>>'."
                    : "PdfParser::ParseDictionary: Unexpected ']'.");
            delete value;
            return dict;
        }
        dict->AddKey(key, value);
    }
}

PdfObject* PdfParser::ParseArray(const ObjectIdentity& identity)
{
    auto* array = new PdfArray;
    if (m_nestingDepth >= PdfLimits::MaxNestingDepth) {
        reportParseDamage(m_nestingDepth, "PdfParser::ParseObject: Objects nested too deeply.");
        m_nestingExceeded = true;
        return array;
    }
    Restore<int> depth(m_nestingDepth, m_nestingDepth + 1);
    for (;;) {
        PdfObject* item = ParseObject(identity);
        if (!item)
            return array;
        if (item->Kind() == PdfObject::KindLiteralArrayEnd) {
            delete item;
            return array;
        }
        if (item->Kind() == PdfObject::KindLiteralDictEnd) {
            reportParseDamage(0, "PdfParser::ParseArray: Unexpected '>>'.");
            delete item;
            return array;
        }
        array->Append(item);
    }
}

PdfObject* PdfParser::parseIndirectAt(qint64 offset)
{
    Restore<PdfTokenizer*> useFile(m_tokenizer, m_fileTokenizer.get());
    PdfTokenizer& tokenizer = *m_fileTokenizer;
    tokenizer.Seek(offset);
    if (!tokenizer.NextValidToken() || tokenizer.Kind() != PdfTokenizer::TokenNumber) {
        reportParseDamage(0, "PdfParser::ParseSingleObject: Invalid object number.");
        return nullptr;
    }
    ObjectIdentity identity;
    identity.number = tokenizer.GetTextAsInt();
    if (!tokenizer.NextValidToken() || tokenizer.Kind() != PdfTokenizer::TokenNumber) {
        reportParseDamage(0, "PdfParser::ParseSingleObject: Invalid generation number.");
        return nullptr;
    }
    identity.generation = tokenizer.GetTextAsInt();
    if (!tokenizer.NextValidToken() || tokenizer.Kind() != PdfTokenizer::TokenKeyword || !tokenizer.TextIs("obj")) {
        reportParseDamage(0, "PdfParser::ParseSingleObject: Token 'obj' expected.");
        return nullptr;
    }
    // Strings are decrypted with the pair of the header that holds them.
    identity.decrypt = m_encrypted;
    PdfObject* object = ParseObject(identity);
    if (object)
        object->SetObjectNumber(identity.number, identity.generation);
    return object;
}

PdfObject* PdfParser::ParseSingleObject(int objectNumber)
{
    if (objectNumber < 0 || objectNumber >= int(m_entries.size()))
        return nullptr;
    const PdfXRefEntry entry = m_entries[size_t(objectNumber)];
    if (!entry.HoldsObject())
        return nullptr;
    if (entry.type == PdfXRefEntry::TypeInUse && entry.offset < 0)
        return nullptr;
    ParsingGuard guard(m_parsing, m_nestedParses, m_parseDamage, objectNumber);
    if (!guard)
        return nullptr;

    PdfObject* object = nullptr;
    if (entry.type == PdfXRefEntry::TypeInUse) {
        object = parseIndirectAt(entry.offset);
    } else {
        const int index = int(std::clamp<qint64>(entry.offset, -1, INT_MAX));
        std::unique_ptr<PdfStream> uncached;   // set when the stream was not kept
        if (PdfStream* stream = lookupObjectStream(entry.generation, uncached))
            object = ParseOneObjStm(stream, index);
        if (object)
            object->SetObjectNumber(objectNumber, 0);
    }
    if (!object)
        return nullptr;
    if (object->Kind() == PdfObject::KindStream)
        GetStreamBytes(static_cast<PdfStream*>(object));
    return object;
}

PdfStream* PdfParser::lookupObjectStream(int streamNumber, std::unique_ptr<PdfStream>& uncached)
{
    auto found = m_objectStreams.find(streamNumber);
    if (found != m_objectStreams.end())
        return found->second.get();
    if (m_badObjectStreams.contains(streamNumber))
        return nullptr;
    if (streamNumber < 0 || streamNumber >= int(m_entries.size()))
        return nullptr;
    const PdfXRefEntry entry = m_entries[size_t(streamNumber)];
    ParsingGuard guard(m_parsing, m_nestedParses, m_parseDamage, streamNumber);
    if (!guard)
        return nullptr;   // its own decoding asked for one of its objects
    if (entry.type != PdfXRefEntry::TypeInUse || entry.offset < 0) {
        m_badObjectStreams.insert(streamNumber);
        return nullptr;
    }
    std::unique_ptr<PdfObject> object(parseIndirectAt(entry.offset));
    if (!object || object->Kind() != PdfObject::KindStream) {
        // Remembered, so that every object said to be in it does not parse it again.
        m_badObjectStreams.insert(streamNumber);
        return nullptr;
    }
    auto* stream = static_cast<PdfStream*>(object.release());
    // Decoded here, while it is marked as being parsed, with its own header's pair.
    GetStreamBytes(stream);
    if (stream->IsIncompletelyDecoded())
        ++m_parseDamage;   // its objects are read from what could be decoded
    const qint64 size = stream->Data() ? stream->Data()->Length() : 0;
    if (m_cachedObjectStreamBytes + size > PdfLimits::MaxCachedObjectStreamCaps * PdfLimits::MaxDecodedBytes()) {
        // Past the cache bound the caller owns it for this one lookup.
        uncached.reset(stream);
        return stream;
    }
    m_cachedObjectStreamBytes += size;
    m_objectStreams[streamNumber].reset(stream);
    return stream;
}

PdfObject* PdfParser::ParseOneObjStm(PdfStream* stream, int index)
{
    int first = 0;
    {
        PdfObjectHolder value(ResolveReference(stream->GetKey(QStringLiteral("First"))));
        if (value.kind() != PdfObject::KindNumber) {
            reportParseDamage(0, kErrorReadingObjStm);
            return nullptr;
        }
        first = value.as<PdfNumber>()->IntValue();
    }
    if (!stream->Data())
        GetStreamBytes(stream);
    int count = -1;
    if (!stream->OffsetsParsed()) {
        PdfObjectHolder value(ResolveReference(stream->GetKey(QStringLiteral("N"))));
        if (value.kind() == PdfObject::KindNumber)
            count = value.as<PdfNumber>()->IntValue();
    }

    // Strings inside an object stream were decrypted with the stream itself.
    const ObjectIdentity plain;
    // One tokenizer serves every lookup (its text cache stays warm); a lookup made while
    // it is in use gets one of its own.
    std::unique_ptr<PdfTokenizer> own;
    if (!m_objStmTokenizer)
        m_objStmTokenizer = std::make_unique<PdfTokenizer>(stream->Data());
    else if (m_tokenizer == m_objStmTokenizer.get())
        own = std::make_unique<PdfTokenizer>(stream->Data());
    PdfTokenizer& tokenizer = own ? *own : *m_objStmTokenizer;
    tokenizer.SetSource(stream->Data());
    Restore<PdfTokenizer*> useStream(m_tokenizer, &tokenizer);
    // What a tokenizer of its own finds stays counted after it is gone.
    struct CountDamage
    {
        const PdfTokenizer* own;
        int& damage;
        ~CountDamage()
        {
            if (own)
                damage += own->ErrorCount();
        }
    } countDamage { own.get(), m_parseDamage };

    if (stream->OffsetsParsed()) {
        const int offset = stream->GetObjStmOffset(index);
        if (offset < 1) {
            reportParseDamage(0, kErrorReadingObjStm);
            return nullptr;
        }
        tokenizer.Seek(offset);
        return ParseObject(plain);
    }

    // The same data gives the same failure every time: remember it as no offsets.
    QVector<int> offsets;
    if (count < 0) {
        stream->SetOffsets(offsets);
        reportParseDamage(0, kErrorReadingObjStm);
        return nullptr;
    }
    for (int i = 0; i < count; ++i) {
        const bool ok = tokenizer.NextToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber
            && tokenizer.NextToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber;
        if (!ok) {
            stream->SetOffsets(QVector<int>());
            reportParseDamage(0, kErrorReadingObjStm);
            return nullptr;
        }
        offsets.append(int(std::clamp<qint64>(qint64(tokenizer.GetTextAsInt()) + first, INT_MIN, INT_MAX)));
    }
    stream->SetOffsets(offsets);
    if (index < 0 || index >= count) {
        reportParseDamage(0, kErrorReadingObjStm);
        return nullptr;
    }
    tokenizer.Seek(offsets[index]);
    return ParseObject(plain);
}

void PdfParser::reportParseDamage(int code, const char* message)
{
    ++m_parseDamage;
    PdfReportError(code, message);
}

int PdfParser::parseDamage() const
{
    return m_parseDamage + m_fileTokenizer->ErrorCount() + (m_objStmTokenizer ? m_objStmTokenizer->ErrorCount() : 0);
}

PdfObject* PdfParser::GetObject(int objectNumber)
{
    if (objectNumber < 0 || objectNumber >= int(m_entries.size()))
        return nullptr;
    // A fresh object the caller owns: marked like a resolved reference, so one rule
    // ("delete exactly when temporary") covers both.
    PdfObject* object = ParseSingleObject(objectNumber);
    if (object)
        object->SetTemporary(true);
    return object;
}

PdfObject* PdfParser::ResolveReference(PdfObject* object)
{
    if (!object || object->Kind() != PdfObject::KindReference)
        return object;
    return GetObject(object->ObjectNumber());
}

// ---------------------------------------------------------------------------------------
// Stream contents and the filter chain

void PdfParser::ReadRawStream(PdfStream* stream, const ObjectIdentity& identity)
{
    qint64 length = -1;
    {
        PdfObjectHolder value(ResolveReference(stream->GetKey(QStringLiteral("Length"))));
        if (value.kind() == PdfObject::KindNumber)
            length = value.as<PdfNumber>()->IntValue();
    }
    m_fileTokenizer->Seek(stream->DataOffset());
    PdfDataSource* raw = m_fileTokenizer->ReadToSource(length);
    if (identity.decrypt && length > 0 && raw->Length() == length && !isStoredInClear(stream)) {
        QByteArray bytes = raw->Data();
        const int decrypted
            = decrypt(bytes.data(), bytes.size(), identity.number, identity.generation, PdfDecryptor::TargetStream);
        bytes.truncate(std::clamp(decrypted, 0, bytes.size()));
        raw->SetData(bytes);
    }
    stream->SetData(raw);
}

void PdfParser::GetStreamBytes(PdfStream* stream)
{
    ReadRawStream(stream, ObjectIdentity { stream->ObjectNumber(), stream->Generation(), m_encrypted });
    m_filterChain->Decode(stream);
}

// ---------------------------------------------------------------------------------------
// Page tree, page attributes, document information

bool PdfParser::ParsePageTree(PdfDictionary* node, int depth, int number)
{
    // Guarded by the number the node was resolved under (its header may give any number,
    // -1 included); a node written directly has none.
    if (number >= 0) {
        if (m_walkedPageNodes.contains(number))
            return true;   // a tree that refers back to an ancestor ends here
        m_walkedPageNodes.insert(number);
    }
    if (depth > PdfLimits::MaxPageTreeDepth) {
        PdfReportError(depth, "PdfParser::ParsePageTree: Page tree nested too deeply.");
        return false;
    }
    PdfObject* kidsKey = node->GetKey(QStringLiteral("Kids"));
    PdfObjectHolder kids(ResolveReference(kidsKey));
    if (!kids) {
        PdfReportError(0, "PdfParser::ParsePageTree: Cannot find /Kids in current /Page-Dictionary");
        return false;
    }
    if (kids.kind() != PdfObject::KindArray)
        return true;
    // A /Kids array named by reference is walked once: Pages nodes written directly in
    // it have no number of their own to stop a tree that shares it from growing
    // exponentially.
    if (const int kidsNumber = referenceNumber(kidsKey); kidsNumber >= 0) {
        if (m_walkedKidsArrays.contains(kidsNumber))
            return true;
        m_walkedKidsArrays.insert(kidsNumber);
    }
    auto* array = kids.as<PdfArray>();
    bool result = true;
    for (int i = 0; i < array->Count(); ++i) {
        PdfObject* item = array->GetItem(i);
        if (!item)
            continue;
        PdfObjectHolder kid(ResolveReference(item));
        if (kid.kind() != PdfObject::KindDictionary)
            continue;   // no page can be made of anything else
        auto* dict = kid.as<PdfDictionary>();
        if (dict->GetName(QStringLiteral("Type")) == QLatin1String("Pages")) {
            if (result)
                result = ParsePageTree(dict, depth + 1, referenceNumber(item));
            continue;
        }
        // A page written directly inside /Kids belongs to the array, which may be a
        // temporary about to be deleted: take it out so the parser owns every page.
        if (!dict->IsTemporary())
            array->TakeItem(i);
        kid.release();
        dict->SetTemporary(false);
        m_pages.emplace_back(dict);
    }
    return result;
}

PdfDictionary* PdfParser::GetPage(int pageIndex) const
{
    return unsigned(pageIndex) < m_pages.size() ? m_pages[size_t(pageIndex)].get() : nullptr;
}

int PdfParser::GetPageIndex(int objectNumber) const
{
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->ObjectNumber() == objectNumber)
            return int(i) + 1;
    }
    return -1;
}

PdfObject* PdfParser::findInherited(PdfDictionary* page, const QString& key)
{
    // Resolved ancestors stay alive until the answer is taken: a /Parent written directly
    // inside one belongs to it, so they are released newest first.
    struct Ancestors
    {
        std::vector<PdfObjectHolder> held;
        ~Ancestors()
        {
            while (!held.empty())
                held.pop_back();
        }
    } ancestors;
    QSet<int> visited;
    if (page->ObjectNumber() >= 0)
        visited.insert(page->ObjectNumber());
    PdfDictionary* current = page;
    // Who owns current: the page, a temporary ancestor, or the ancestor cache.
    enum { OwnedByPage, OwnedByTemporary, OwnedByCache } owner = OwnedByPage;
    for (int step = 0; step <= PdfLimits::MaxParentChain; ++step) {
        if (PdfObject* value = current->GetKey(key)) {
            PdfObject* resolved = ResolveReference(value);
            if (resolved == value && owner == OwnedByCache) {
                // The cache keeps its node: the caller gets a temporary copy of the value.
                resolved = copyParsed(value);
                resolved->SetTemporary(true);
            } else if (resolved == value && owner == OwnedByTemporary) {
                // A direct value inside a temporary ancestor: hand it over as a temporary
                // of its own, so the caller keeps "delete exactly when temporary".
                current->TakeKey(key);
                value->SetTemporary(true);
            }
            return resolved;
        }
        bool cached = false;
        PdfObjectHolder parent(resolveAncestor(current->GetKey(QStringLiteral("Parent")), cached));
        if (parent.kind() != PdfObject::KindDictionary)
            return nullptr;
        const int number = parent->ObjectNumber();
        if (number >= 0) {
            if (visited.contains(number))
                return nullptr;
            visited.insert(number);
        }
        if (cached)
            owner = OwnedByCache;
        else if (parent->IsTemporary())
            owner = OwnedByTemporary;
        current = parent.as<PdfDictionary>();
        ancestors.held.push_back(std::move(parent));
    }
    return nullptr;
}

PdfObject* PdfParser::resolveAncestor(PdfObject* parent, bool& cached)
{
    cached = false;
    if (!parent || parent->Kind() != PdfObject::KindReference)
        return parent;
    const int number = parent->ObjectNumber();
    auto found = m_ancestors.find(number);
    if (found != m_ancestors.end()) {
        cached = true;
        return found->second.get();
    }
    // Kept only when its parse met no damage: reading it again would give the same node
    // and, again, nothing to report; a damaged one is read anew, its damage reported each
    // time as for any other object.
    const int damage = parseDamage();
    PdfObject* object = ResolveReference(parent);
    if (!object || object->Kind() != PdfObject::KindDictionary || parseDamage() != damage)
        return object;
    const int objects = countCopyable(object);
    if (objects < 0 || objects > PdfLimits::MaxCachedAncestorObjects - m_ancestorObjects)
        return object;
    m_ancestorObjects += objects;
    object->SetTemporary(false);
    m_ancestors[number].reset(static_cast<PdfDictionary*>(object));
    cached = true;
    return object;
}

int PdfParser::GetInheritedRotate(PdfDictionary* page)
{
    PdfObjectHolder value(findInherited(page, QStringLiteral("Rotate")));
    return value.kind() == PdfObject::KindNumber ? value.as<PdfNumber>()->IntValue() : 0;
}

std::optional<QVector<double>> PdfParser::GetInheritedBox(PdfDictionary* page, const QString& key)
{
    PdfObjectHolder value(findInherited(page, key));
    if (value.kind() != PdfObject::KindArray)
        return std::nullopt;
    const auto* array = value.as<PdfArray>();
    QVector<double> box;
    box.reserve(array->Count());
    for (int i = 0; i < array->Count(); ++i)
        box.append(array->GetNumber(i));
    return box;
}

PdfObject* PdfParser::GetInheritedResources(PdfDictionary* page)
{
    return findInherited(page, QStringLiteral("Resources"));
}

int PdfParser::GetPageRotate(int pageIndex)
{
    PdfDictionary* page = GetPage(pageIndex);
    return page ? GetInheritedRotate(page) : 0;
}

std::optional<QVector<double>> PdfParser::GetPageBox(int pageIndex, const QString& key)
{
    PdfDictionary* page = GetPage(pageIndex);
    if (!page)
        return std::nullopt;
    std::optional<QVector<double>> box = GetInheritedBox(page, key);
    if (box || key == QLatin1String("MediaBox"))
        return box;
    // A missing crop box is the media box; a missing art, trim or bleed box the crop box.
    return GetPageBox(pageIndex, key == QLatin1String("CropBox") ? QStringLiteral("MediaBox") : QStringLiteral("CropBox"));
}

PdfObject* PdfParser::GetPageResources(int pageIndex)
{
    PdfDictionary* page = GetPage(pageIndex);
    return page ? GetInheritedResources(page) : nullptr;
}

PdfObject* PdfParser::GetPageAnnots(int pageIndex)
{
    PdfDictionary* page = GetPage(pageIndex);
    return page ? ResolveReference(page->GetKey(QStringLiteral("Annots"))) : nullptr;
}

void PdfParser::GetPageContents(int pageIndex, QVector<PdfObject*>& contents)
{
    PdfDictionary* page = GetPage(pageIndex);
    if (!page)
        return;
    QSet<int> arrays;
    CollectContents(page->GetKey(QStringLiteral("Contents")), contents, arrays, 0, nullptr);
}

void PdfParser::GetPageContents(int pageIndex, QVector<PdfObject*>& contents, QVector<int>& referenceNumbers)
{
    PdfDictionary* page = GetPage(pageIndex);
    if (!page)
        return;
    QSet<int> arrays;
    CollectContents(page->GetKey(QStringLiteral("Contents")), contents, arrays, 0, &referenceNumbers);
}

void PdfParser::CollectContents(PdfObject* object, QVector<PdfObject*>& contents, QSet<int>& arrays, int depth,
    QVector<int>* referenceNumbers)
{
    if (!object || depth > PdfLimits::MaxContentsDepth)
        return;
    if (object->Kind() == PdfObject::KindArray) {
        for (PdfObject* item : static_cast<PdfArray*>(object)->Items())
            CollectContents(item, contents, arrays, depth + 1, referenceNumbers);
        return;
    }
    if (object->Kind() != PdfObject::KindReference)
        return;
    PdfObjectHolder resolved(ResolveReference(object));
    if (resolved.kind() == PdfObject::KindStream) {
        contents.append(resolved.release());
        if (referenceNumbers)
            referenceNumbers->append(object->ObjectNumber());
    } else if (resolved.kind() == PdfObject::KindArray) {
        // An array that lists itself, directly or through others, is walked once, by the
        // number it was resolved under (its header may give any number, -1 included).
        const int number = object->ObjectNumber();
        if (arrays.contains(number))
            return;
        arrays.insert(number);
        for (PdfObject* item : resolved.as<PdfArray>()->Items())
            CollectContents(item, contents, arrays, depth + 1, referenceNumbers);
    }
}

PdfObject* PdfParser::GetOutlines()
{
    PdfDictionary* catalog = GetCatalog();
    return catalog ? ResolveReference(catalog->GetKey(QStringLiteral("Outlines"))) : nullptr;
}

PdfObject* PdfParser::GetDests()
{
    PdfDictionary* catalog = GetCatalog();
    if (!catalog)
        return nullptr;
    PdfObject* namesKey = catalog->GetKey(QStringLiteral("Names"));
    if (!namesKey)
        return ResolveReference(catalog->GetKey(QStringLiteral("Dests")));
    PdfObjectHolder names(ResolveReference(namesKey));
    if (names.kind() != PdfObject::KindDictionary)
        return nullptr;
    auto* namesDict = names.as<PdfDictionary>();
    PdfObject* dests = namesDict->GetKey(QStringLiteral("Dests"));
    PdfObject* resolved = ResolveReference(dests);
    if (resolved && resolved == dests && names->IsTemporary()) {
        namesDict->TakeKey(QStringLiteral("Dests"));
        resolved->SetTemporary(true);
    }
    return resolved;
}

bool PdfParser::ReadInfo(PdfInfo& info)
{
    if (!m_trailer)
        return false;
    PdfObjectHolder dict(ResolveReference(m_trailer->GetKey(QStringLiteral("Info"))));
    if (dict.kind() != PdfObject::KindDictionary)
        return false;
    for (int i = 0; PdfInfoKeys[i][0] != '\0'; ++i) {
        // An indirect value is resolved and kept: the next save writes these values back.
        PdfObjectHolder value(ResolveReference(dict.as<PdfDictionary>()->GetKey(QLatin1String(PdfInfoKeys[i]))));
        if (value.kind() == PdfObject::KindString)
            (info.*PdfInfoSetters[i])(value.as<PdfString>()->Text());
    }
    return true;
}
