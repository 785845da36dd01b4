/*
 * Collects glyphs into a run and compares runs member by member; reset() assigns a fresh object,
 * which restores every default.
 */
#include "PdfTextRun.h"

void PdfTextRun::reset()
{
    *this = PdfTextRun();
}

void PdfTextRun::append(const PdfTextGlyph& glyph)
{
    glyphs.push_back(glyph);
    glyphCount = int(glyphs.size());
}

// Floats compare exactly, without a tolerance.
bool operator==(const PdfTextRun& a, const PdfTextRun& b)
{
    return a.glyphs == b.glyphs && a.boundingBox == b.boundingBox && a.matrix == b.matrix
        && a.fontIndex == b.fontIndex && a.fontSize == b.fontSize && a.open == b.open
        && a.glyphCount == b.glyphCount && a.red == b.red && a.green == b.green
        && a.blue == b.blue;
}
