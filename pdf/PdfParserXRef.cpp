// The cross-reference chain: classic sections, cross-reference streams and hybrid
// files, newest first, an older section only filling entries that are still unset.

#include "PdfParser.h"

#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfLimits.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfNumberText.h"
#include "PdfReportError.h"
#include "PdfRestore.h"
#include "PdfStream.h"
#include "PdfTokenizer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Turns a PDF number into a file offset. Casting a double outside the range of qint64 is undefined
// in C++, so large values are pinned first: 1e300 becomes the largest qint64 and NaN becomes 0.
// Fractions are cut, so 116.7 gives 116.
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

// Reads the first byte as the most significant, so 02 58 gives 2 * 256 + 88 = 600. A width of 0
// reads nothing and gives 0, which is how an absent field comes out.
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

}

// Only ever grows the table, and may stop short of n: one cap comes from the highest object number
// (plus one, as object 0 has a slot too), the other from the file size. Callers must therefore
// compare with m_entries.size() again before they index. A negative n changes nothing.
void PdfParser::ResizeXRef(qint64 n)
{
    n = std::min<qint64>(n, qint64(PdfLimits::MaxObjectNumber) + 1);
    n = std::min<qint64>(n, m_fileSize * PdfLimits::MaxObjectNumbersPerFileByte + PdfLimits::ObjectNumberAllowance);
    if (n > qint64(m_entries.size()))
        m_entries.resize(size_t(n));
}

// Finds the newest section through startxref and follows Prev from there to older ones. It fails
// when startxref or the newest section cannot be read. The newest section's trailer becomes
// m_trailer; those of older sections only supply the next Prev.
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
        // A Prev that leads back to a section already read, say 900 to 400 to 900, ends the chain
        // here. The set also holds the offsets that readHybridStreams has read.
        if (read.contains(offset))
            break;
        read.insert(offset);
        // Trying the stream form first does no harm to a classic section: every null return in
        // ParseXRefStream comes before it touches the table. It has moved the tokenizer, though,
        // hence the Seek back to the offset.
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
        // Taken before the trailer is handed over or deleted below. Without a Prev the offset
        // becomes -1, which ends the loop.
        const PdfNumber* prev = PdfObjectCast<PdfNumber>(trailer->GetKey(QStringLiteral("Prev")));
        offset = prev ? toOffset(prev->Value()) : -1;
        if (section == 0)
            m_trailer.reset(trailer);
        else
            delete trailer;
    }
    return m_trailer != nullptr;
}

// The first section to fill an entry wins, so sections must be parsed newest first. There is no
// bounds check here: the caller must have made sure that objectNumber lies inside m_entries.
bool PdfParser::fillEntry(qint64 objectNumber, const PdfXRefEntry& entry)
{
    PdfXRefEntry& target = m_entries[size_t(objectNumber)];
    if (target.IsSet())
        return false;
    target = entry;
    return true;
}

// Reads the cross-reference stream at offset into the table and returns its dictionary, which the
// caller then owns and which serves as the section's trailer. Null means that no usable stream of
// this kind starts there.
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

    // Whether a newer section had given the stream's number to something else.
    const bool numberTaken = number >= 0 && size_t(number) < m_entries.size() && m_entries[size_t(number)].IsSet();

    // Owns the parsed object, so each early return below frees it.
    std::unique_ptr<PdfObject> object;
    {
        PdfRestore<PdfTokenizer*> useFile(m_tokenizer, m_fileTokenizer.get());
        // Read before the security handler is set up: cross-reference streams are plain.
        object.reset(ParseObject(ObjectIdentity { number, generation, false }));
    }
    if (!object || object->Kind() != PdfObject::KindStream)
        return nullptr;
    auto* stream = static_cast<PdfStream*>(object.get());
    const PdfDictionary* dict = stream->Dictionary();
    if (!dict || !PdfIsName(dict->GetKey(QStringLiteral("Type")), "XRef"))
        return nullptr;
    const PdfNumber* size = PdfObjectCast<PdfNumber>(dict->GetKey(QStringLiteral("Size")));
    const PdfObject* w = dict->GetKey(QStringLiteral("W"));
    if (!size || !w || w->Kind() != PdfObject::KindArray)
        return nullptr;
    const auto* wArray = static_cast<const PdfArray*>(w);
    if (wArray->Count() < 3)
        return nullptr;
    // W gives the byte widths of the three fields of an entry. With [1 2 1] an entry takes 4
    // bytes, and 01 02 58 00 reads as type 1, offset 600, generation 0. Each width is checked,
    // because the widths later serve as pointer steps and as a divisor.
    int widths[3];
    for (int i = 0; i < 3; ++i) {
        if (!PdfObjectCast<PdfNumber>(wArray->GetItem(i)))
            return nullptr;
        widths[i] = PdfNumberText::SaturatedInt(wArray->GetNumber(i));
        if (widths[i] < 0 || widths[i] > PdfLimits::MaxXRefFieldWidth)
            return nullptr;
    }
    const int sizeValue = size->IntValue();

    // Pairs of first object number and count: [0 3 10 2] covers objects 0 to 2 and 10 to 11. A
    // lone number at the end is dropped. Without an Index array there is one pair, from 0 up to
    // Size.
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
    // Missing data counts as length 0. Then no entry is available below and the null bytes pointer
    // is never read.
    const qint64 length = data ? data->Length() : 0;
    const int entryWidth = widths[0] + widths[1] + widths[2];
    qint64 pos = 0;
    // The test of entryWidth guards the division below against widths that are all 0.
    for (int pair = 0; pair + 1 < index.size() && entryWidth > 0; pair += 2) {
        const qint64 first = index[pair];
        const qint64 available = (length - pos) / entryWidth;
        // The count is held to the whole entries left in the data. With 50 bytes of 4-byte
        // entries, a claimed 20 becomes 12, and the check after the inner loop then stops at this
        // pair. A negative count becomes 0 and the next pair is tried.
        const qint64 count = std::min<qint64>(std::max<qint64>(index[pair + 1], 0), available);
        ResizeXRef(first + count);
        for (qint64 k = 0; k < count; ++k, pos += entryWidth) {
            const qint64 objectNumber = first + k;
            // ResizeXRef may have stopped short, and first may be negative. Skipping such an entry
            // still moves pos, since the loop header advances it, so later entries stay aligned.
            if (objectNumber < 0 || objectNumber >= qint64(m_entries.size()))
                continue;
            const unsigned char* entry = bytes + pos;
            // An entry without a type field counts as in use, the default the PDF standard gives.
            // A type that matches none of the branches below fills nothing, which leaves the
            // number open to an older section.
            const quint64 type = widths[0] == 0 ? PdfXRefEntry::TypeInUse : readBigEndian(entry, widths[0]);
            const quint64 field2 = readBigEndian(entry + widths[0], widths[1]);
            const quint64 field3 = readBigEndian(entry + widths[0] + widths[1], widths[2]);
            if (type == PdfXRefEntry::TypeFree) {
                fillEntry(objectNumber, { PdfXRefEntry::TypeFree, -1, 0 });
            } else if (type == PdfXRefEntry::TypeInUse) {
                // An offset too large for qint64 is stored as -1, the same value free entries
                // carry.
                const qint64 at = field2 > quint64(std::numeric_limits<qint64>::max()) ? -1 : qint64(field2);
                fillEntry(objectNumber, { PdfXRefEntry::TypeInUse, at, clampToInt(field3) });
            } else if (type == PdfXRefEntry::TypeCompressed) {
                // The members take on another meaning here: the offset holds the index inside the
                // object stream (field 3), and the last member holds that stream's object number
                // (field 2).
                fillEntry(objectNumber, { PdfXRefEntry::TypeCompressed, qint64(clampToInt(field3)), clampToInt(field2) });
            }
        }
        if (count < index[pair + 1])
            break;   // the data is used up
    }
    // The stream's own entry is not an object to read. But a newer section may have given
    // its number to a real object (an incremental update does that), which stays: only an
    // entry this stream filled, or one that names this very stream (a hybrid section's
    // table lists its stream), is cleared.
    if (number >= 0 && size_t(number) < m_entries.size()) {
        // This has to come after the loop above, which may itself have filled the entry. Only the
        // offset is changed; the type stays.
        PdfXRefEntry& own = m_entries[size_t(number)];
        if (!numberTaken || (own.type == PdfXRefEntry::TypeInUse && own.offset == offset))
            own.offset = -1;
    }
    // The dictionary must be taken out of the stream, because the stream is destroyed with object
    // on return.
    return stream->TakeDictionary();
}

// Reads a classic table from the tokenizer's current position: subsections one after another until
// the trailer keyword. The caller owns the returned trailer. On failure the result is null, but
// entries filled up to that point stay in the table.
PdfDictionary* PdfParser::ParseXRefSection(QSet<qint64>& readSections)
{
    PdfTokenizer& tokenizer = *m_fileTokenizer;
    PdfRestore<PdfTokenizer*> useFile(m_tokenizer, m_fileTokenizer.get());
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
                PdfReportError(0, "PdfParser::ParseXRefSection: The trailer is no dictionary.");
                delete object;
                return nullptr;
            }
            auto* trailer = static_cast<PdfDictionary*>(object);
            if (const PdfNumber* size = PdfObjectCast<PdfNumber>(trailer->GetKey(QStringLiteral("Size"))))
                ResizeXRef(std::min<qint64>(size->IntValue(), m_fileSize));
            // The place of this step sets the priority. The table's own entries are already in, so
            // they win over the hybrid stream; the section's Prev is followed only after the
            // return, so the stream wins over older sections.
            if (const PdfNumber* stm = PdfObjectCast<PdfNumber>(trailer->GetKey(QStringLiteral("XRefStm"))))
                readHybridStreams(toOffset(stm->Value()), readSections);
            return trailer;
        }
        if (tokenizer.Kind() != PdfTokenizer::TokenNumber) {
            PdfReportError(0, "PdfParser::ParseXRefSection: Object number of the first object in this xref subsection not found.");
            return nullptr;
        }
        // Held in 64 bits, so that first + count cannot overflow even when both are near INT_MAX.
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
            // Looks ahead at the first entry for offset 0 and generation 65535, the usual head of
            // the free list. A header "1 5" followed by such an entry then covers objects 0 to 4
            // instead of 1 to 5. The Seek afterwards lets the loop below read that entry again.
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
            // An entry is three tokens: offset, generation, and n or f. Once one is wrong, ok
            // stays false and the rest are not read. A count that is too high thus runs into the
            // trailer keyword, which is no number, and the section fails.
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
            // Tested only after the entry's tokens are consumed, so that skipping it leaves the
            // tokenizer at the next entry.
            if (objectNumber < 0 || objectNumber > PdfLimits::MaxObjectNumber)
                continue;
            // The growth before the loop was an estimate, so the table is extended here for each
            // entry as needed. The caps can still refuse, hence the second test.
            ResizeXRef(objectNumber + 1);
            if (objectNumber >= qint64(m_entries.size()))
                continue;
            fillEntry(objectNumber, inUse ? PdfXRefEntry { PdfXRefEntry::TypeInUse, offset, generation }
                                          : PdfXRefEntry { PdfXRefEntry::TypeFree, -1, 0 });
        }
    }
}

// Follows XRefStm and then the Prev links of the streams it finds, filling the table through
// ParseXRefStream. The dictionaries are needed only for Prev and are freed on each turn.
void PdfParser::readHybridStreams(qint64 offset, QSet<qint64>& readSections)
{
    for (int section = 0; offset >= 0 && section < PdfLimits::MaxXRefSections; ++section) {
        if (readSections.contains(offset))
            return;
        std::unique_ptr<PdfDictionary> dict(ParseXRefStream(offset));
        if (!dict)
            return;   // nothing read there: the chain may still read a classic table at it
        // Recorded in the set shared with ParseXRef, whose chain ends if a later Prev leads to
        // this offset.
        readSections.insert(offset);
        const PdfNumber* prev = PdfObjectCast<PdfNumber>(dict->GetKey(QStringLiteral("Prev")));
        offset = prev ? toOffset(prev->Value()) : -1;
    }
}
