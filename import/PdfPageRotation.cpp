/*
 * Turns page geometry, text matrices and pixels by quarter turns. Points, paths and rectangles go
 * through Transform(), matrices through TurnMatrix() and images through Rotated(). The constructor
 * reduces any other angle to 0, so the default branches mean an unturned page.
 */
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
    // On a page 600 wide and 800 high, (10, 20) goes to (780, 10).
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
    // The signs are opposite to those in Transform() because y points up here: the identity
    // becomes [0 -1 1 0], text running down the page.
    case 90: turn = { { 0, -1, 1, 0, 0, 0 } }; break;
    case 180: turn = { { -1, 0, 0, -1, 0, 0 } }; break;
    case 270: turn = { { 0, 1, -1, 0, 0, 0 } }; break;
    default: return matrix;
    }
    PdfMatrix turned = MatrixConcat(matrix, turn);
    // MatrixConcat turned e and f as well, so the original position is put back.
    turned[4] = matrix[4];
    turned[5] = matrix[5];
    return turned;
}

QImage PdfPageRotation::TurnImage(const QImage& image) const
{
    return IsTurned() ? Rotated(image, m_degrees) : image;
}

namespace {

// A 1-bit image (most significant bit first) turned by 90 degrees clockwise, (x, y) to
// (h - 1 - y, x), or by 270, (x, y) to (y, w - 1 - x): each source row sets one bit
// column of the result.
QImage rotatedMono(const QImage& source, bool clockwise)
{
    const int w = source.width();
    const int h = source.height();
    QImage turned(h, w, QImage::Format_Mono);
    if (turned.isNull())
        return turned;
    turned.setColorTable(source.colorTable());
    // Starting from all zeros lets the loop write only the set bits.
    turned.fill(0);
    const int stride = turned.bytesPerLine();
    uchar* bits = turned.bits();
    for (int y = 0; y < h; ++y) {
        const uchar* row = source.constScanLine(y);
        const int column = clockwise ? h - 1 - y : y;
        const uchar mask = uchar(0x80 >> (column & 7));
        uchar* at = bits + (column >> 3);
        for (int x = 0; x < w; ++x) {
            if (!(row[x >> 3] & (0x80 >> (x & 7))))
                continue;
            const int line = clockwise ? x : w - 1 - x;
            // The 64-bit product keeps the offset from overflowing int in a large image.
            at[qint64(line) * stride] |= mask;
        }
    }
    return turned;
}

} // namespace

QImage PdfPageRotation::Rotated(const QImage& image, int degrees)
{
    if (degrees != 90 && degrees != 180 && degrees != 270)
        return image;
    // rotatedMono reads the most significant bit first, so the other bit order is converted before
    // it.
    const QImage source = image.format() == QImage::Format_MonoLSB ? image.convertToFormat(QImage::Format_Mono) : image;
    if (degrees == 180)
        return source.mirrored(true, true);
    if (source.format() == QImage::Format_Mono)
        return rotatedMono(source, degrees == 90);
    return source.transformed(QTransform().rotate(degrees));
}
