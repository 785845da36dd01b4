#pragma once
// Undoes the PNG row predictors (tags 0-4 per row); the TIFF predictor is
// PdfTiffPredictor.

#include "PdfDecodeResult.h"
#include "PdfPredictorParameters.h"

#include <QByteArray>

class PdfPngPredictor
{
public:
    // The predictor step over a decoder's output: refused when the parameters give no row
    // width (columns, colours or bits below 1, or a row too wide to count); incomplete
    // when the data ends inside a row (not even one row gives no bytes) or a row's tag is
    // unknown.
    static PdfDecodeResult DecodeStream(const PdfDataSource& input, const PdfPredictorParameters& parameters);

    // Rows of rowLength bytes, each after one tag byte; a final short row is dropped. A
    // tag outside 0-4 leaves its row as read (with a message, *rowsUndone cleared) and
    // decoding goes on.
    static QByteArray Decode(const char* bytes, qint64 count, qint64 rowLength, int bytesPerPixel,
                             bool* rowsUndone = nullptr);
};
