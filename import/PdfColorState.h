#pragma once
// One colour of a graphics state: the working space it was set in, its operands as they
// stand, and what they convert to: red, green and blue nominally 0-255 (consumers clamp
// where they must) and an alpha from 0 (transparent) to 1 (opaque).

#include <array>

class PdfColorState
{
public:
    static constexpr int kMaxSpaceName = 15;
    static constexpr int kComponents = 32;

    // Opaque black with every component 0; the space name and count stay as they were.
    void reset();

    // "DeviceGray", "DeviceRGB", "DeviceCMYK" or "Lab", NUL-terminated; empty until a
    // colour operator sets it.
    std::array<char, kMaxSpaceName + 1> spaceName {};
    int componentCount = 0;
    std::array<float, kComponents> components {};
    int red = 0;
    int green = 0;
    int blue = 0;
    float alpha = 1.0f;
};
