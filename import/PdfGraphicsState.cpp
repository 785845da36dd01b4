/*
 * Puts a state back to its page-start values; the plain values repeat the header's member
 * initialisers, so change both together.
 */
#include "PdfGraphicsState.h"

void PdfGraphicsState::reset()
{
    strokeColor.reset();
    fillColor.reset();
    ctm = kIdentityMatrix;
    leading = 0.0f;
    characterSpacing = 0.0f;
    wordSpacing = 0.0f;
    horizontalScale = 1.0f;
    font = nullptr;
    fontIndex = -1;
    fontSize = -1.0f;
    renderMode = 0;
    rise = 0.0f;
    lineWidth = 1.0f;
    lineJoin = 0.0f;
    miterLimit = 10.0f;
    lineCap = 0.0f;
    dashPhase = 0.0f;
    dashCount = 0;
    dashArray.clear();
}
