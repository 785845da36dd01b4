#pragma once
// The /DecodeParms values of a predicted Flate or LZW stream, as the filter chain reads
// them (numbers truncated to ints, the defaults where an entry is missing or no number).

#include <QtGlobal>

struct PdfPredictorParameters
{
    int predictor = 1;          // 1 none, 2 TIFF, 10 and up PNG
    int columns = 1;
    int colors = 1;
    int bitsPerComponent = 8;

    // Bytes of one row and of one pixel (at least 1, at most a row); false when a value
    // is below 1 or the row's bits do not fit 64 bits.
    bool RowGeometry(qint64& rowLength, qint64& bytesPerPixel) const;
};
