/*
 * Gathers the dictionary entries that decide how many bytes an inline image's data takes. The
 * setters take short and full keys in any order and ignore other keys. dataLength() combines what
 * is stored when called, so it belongs after the last entry; -1 marks an unknown number
 * throughout.
 */
#include "PdfInlineImageHeader.h"

#include <cmath>

namespace {

// Sizes beyond this are not believed: the data would not fit into any content stream.
constexpr qint64 kMaxSide = qint64(1) << 24;

bool is(const QByteArray& key, const char* abbreviation, const char* full)
{
    return key == abbreviation || key == full;
}

qint64 wholeNumber(float value)
{
    // The range is tested before the cast, since converting a float that does not fit the integer
    // type is undefined.
    if (!std::isfinite(value) || value < 0 || value > float(kMaxSide) || value != std::floor(value))
        return -1;
    return qint64(value);
}

} // namespace

void PdfInlineImageHeader::setNumber(const QByteArray& key, float value)
{
    if (is(key, "W", "Width"))
        m_width = wholeNumber(value);
    else if (is(key, "H", "Height"))
        m_height = wholeNumber(value);
    else if (is(key, "BPC", "BitsPerComponent"))
        m_bitsPerComponent = wholeNumber(value);
    else if (is(key, "L", "Length"))
        m_length = wholeNumber(value);
}

void PdfInlineImageHeader::setName(const QByteArray& key, const QByteArray& value)
{
    if (is(key, "CS", "ColorSpace"))
        setColorSpace(value);
    else if (is(key, "F", "Filter"))
        m_filtered = true;
}

void PdfInlineImageHeader::setArray(const QByteArray& key, const QList<QByteArray>& names)
{
    // Only the first name counts: an array starting with Indexed gives 1 component, the index,
    // whatever its base space. An empty array leaves the count unknown.
    if (is(key, "CS", "ColorSpace"))
        setColorSpace(names.isEmpty() ? QByteArray() : names.first());
    else if (is(key, "F", "Filter"))
        m_filtered = !names.isEmpty();
}

void PdfInlineImageHeader::setBoolean(const QByteArray& key, bool value)
{
    if (is(key, "IM", "ImageMask"))
        m_imageMask = value;
}

void PdfInlineImageHeader::setColorSpace(const QByteArray& name)
{
    if (is(name, "G", "DeviceGray") || is(name, "I", "Indexed"))
        m_components = 1;
    else if (is(name, "RGB", "DeviceRGB"))
        m_components = 3;
    else if (is(name, "CMYK", "DeviceCMYK"))
        m_components = 4;
    else
        m_components = -1; // a named resource or a space whose size the name does not tell
}

qint64 PdfInlineImageHeader::dataLength() const
{
    // A stated length wins even for filtered data, whose size the dimensions cannot tell.
    if (m_length >= 0)
        return m_length;
    if (m_filtered || m_width < 0 || m_height < 0)
        return -1;
    const qint64 components = m_imageMask ? 1 : m_components;
    const qint64 bits = m_imageMask ? 1 : m_bitsPerComponent;
    if (components < 0 || (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16))
        return -1;
    // Each row is padded to whole bytes: 3 RGB pixels of 1 bit make 9 bits, so 2 bytes. With sides
    // capped by wholeNumber, the products fit in 64 bits.
    const qint64 rowBytes = (m_width * components * bits + 7) / 8;
    return rowBytes * m_height;
}
