#include "PdfMatrix.h"

#include <algorithm>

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
    return a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3] || a[5] != b[5];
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
