#pragma once
// The import manages no colour: every colour ends up as 8-bit RGB by these few formulas,
// the same for colour operators, palettes and image samples. Results are in 0..1 before
// the caller scales them (CMYK inside 0..1 for inputs inside 0..1, Lab already clamped).

class PdfColorConverter
{
public:
    // The blend of the CMYK cube's 16 corners, each weighted by how much of every ink it
    // has (multilinear interpolation); the inputs are not clamped.
    static void CmykToRgb(double c, double m, double y, double k, double rgb[3]);
    // L*a*b* without white point or range: XYZ, then RGB scaled per channel, clamped to
    // 0..1 and square-rooted.
    static void LabToRgb(double l, double a, double b, double rgb[3]);
    // 255 x v truncated toward zero, the colour operators' rule; NaN gives 0 and the
    // result stays inside the int range.
    static int ScaleTruncated(double v);
};
