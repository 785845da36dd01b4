/*
 * Describes a colour space as a family, a component count and, for Indexed, a palette, and
 * converts component values to QRgb. Raw samples are first mapped through a decode array such as
 * DefaultDecode gives, then handed to ToRgb, which uses PdfColorConverter for CMYK and Lab. The
 * component count can differ from the family's own, so both methods go by the count and not by the
 * family alone.
 */
#include "PdfColorSpace.h"

#include "PdfColorConverter.h"
#include "Rounding.h"

#include <algorithm>

namespace {

int workingComponents(PdfColorSpace::Family family)
{
    switch (family) {
    case PdfColorSpace::Gray: return 1;
    case PdfColorSpace::Rgb: return 3;
    case PdfColorSpace::Cmyk: return 4;
    case PdfColorSpace::Lab: return 3;
    case PdfColorSpace::Indexed: return 1;
    default: return 0;
    }
}

// Rounds where ScaleTruncated cuts: 0.999 is 254.745, which gives 255 here and 254 there.
int channel(double v)
{
    return std::clamp(roundHalfUp(255 * v), 0, 255);
}

} // namespace

PdfColorSpace::PdfColorSpace(Family family)
    : m_family(family)
    , m_components(workingComponents(family))
{
}

PdfColorSpace PdfColorSpace::FromName(const QByteArray& name)
{
    if (name == "G" || name == "DeviceGray" || name == "CalGray")
        return PdfColorSpace(Gray);
    if (name == "RGB" || name == "DeviceRGB" || name == "CalRGB")
        return PdfColorSpace(Rgb);
    if (name == "CMYK" || name == "DeviceCMYK" || name == "CalCMYK")
        return PdfColorSpace(Cmyk);
    if (name == "Lab")
        return PdfColorSpace(Lab);
    return PdfColorSpace();
}

PdfColorSpace PdfColorSpace::MakeIndexed(const PdfColorSpace& base, const QVector<QRgb>& palette)
{
    // An Indexed space therefore has at least one colour; an invalid base or an empty palette
    // gives None.
    PdfColorSpace space(base.IsValid() && !palette.isEmpty() ? Indexed : None);
    space.m_palette = palette;
    return space;
}

PdfColorSpace PdfColorSpace::WithComponents(int count) const
{
    PdfColorSpace space = *this;
    // Indexed keeps its single component, the index, and None stays without any.
    if (m_family != None && m_family != Indexed && count > 0)
        space.m_components = count;
    return space;
}

const char* PdfColorSpace::WorkingName() const
{
    switch (m_family) {
    case Gray: return "DeviceGray";
    case Rgb: return "DeviceRGB";
    case Cmyk: return "DeviceCMYK";
    case Lab: return "Lab";
    case Indexed: return "Indexed";
    default: return "";
    }
}

QVector<double> PdfColorSpace::DefaultDecode(int bitsPerComponent) const
{
    if (m_family == Indexed)
        return { 0, double((1 << std::clamp(bitsPerComponent, 1, 16)) - 1) };
    // The list must hold one pair per component, as callers index it by 2 * c, so Lab's three
    // pairs serve only a count of three.
    if (m_family == Lab && m_components == 3)
        return { 0, 100, m_labRange[0], m_labRange[1], m_labRange[2], m_labRange[3] };
    QVector<double> decode;
    for (int i = 0; i < m_components; ++i)
        decode << 0 << 1;
    return decode;
}

QRgb PdfColorSpace::ToRgb(const double* values) const
{
    // Components that are not given stay 0 and those past the fourth are dropped: one tint of 0.5
    // over CMYK converts as cyan 0.5 with no other ink.
    double v[4] = { 0, 0, 0, 0 };
    std::copy(values, values + std::min(m_components, 4), v);
    switch (m_family) {
    case Gray: return qRgb(channel(v[0]), channel(v[0]), channel(v[0]));
    case Rgb: return qRgb(channel(v[0]), channel(v[1]), channel(v[2]));
    case Cmyk: {
        double rgb[3];
        PdfColorConverter::CmykToRgb(v[0], v[1], v[2], v[3], rgb);
        return qRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
    }
    case Lab: {
        double rgb[3];
        PdfColorConverter::LabToRgb(v[0], v[1], v[2], rgb);
        return qRgb(channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
    }
    case Indexed: {
        if (m_palette.isEmpty())
            return qRgb(0, 0, 0);
        // An index outside the palette takes the nearest end: with 4 colours, 9 becomes 3 and -1
        // becomes 0.
        const int index = std::clamp(roundHalfUp(v[0]), 0, m_palette.size() - 1);
        return m_palette[index];
    }
    default: return qRgb(0, 0, 0);
    }
}
