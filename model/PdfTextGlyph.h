#pragma once
// One glyph of a text run as the importer decoded it: what it means (its Unicode value),
// what the font draws (its glyph index, or minus its character code when the font still
// has to map it), and where, in PDF units with y measured downward from the page's top.

#include <QtGlobal>

struct PdfTextGlyph
{
    quint16 unicode = 0;
    int glyphIndex = 0;
    float x = 0.0f;
    float y = 0.0f;
};

inline bool operator==(const PdfTextGlyph& a, const PdfTextGlyph& b)
{
    return a.unicode == b.unicode && a.glyphIndex == b.glyphIndex && a.x == b.x && a.y == b.y;
}
