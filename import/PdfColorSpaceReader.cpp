/*
 * Reduces a colour space object to a PdfColorSpace by walking down through references, arrays,
 * alternates and bases. Read starts the walk at depth 0; read chooses by the kind of object,
 * readArray by the family name, and both come back to read for a nested space. Results reached
 * through references are kept in m_kept, which read and readIccBased share under the object
 * number. Those numbers mean something only for one parser, so Reset must be called when the
 * parser changes. Whatever cannot be reduced comes back as None.
 */
#include "PdfColorSpaceReader.h"

#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfObjectHolder.h"
#include "PdfParser.h"
#include "PdfStream.h"
#include "PdfString.h"
#include "Rounding.h"

#include <algorithm>

namespace {

// Strings are accepted in place of names. Null or another kind gives an empty array, which matches
// no family and so ends as None.
QByteArray nameOf(const PdfObject* object)
{
    if (object && object->Kind() == PdfObject::KindName)
        return static_cast<const PdfName*>(object)->Text().toLatin1();
    if (object && object->Kind() == PdfObject::KindString)
        return static_cast<const PdfString*>(object)->Bytes();
    return QByteArray();
}

// A number entry, direct or by reference; fallback when there is none.
double numberOf(PdfParser* reader, PdfObject* object, double fallback)
{
    PdfObjectHolder value(object && object->Kind() == PdfObject::KindReference && reader
                              ? reader->ResolveReference(object) : object);
    return value.kind() == PdfObject::KindNumber ? value.as<PdfNumber>()->Value() : fallback;
}

} // namespace

void PdfColorSpaceReader::Reset(PdfParser* reader)
{
    m_reader = reader;
    // Object numbers of the previous parser could name other objects in the new one.
    m_kept.clear();
}

PdfColorSpace PdfColorSpaceReader::Read(PdfObject* value)
{
    return read(value, 0);
}

void PdfColorSpaceReader::keep(int objectNumber, const PdfColorSpace& space)
{
    // A direct object passes -1 and is not kept. When the table is full nothing is evicted:
    // further spaces are simply read again each time.
    if (objectNumber >= 0 && m_kept.size() < ImportLimits::kMaxKeptColorSpaces)
        m_kept.insert(objectNumber, space);
}

PdfColorSpace PdfColorSpaceReader::read(PdfObject* value, int depth)
{
    // The depth grows with each reference, alternate and base, so a space that refers back to
    // itself ends here as None.
    if (!value || depth > ImportLimits::kMaxColorSpaceNesting)
        return PdfColorSpace();
    switch (value->Kind()) {
    case PdfObject::KindName:
        return PdfColorSpace::FromName(nameOf(value));
    case PdfObject::KindArray:
        return readArray(*static_cast<PdfArray*>(value), depth);
    case PdfObject::KindReference: {
        const int number = value->ObjectNumber();
        // Looked up before the parser is needed, as resolving is the expensive step.
        const auto kept = m_kept.constFind(number);
        if (kept != m_kept.cend())
            return *kept;
        if (!m_reader)
            return PdfColorSpace();
        PdfObjectHolder resolved(m_reader->ResolveReference(value));
        // A reference that resolves to another reference is not followed and gives None.
        const PdfColorSpace space = resolved && resolved.kind() != PdfObject::KindReference
            ? read(resolved.get(), depth + 1) : PdfColorSpace();
        // None is kept as well, so a damaged space is not parsed again at each use.
        keep(number, space);
        return space;
    }
    default:
        return PdfColorSpace();
    }
}

PdfColorSpace PdfColorSpaceReader::readArray(const PdfArray& array, int depth)
{
    const QByteArray family = nameOf(array.GetItem(0));
    if (family == "ICCBased")
        return readIccBased(array.GetItem(1));
    if (family == "Indexed" || family == "I")
        return ReadIndexedLookup(array, depth);
    if (family == "Separation" || family == "DeviceN") {
        // Separation has one tint. DeviceN has as many as its names array has entries: [/DeviceN
        // [/A /B] /DeviceCMYK f] gives 2, and the two tints are taken as cyan and magenta.
        int count = 1;
        if (family == "DeviceN") {
            PdfObjectHolder names(m_reader ? m_reader->ResolveReference(array.GetItem(1)) : array.GetItem(1));
            if (names.kind() != PdfObject::KindArray)
                return PdfColorSpace();
            count = names.as<PdfArray>()->Count();
        }
        // This bound also protects the values array in ReadIndexedLookup, which has
        // kMaxColorComponents entries and is filled by the base's component count.
        if (count < 1 || count > ImportLimits::kMaxColorComponents)
            return PdfColorSpace();
        const PdfColorSpace alternate = read(array.GetItem(2), depth + 1);
        // WithComponents leaves an Indexed space at one component, so tints could not be given to
        // it. A None alternate passes through and stays None.
        if (alternate.GetFamily() == PdfColorSpace::Indexed)
            return PdfColorSpace();
        return alternate.WithComponents(count);
    }
    // Handles one-element arrays such as [/DeviceRGB] and the Cal families, whose parameter
    // dictionary is not read.
    PdfColorSpace space = PdfColorSpace::FromName(family);
    if (space.GetFamily() == PdfColorSpace::Lab) {
        PdfObjectHolder dictionary(m_reader ? m_reader->ResolveReference(array.GetItem(1)) : array.GetItem(1));
        PdfObject* range = dictionary.kind() == PdfObject::KindDictionary
            ? dictionary.as<PdfDictionary>()->GetKey(QStringLiteral("Range")) : nullptr;
        // Without an array of exactly four entries the space keeps its default range of -100 to
        // 100 for both a* and b*.
        if (range && range->Kind() == PdfObject::KindArray && static_cast<PdfArray*>(range)->Count() == 4) {
            const auto* r = static_cast<PdfArray*>(range);
            space.SetLabRange({ { r->GetNumber(0), r->GetNumber(1), r->GetNumber(2), r->GetNumber(3) } });
        }
    }
    return space;
}

PdfColorSpace PdfColorSpaceReader::readIccBased(PdfObject* profile)
{
    // Only the component count matters; the stream is kept by number as "what it is".
    const int number = profile && profile->Kind() == PdfObject::KindReference ? profile->ObjectNumber() : -1;
    if (number >= 0) {
        const auto kept = m_kept.constFind(number);
        if (kept != m_kept.cend())
            return *kept;
    }
    PdfObjectHolder stream(m_reader ? m_reader->ResolveReference(profile) : profile);
    if (stream.kind() != PdfObject::KindStream)
        return PdfColorSpace();
    PdfDictionary* dictionary = stream.as<PdfStream>()->Dictionary();
    // A missing dictionary or /N counts as 3, and other values than 1 and 4, such as 2, also end
    // as RGB.
    const int n = dictionary ? truncateToInt(numberOf(m_reader, dictionary->GetKey(QStringLiteral("N")), 3)) : 3;
    const PdfColorSpace space(n == 1 ? PdfColorSpace::Gray : n == 4 ? PdfColorSpace::Cmyk : PdfColorSpace::Rgb);
    keep(number, space);
    return space;
}

PdfColorSpace PdfColorSpaceReader::ReadIndexedLookup(const PdfArray& array, int depth)
{
    // [/Indexed base hival lookup]: the palette is made once, here.
    if (array.Count() != 4)
        return PdfColorSpace();
    const PdfColorSpace base = read(array.GetItem(1), depth + 1);
    // An index needs colours below it, not another index.
    if (!base.IsValid() || base.GetFamily() == PdfColorSpace::Indexed)
        return PdfColorSpace();
    // Clamping keeps the palette at 1 to 256 colours: a hival of 300 becomes 255, and -5 becomes
    // 0.
    const int high = std::clamp(truncateToInt(numberOf(m_reader, array.GetItem(2), 0)), 0, 255);
    PdfObjectHolder lookup(m_reader ? m_reader->ResolveReference(array.GetItem(3)) : array.GetItem(3));
    QByteArray bytes;
    if (lookup.kind() == PdfObject::KindString) {
        bytes = lookup.as<PdfString>()->Bytes();
    } else if (lookup.kind() == PdfObject::KindStream) {
        const PdfDataSource* data = lookup.as<PdfStream>()->Data();
        // The copy is capped at what 256 entries of the largest component count can use; longer
        // streams have no meaning past that.
        if (data && data->Bytes())
            bytes = QByteArray(data->Bytes(), int(std::min<qint64>(data->Length(), 256 * ImportLimits::kMaxColorComponents)));
    }
    if (bytes.isEmpty())
        return PdfColorSpace();
    // Each entry is one byte per base component over the base's ranges; a missing byte
    // of the last entries counts as 0.
    const int components = base.Components();
    // Lookup bytes are 8-bit samples whatever the depth of the image that uses the palette.
    const QVector<double> decode = base.DefaultDecode(8);
    QVector<QRgb> palette;
    palette.reserve(high + 1);
    double values[ImportLimits::kMaxColorComponents];
    for (int entry = 0; entry <= high; ++entry) {
        for (int c = 0; c < components; ++c) {
            const int at = entry * components + c;
            // Without the cast a byte of 0xFF could read as -1 where char is signed.
            const int byte = at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : 0;
            // Maps 0..255 onto the component's range: for a* over -100..100, byte 51 gives -100 +
            // 51 * 200 / 255 = -60.
            values[c] = decode[2 * c] + byte * (decode[2 * c + 1] - decode[2 * c]) / 255.0;
        }
        palette.append(base.ToRgb(values));
    }
    return PdfColorSpace::MakeIndexed(base, palette);
}
