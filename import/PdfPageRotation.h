#pragma once
// How a page's /Rotate turns what the importer hands to the document. A page rotated by
// 90 or 270 is created as wide as the file's page is high, and every page object turns
// clockwise with the page, so that it stays on it. In page units, y downward, a point
// (x, y) of a page W wide and H high goes to
//     0: (x, y)    90: (H - y, x)    180: (W - x, H - y)    270: (y, W - x)
// Text matrices are in PDF's upward y: their linear part turns by matrix x [0 -1 1 0],
// [-1 0 0 -1] or [0 1 -1 0] (the matrix first, then the turn); e and f stay, as the
// glyph positions are turned on their own.
//
// Paths, image rectangles and pixels, and text runs all turn through this one class.

#include "PdfMatrix.h"

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>

class PdfPageRotation
{
public:
    PdfPageRotation() = default;
    // degrees is the page's rotation already taken into 0, 90, 180 or 270; any other
    // value turns nothing. width and height are the file's page size, unturned.
    PdfPageRotation(int degrees, double width, double height);

    int Degrees() const { return m_degrees; }
    bool IsTurned() const { return m_degrees != 0; }

    // Page coordinates of the unturned page to those of the turned one.
    QTransform Transform() const;
    QPointF MapPoint(const QPointF& point) const;
    QPainterPath MapPath(const QPainterPath& path) const;
    // The bounding rectangle of the turned corners.
    QRectF MapRect(const QRectF& rect) const;
    // A text matrix turned with the page.
    PdfMatrix TurnMatrix(const PdfMatrix& matrix) const;
    // The pixels of an image placed on the page, turned with it (exact: no resampling).
    QImage TurnImage(const QImage& image) const;

    // An image turned clockwise by 90, 180 or 270 degrees, pixel for pixel, in its own
    // format (1-bit ones most significant bit first). Qt turns 1-bit images a pixel at a
    // time through setPixel, seconds for a page scanned at 600 dpi; these go a row at a
    // time.
    static QImage Rotated(const QImage& image, int degrees);

private:
    int m_degrees = 0;
    double m_width = 0;
    double m_height = 0;
};
