// Objects: parsing at a tokenizer position, indirect objects in the file and in object
// streams, resolving references, and a stream's raw bytes before the filter chain.

#include "PdfParser.h"

#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfFilterChain.h"
#include "PdfIndirectReference.h"
#include "PdfLimits.h"
#include "PdfLiteral.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfReportError.h"
#include "PdfRestore.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "PdfTokenizer.h"

#include <algorithm>
#include <climits>

namespace {

const char* const kErrorReadingObjStm = "PdfParser::ParseOneObjStm: Error reading ObjStm.";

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

}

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
        // Some writers put a comment between the dictionary and the keyword.
        bool more = tokenizer.NextToken();
        while (more && tokenizer.Kind() == PdfTokenizer::TokenComment)
            more = tokenizer.NextToken();
        if (more && tokenizer.Kind() == PdfTokenizer::TokenKeyword && tokenizer.TextIs("stream")) {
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

// One level more would pass the nesting bound: the container ends empty there, and so
// does the whole parse (the parser recurses per level).
bool PdfParser::nestingExceeded()
{
    if (m_nestingDepth < PdfLimits::MaxNestingDepth)
        return false;
    reportParseDamage(m_nestingDepth, "PdfParser::ParseObject: Objects nested too deeply.");
    m_nestingExceeded = true;
    return true;
}

PdfObject* PdfParser::ParseDictionary(const ObjectIdentity& identity)
{
    auto* dict = new PdfDictionary;
    if (nestingExceeded())
        return dict;
    PdfRestore<int> depth(m_nestingDepth, m_nestingDepth + 1);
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
    if (nestingExceeded())
        return array;
    PdfRestore<int> depth(m_nestingDepth, m_nestingDepth + 1);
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
    PdfRestore<PdfTokenizer*> useFile(m_tokenizer, m_fileTokenizer.get());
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
            object = ParseOneObjStm(stream, objectNumber, index);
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

PdfObject* PdfParser::ParseOneObjStm(PdfStream* stream, int objectNumber, int index)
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
    PdfRestore<PdfTokenizer*> useStream(m_tokenizer, &tokenizer);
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

    if (!stream->OffsetsParsed() && !readObjStmIndex(stream, tokenizer, first, count))
        return nullptr;
    // The cross-reference index may be wrong (one wrapped at two bytes has been seen):
    // the header's pairs say which object is where, and another object is never taken
    // for the one asked for.
    if (stream->GetObjStmNumber(index) != objectNumber) {
        const bool noPairs = stream->GetObjStmNumber(0) < 0;   // its header could not be read
        index = stream->FindObjStmIndex(objectNumber);
        if (index < 0) {
            if (noPairs)
                reportParseDamage(0, kErrorReadingObjStm);
            else
                reportParseDamage(objectNumber, "PdfParser::ParseOneObjStm: Object not in ObjStm.");
            return nullptr;
        }
    }
    const int offset = stream->GetObjStmOffset(index);
    if (offset < 1) {
        reportParseDamage(0, kErrorReadingObjStm);
        return nullptr;
    }
    tokenizer.Seek(offset);
    return ParseObject(plain);
}

bool PdfParser::readObjStmIndex(PdfStream* stream, PdfTokenizer& tokenizer, int first, int count)
{
    // The same data gives the same failure every time: it is remembered as no pairs.
    QVector<int> numbers;
    QVector<int> offsets;
    bool ok = count >= 0;
    // A pair takes at least four bytes: a hostile count sizes nothing beyond the data.
    const int pairs = int(std::min<qint64>(std::max(count, 0), stream->Data()->Length() / 4));
    numbers.reserve(pairs);
    offsets.reserve(pairs);
    for (int i = 0; ok && i < count; ++i) {
        ok = tokenizer.NextToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber;
        const int number = ok ? tokenizer.GetTextAsInt() : -1;
        ok = ok && tokenizer.NextToken() && tokenizer.Kind() == PdfTokenizer::TokenNumber;
        if (ok) {
            numbers.append(number);
            offsets.append(int(std::clamp<qint64>(qint64(tokenizer.GetTextAsInt()) + first, INT_MIN, INT_MAX)));
        }
    }
    if (!ok) {
        stream->SetObjStmIndex(QVector<int>(), QVector<int>());
        reportParseDamage(0, kErrorReadingObjStm);
        return false;
    }
    stream->SetObjStmIndex(numbers, offsets);
    return true;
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
