#include "PdfPredictorParameters.h"

#include <algorithm>

bool PdfPredictorParameters::RowGeometry(qint64& rowLength, qint64& bytesPerPixel) const
{
    // Each factor fits an int, so Colors x Bits fits 64 bits; the whole row may not.
    qint64 bitsPerRow = 0;
    if (columns < 1 || colors < 1 || bitsPerComponent < 1
        || __builtin_mul_overflow(qint64(columns) * colors, qint64(bitsPerComponent), &bitsPerRow))
        return false;
    rowLength = bitsPerRow / 8 + (bitsPerRow % 8 != 0 ? 1 : 0);
    bytesPerPixel = std::clamp<qint64>((qint64(colors) * bitsPerComponent + 7) / 8, 1, rowLength);
    return true;
}
