#pragma once
// Undoes TIFF predictor 2: each sample was written as its difference to the same
// component of the pixel before it in the row, modulo 2 to the bits per component (1, 2,
// 4, 8 or 16; 16-bit samples most significant byte first). Rows start on a byte; the
// padding bits at a row's end are kept as read.

#include "PdfDecodeResult.h"
#include "PdfPredictorParameters.h"

class PdfTiffPredictor
{
public:
    // Refused for another sample size or no row width. A final short row is dropped and
    // makes the result incomplete.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input, const PdfPredictorParameters& parameters);
};
