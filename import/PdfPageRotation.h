#pragma once
// Turns what the importer places on a page by the page's /Rotate (0, 90, 180 or 270,
// clockwise as shown), in page units with y downward: (x, y) goes to (x, y), (H - y, x),
// (W - x, H - y) or (y, W - x), W and H the page's width and height before turning.
// Glyph shapes turn with them: a run's matrix (PDF's y-up convention) is followed by
// [0 -1 1 0], [-1 0 0 -1] or [0 1 -1 0].

#include "PdfMatrix.h"

class PdfPageRotation
{
public:
    PdfPageRotation(int rotation, double width, double height);

    bool turns() const { return m_rotation != 0; }
    void map(float& x, float& y) const;
    // The box of the turned rectangle (x1, y1, x2, y2 with x1 <= x2, y1 <= y2).
    PdfRect mapRect(const PdfRect& rect) const;
    // The matrix followed by the page's turn, translation included.
    PdfMatrix turnMatrix(const PdfMatrix& m) const;

private:
    int m_rotation;
    double m_width;
    double m_height;
};
