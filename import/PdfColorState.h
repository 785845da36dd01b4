#pragma once
// One colour of a graphics state: the working space it was set in, its operands as they
// stand, and what they convert to: red, green and blue nominally 0-255 (consumers clamp
// where they must) and an alpha from 0 (transparent) to 1 (opaque). An Indexed space
// keeps its palette of RGB colours here; the vector is shared, so copying a state for q
// allocates nothing.

#include <QColor>
#include <QRgb>
#include <QVector>

#include <array>

class PdfColorState
{
public:
    static constexpr int kMaxSpaceName = 15;
    static constexpr int kComponents = 32;

    // Opaque black in DeviceGray with every component 0: each page starts there.
    void reset();

    // The colour for a brush, pen or image: channels clamped to 0-255 and the alpha to
    // 0-1, then scaled to 0-255 with halves rounded away from zero.
    QColor toColor() const;
    // 255 x alpha as toColor() makes it.
    int alpha255() const;

    // "DeviceGray", "DeviceRGB", "DeviceCMYK", "Lab" or "Indexed", NUL-terminated.
    std::array<char, kMaxSpaceName + 1> spaceName {};
    int componentCount = 0;
    std::array<float, kComponents> components {};
    int red = 0;
    int green = 0;
    int blue = 0;
    float alpha = 1.0f;
    // The colours of an Indexed space, indexed by the first component.
    QVector<QRgb> palette;
};
