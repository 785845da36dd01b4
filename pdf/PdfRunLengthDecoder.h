#pragma once
// The RunLengthDecode filter: a length byte L of 0 to 127 copies the next L + 1 bytes,
// 129 to 255 repeats the next byte 257 - L times, and 128 ends the data. Data that
// stops without the end byte is taken as ended there; a run cut off by the end of the
// data keeps what it holds and marks the result incomplete.

#include "PdfDecodeResult.h"

class PdfRunLengthDecoder
{
public:
    // The filter step: never refused; incomplete after a cut-off run or the decoded size
    // cap.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input);

private:
    static constexpr int kEndOfData = 128;
};
