#pragma once
// The CCITTFaxDecode filter step over values the caller has already read and resolved
// from /DecodeParms. The defaults are the filter's own, used for every entry that is
// missing, and for all of them when /DecodeParms itself is missing: the data is always
// decoded, never passed on as it is.

#include <memory>

class PdfDataSource;

struct PdfFaxParameters
{
    int k = 0;                      // /K
    int columns = 1728;             // /Columns
    int rows = 0;                   // /Rows; 0 when missing
    bool encodedByteAlign = false;  // /EncodedByteAlign
    bool blackIs1 = false;          // /BlackIs1
    int imageHeight = 0;            // the image's /Height, for rows 0; 0 when unknown
};

struct PdfFaxDecodeResult
{
    std::unique_ptr<PdfDataSource> output;   // in memory, rewound to 0; empty on refusal
    bool completed = false;                  // every row decoded without a fault
};

// Reads the input from its start (its position is restored, the input not changed).
// Rows of 0 or less fall back to imageHeight; without either, decoding runs until EOFB,
// RTC or the end of the data, within the decode limit.
PdfFaxDecodeResult PdfCcittFaxDecode(PdfDataSource& input, const PdfFaxParameters& parameters);
