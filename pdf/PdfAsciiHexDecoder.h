#pragma once
// The ASCIIHexDecode filter: pairs of hexadecimal digits, whitespace ignored, ">" ends
// the data. Anything else is refused rather than guessed at.

#include "PdfDecodeResult.h"

class PdfAsciiHexDecoder
{
public:
    // The filter step: refused at an illegal character; else complete.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input);
};
