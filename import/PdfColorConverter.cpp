/*
 * Turns CMYK and L*a*b* values into RGB doubles by fixed formulas, with no state between calls.
 * CMYK is looked up in a table of printed corner colours and blended; L*a*b* goes through XYZ.
 * Scaling to 0-255 is a separate step.
 */
#include "PdfColorConverter.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>

namespace {

struct Corner
{
    double r;
    double g;
    double b;
};

// Indexed by C x 8 + M x 4 + Y x 2 + K: the RGB each ink combination prints as.
constexpr Corner kCmykCorners[16] = {
    { 1, 1, 1 },                { 0.1373, 0.1216, 0.1255 }, // -, K
    { 1, 0.949, 0 },            { 0.1098, 0.102, 0 },       // Y, YK
    { 0.9255, 0, 0.549 },       { 0.1412, 0, 0 },           // M, MK
    { 0.9294, 0.1098, 0.1412 }, { 0.1333, 0, 0 },           // MY, MYK
    { 0, 0.6784, 0.9373 },      { 0, 0.0588, 0.1412 },      // C, CK
    { 0, 0.651, 0.3137 },       { 0, 0.0745, 0 },           // CY, CYK
    { 0.1804, 0.1922, 0.5725 }, { 0, 0, 0.0078 },           // CM, CMK
    { 0.2118, 0.2119, 0.2235 }, { 0, 0, 0 },                // CMY, CMYK
};

// The line below 6/29 meets the cube at the threshold: both give 216/24389 there, so there is no
// jump.
double labInverse(double t)
{
    return t >= 6.0 / 29.0 ? t * t * t : (t - 4.0 / 29.0) * (108.0 / 841.0);
}

} // namespace

void PdfColorConverter::CmykToRgb(double c, double m, double y, double k, double rgb[3])
{
    const double inks[4][2] = { { 1 - c, c }, { 1 - m, m }, { 1 - y, y }, { 1 - k, k } };
    rgb[0] = rgb[1] = rgb[2] = 0;
    for (int i = 0; i < 16; ++i) {
        // Bit 3 of i picks cyan, bit 0 black, matching the table's order. The weights sum to 1: k
        // = 0.5 alone gives half of corners 0 and 1, so red is 0.56865.
        const double w = inks[0][(i >> 3) & 1] * inks[1][(i >> 2) & 1] * inks[2][(i >> 1) & 1]
            * inks[3][i & 1];
        rgb[0] += w * kCmykCorners[i].r;
        rgb[1] += w * kCmykCorners[i].g;
        rgb[2] += w * kCmykCorners[i].b;
    }
}

void PdfColorConverter::LabToRgb(double l, double a, double b, double rgb[3])
{
    const double fy = (l + 16) / 116;
    const double x = labInverse(fy + a / 500);
    const double y = labInverse(fy);
    const double z = labInverse(fy + b / -200);
    // The last factors bring L = 100, a = b = 0 (x = y = z = 1) to 1 in each channel.
    rgb[0] = (3.240449 * x - 1.537136 * y - 0.498531 * z) * 0.830026;
    rgb[1] = (-0.969265 * x + 1.876011 * y + 0.041556 * z) * 1.05452;
    rgb[2] = (0.055643 * x - 0.204026 * y + 1.057229 * z) * 1.1003;
    // The clamp comes before the root, which would turn a negative value into NaN; NaN itself
    // passes std::clamp, hence the test.
    for (int i = 0; i < 3; ++i)
        rgb[i] = std::sqrt(std::clamp(std::isnan(rgb[i]) ? 0.0 : rgb[i], 0.0, 1.0));
}

int PdfColorConverter::ScaleTruncated(double v)
{
    return truncateToInt(255 * v);
}
