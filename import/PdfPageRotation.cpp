#include "PdfPageRotation.h"

#include <algorithm>

PdfPageRotation::PdfPageRotation(int rotation, double width, double height)
    : m_rotation(rotation == 90 || rotation == 180 || rotation == 270 ? rotation : 0)
    , m_width(width)
    , m_height(height)
{
}

void PdfPageRotation::map(float& x, float& y) const
{
    const double px = x;
    const double py = y;
    switch (m_rotation) {
    case 90:
        x = float(m_height - py);
        y = float(px);
        break;
    case 180:
        x = float(m_width - px);
        y = float(m_height - py);
        break;
    case 270:
        x = float(py);
        y = float(m_width - px);
        break;
    default:
        break;
    }
}

PdfRect PdfPageRotation::mapRect(const PdfRect& rect) const
{
    float x1 = rect[0], y1 = rect[1], x2 = rect[2], y2 = rect[3];
    map(x1, y1);
    map(x2, y2);
    return { { std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2) } };
}

PdfMatrix PdfPageRotation::turnMatrix(const PdfMatrix& m) const
{
    switch (m_rotation) {
    case 90: return MatrixConcat(m, { { 0, -1, 1, 0, 0, 0 } });
    case 180: return MatrixConcat(m, { { -1, 0, 0, -1, 0, 0 } });
    case 270: return MatrixConcat(m, { { 0, 1, -1, 0, 0, 0 } });
    default: return m;
    }
}
