#pragma once
// The ASCII85Decode filter: groups of five digits "!".."u" give four bytes, "z" four
// zero bytes, "~" ends the data, whitespace is ignored. Illegal characters and a final
// group of one digit are refused.

#include "PdfDecodeResult.h"

class PdfAscii85Decoder
{
public:
    // The filter step: refused at an illegal character or length; incomplete when the
    // decoded size cap cut it.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input);
};
