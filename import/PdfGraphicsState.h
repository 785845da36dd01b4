#pragma once
// One state of the interpreter's graphics-state stack: the two colours, the CTM, the text
// state and the line parameters. q copies a whole state (a value copy, dash array
// included). Flatness and intent are stored and copied only; the reset at the start of a
// page leaves them as the previous page left them. Line cap and join start every page at
// PDF's butt cap and miter join.

#include "PdfColorState.h"
#include "PdfMatrix.h"

#include <vector>

class PdfFontResource;

class PdfGraphicsState
{
public:
    // The values every page's content starts from.
    void reset();

    PdfColorState strokeColor;
    PdfColorState fillColor;
    PdfMatrix ctm = kIdentityMatrix;
    float leading = 0.0f;
    float characterSpacing = 0.0f;
    float wordSpacing = 0.0f;
    // Tz / 100.
    float horizontalScale = 1.0f;
    // The text font (Tf, gs /Font), borrowed from the importer's font cache, with its
    // document font-table index; none (-1) until a font is selected.
    PdfFontResource* font = nullptr;
    int fontIndex = -1;
    // -1 until a font is selected.
    float fontSize = -1.0f;
    int renderMode = 0;
    float rise = 0.0f;
    float lineWidth = 1.0f;
    float lineJoin = 0.0f;
    float miterLimit = 10.0f;
    float lineCap = 0.0f;
    float dashPhase = 0.0f;
    int dashCount = 0;
    std::vector<double> dashArray;
    float flatness = 0.0f;
    float intent = 0.0f;
};
