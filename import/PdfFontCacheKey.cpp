/*
 * Builds and compares the keys that tell font dictionaries apart. PdfFontCacheKey::of takes the
 * object numbers where there are any and otherwise has writeObject turn the direct dictionary into
 * text, recursively. Equality compares numbers and content, and qHash draws on the same fields, so
 * equal keys hash alike.
 */
#include "PdfFontCacheKey.h"

#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfBoolean.h"
#include "PdfDictionary.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfString.h"

#include <QHash>

namespace {

// Appends a tagged form of the object; false when it grows past the bound or nests too
// deep. Each kind has its own tag, and strings and names carry their length, so two
// different objects never write the same text.
bool writeObject(const PdfObject* object, QByteArray& out, int depth)
{
    // The size is tested on entry, before this object is written, so one long string can still
    // carry the text past the bound; the caller tests the final size again.
    if (depth > ImportLimits::kMaxFontKeyDepth || out.size() > ImportLimits::kMaxFontKeyBytes)
        return false;
    if (!object) {
        out += 'z';
        return true;
    }
    switch (object->Kind()) {
    case PdfObject::KindBoolean:
        out += static_cast<const PdfBoolean*>(object)->Value() ? "T" : "F";
        return true;
    case PdfObject::KindNumber:
        // 17 significant digits keep any two different doubles apart, and the semicolon ends the
        // number so that following digits cannot join it.
        out += 'n' + QByteArray::number(static_cast<const PdfNumber*>(object)->Value(), 'g', 17) + ';';
        return true;
    case PdfObject::KindString: {
        const QByteArray& bytes = static_cast<const PdfString*>(object)->Bytes();
        out += 's' + QByteArray::number(bytes.size()) + ':' + bytes;
        return true;
    }
    case PdfObject::KindName: {
        const QByteArray text = static_cast<const PdfName*>(object)->Text().toUtf8();
        out += '/' + QByteArray::number(text.size()) + ':' + text;
        return true;
    }
    case PdfObject::KindReference:
        // A reference is written by its numbers and not followed, so a dictionary that refers back
        // to itself cannot make the recursion endless.
        out += 'r' + QByteArray::number(object->ObjectNumber()) + ' '
            + QByteArray::number(object->Generation()) + ';';
        return true;
    case PdfObject::KindArray:
        out += '[';
        for (const PdfObject* item : static_cast<const PdfArray*>(object)->Items())
            if (!writeObject(item, out, depth + 1))
                return false;
        out += ']';
        return true;
    case PdfObject::KindDictionary: {
        out += '<';
        const auto& entries = static_cast<const PdfDictionary*>(object)->Entries();
        for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
            const QByteArray key = it.key().toUtf8();
            // A key needs no tag, as its place tells what it is: a dictionary with /Type /Font
            // alone becomes <4:Type/4:Font>.
            out += QByteArray::number(key.size()) + ':' + key;
            if (!writeObject(it.value(), out, depth + 1))
                return false;
        }
        out += '>';
        return true;
    }
    default:
        out += 'k' + QByteArray::number(object->Kind()) + ';';
        return true;
    }
}

} // namespace

PdfFontCacheKey PdfFontCacheKey::of(const PdfObject* entry)
{
    PdfFontCacheKey key;
    if (!entry)
        return key;
    // An entry that carries an object number is keyed by it even when it is not a reference, and
    // its content is not read.
    if (entry->Kind() == PdfObject::KindReference || entry->ObjectNumber() >= 0) {
        key.generation = entry->Generation();
        key.objectNumber = entry->ObjectNumber();
        return key;
    }
    if (entry->Kind() != PdfObject::KindDictionary)
        return key;
    QByteArray content;
    if (writeObject(entry, content, 0) && content.size() <= ImportLimits::kMaxFontKeyBytes)
        key.content = content;
    return key;
}

bool operator==(const PdfFontCacheKey& a, const PdfFontCacheKey& b)
{
    return a.generation == b.generation && a.objectNumber == b.objectNumber && a.content == b.content;
}

uint qHash(const PdfFontCacheKey& key, uint seed)
{
    // Generation 1, object 12 gives 65548, the same as generation 0, object 65548; operator==
    // separates such keys. Direct dictionaries all share one value here, so only their content
    // spreads them.
    const uint numbers = uint(key.generation) * 65536u + uint(key.objectNumber);
    return key.content.isEmpty() ? numbers ^ seed : numbers ^ qHash(key.content, seed);
}
