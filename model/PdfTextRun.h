#pragma once
// Consecutive glyphs of one font, size and colour on one line, collected by the importer
// and handed to the document's text factory, which makes one text object of each run.
// The glyph count always equals the number of glyphs: append() keeps them in step and
// reset() empties both.

#include "PdfTextGlyph.h"

#include <array>
#include <vector>

class PdfTextRun
{
public:
    PdfTextRun() = default;

    void reset();
    void append(const PdfTextGlyph& glyph);

    std::vector<PdfTextGlyph> glyphs;
    // x1, y1, x2, y2 on the page, y downward.
    std::array<float, 4> boundingBox { { 0, 0, 1, 1 } };
    std::array<float, 6> matrix { { 1, 0, 0, 1, 0, 0 } };
    // Index into the document's font table; -1 when no font is set.
    int fontIndex = -1;
    float fontSize = 1.0f;
    bool open = false;
    int glyphCount = 0;
    int red = 0;
    int green = 0;
    int blue = 0;
};

bool operator==(const PdfTextRun& a, const PdfTextRun& b);
