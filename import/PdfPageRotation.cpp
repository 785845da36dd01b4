#include "PdfPageRotation.h"

PdfPageRotation::PdfPageRotation(int degrees, double width, double height)
    : m_degrees(degrees == 90 || degrees == 180 || degrees == 270 ? degrees : 0)
    , m_width(width)
    , m_height(height)
{
}

QTransform PdfPageRotation::Transform() const
{
    // QTransform maps (x, y) to (m11 x + m21 y + dx, m12 x + m22 y + dy).
    switch (m_degrees) {
    case 90: return QTransform(0, 1, -1, 0, m_height, 0);
    case 180: return QTransform(-1, 0, 0, -1, m_width, m_height);
    case 270: return QTransform(0, -1, 1, 0, 0, m_width);
    default: return QTransform();
    }
}

QPointF PdfPageRotation::MapPoint(const QPointF& point) const
{
    return Transform().map(point);
}

QPainterPath PdfPageRotation::MapPath(const QPainterPath& path) const
{
    return IsTurned() ? Transform().map(path) : path;
}

QRectF PdfPageRotation::MapRect(const QRectF& rect) const
{
    return IsTurned() ? Transform().mapRect(rect) : rect;
}

PdfMatrix PdfPageRotation::TurnMatrix(const PdfMatrix& matrix) const
{
    PdfMatrix turn = kIdentityMatrix;
    switch (m_degrees) {
    case 90: turn = { { 0, -1, 1, 0, 0, 0 } }; break;
    case 180: turn = { { -1, 0, 0, -1, 0, 0 } }; break;
    case 270: turn = { { 0, 1, -1, 0, 0, 0 } }; break;
    default: return matrix;
    }
    PdfMatrix turned = MatrixConcat(matrix, turn);
    turned[4] = matrix[4];
    turned[5] = matrix[5];
    return turned;
}

QImage PdfPageRotation::TurnImage(const QImage& image) const
{
    // Multiples of 90 degrees are rotated exactly, pixel for pixel.
    return IsTurned() ? image.transformed(QTransform().rotate(m_degrees)) : image;
}
