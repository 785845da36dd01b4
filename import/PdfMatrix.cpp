#include "PdfMatrix.h"

#include <algorithm>
#include <cmath>

namespace {

// How far off the line, relative to the size of the coordinates, a move may end and still
// be taken as along it: a float keeps about seven digits, and a long run's advances add up.
constexpr double kOffLineTolerance = 1e-5;

}

PdfMatrix MatrixTranslate(float tx, float ty)
{
    return { { 1, 0, 0, 1, tx, ty } };
}

PdfMatrix MatrixConcat(const PdfMatrix& a, const PdfMatrix& b)
{
    return { { a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3],
               a[2] * b[0] + a[3] * b[2], a[2] * b[1] + a[3] * b[3],
               a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5] } };
}

bool MatrixDiffers(const PdfMatrix& a, const PdfMatrix& b)
{
    if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3])
        return true;
    // The distance of b's origin from the line through a's origin along (a, b).
    const double de = double(b[4]) - a[4];
    const double df = double(b[5]) - a[5];
    const double length = std::hypot(double(a[0]), double(a[1]));
    if (!(length > 0) || !std::isfinite(length))
        return df != 0;
    const double distance = std::fabs(double(a[0]) * df - double(a[1]) * de) / length;
    const double scale = std::max({ 1.0, std::fabs(double(a[4])), std::fabs(double(a[5])), std::fabs(double(b[4])),
                                    std::fabs(double(b[5])) });
    return !(distance <= kOffLineTolerance * scale);
}

PdfRect MatrixMapRect(const PdfMatrix& m, const PdfRect& rect)
{
    const float xs[4] = { rect[0], rect[2], rect[2], rect[0] };
    const float ys[4] = { rect[1], rect[1], rect[3], rect[3] };
    PdfRect box { { 0, 0, 0, 0 } };
    for (int i = 0; i < 4; ++i) {
        const float x = m[0] * xs[i] + m[2] * ys[i] + m[4];
        const float y = m[1] * xs[i] + m[3] * ys[i] + m[5];
        if (i == 0) {
            box = { { x, y, x, y } };
            continue;
        }
        box[0] = std::min(box[0], x);
        box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x);
        box[3] = std::max(box[3], y);
    }
    return box;
}
