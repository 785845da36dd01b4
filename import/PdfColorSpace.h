#pragma once
// A colour space as the import works with it. The import manages no colour: every space
// is reduced to one of four working spaces (gray, RGB, CMYK, Lab), or to a palette of
// RGB colours over one of them (Indexed). A Separation or DeviceN space becomes its
// alternate space with its own number of components (its tints stand for the alternate's
// first components; the tint transform is not run). A value of this class is what a
// /ColorSpace entry comes to; None stands for one that could not be reduced (Pattern, an
// unknown family, a damaged array), which leaves a colour as it was and refuses an image.

#include <QByteArray>
#include <QRgb>
#include <QVector>

#include <array>

class PdfColorSpace
{
public:
    enum Family { None, Gray, Rgb, Cmyk, Lab, Indexed };

    PdfColorSpace() = default;
    // A working space with its own components.
    explicit PdfColorSpace(Family family);
    // The device names and their abbreviations, CalGray, CalRGB and CalCMYK as the device
    // spaces, and Lab; None for any other name.
    static PdfColorSpace FromName(const QByteArray& name);
    // A palette of hival + 1 colours over its base.
    static PdfColorSpace MakeIndexed(const PdfColorSpace& base, const QVector<QRgb>& palette);

    Family GetFamily() const { return m_family; }
    bool IsValid() const { return m_family != None; }
    // Components of one colour value or image sample (a palette takes one, an index).
    int Components() const { return m_components; }
    // The same space taking count components (Separation 1, DeviceN its names).
    PdfColorSpace WithComponents(int count) const;
    // The name a colour state keeps: "DeviceGray", "DeviceRGB", "DeviceCMYK", "Lab",
    // "Indexed" (empty for None).
    const char* WorkingName() const;
    const QVector<QRgb>& Palette() const { return m_palette; }

    // Lab's /Range for a* and b* (amin, amax, bmin, bmax); L runs from 0 to 100.
    void SetLabRange(const std::array<double, 4>& range) { m_labRange = range; }
    // The decode array of samples of the given depth when an image has none: each
    // component over its range, a palette's index over 0 to 2^bits - 1.
    QVector<double> DefaultDecode(int bitsPerComponent) const;

    // The colour of values in the space's own ranges (index, 0..1, L*a*b*), one per
    // component; the working space's components past Components() are 0. Channels are
    // rounded to the nearest level and clamped, as image samples and palettes need.
    QRgb ToRgb(const double* values) const;

private:
    Family m_family = None;
    int m_components = 0;
    std::array<double, 4> m_labRange { { -100, 100, -100, 100 } };
    QVector<QRgb> m_palette;
};
