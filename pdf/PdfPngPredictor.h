#pragma once
// Undoes the PNG row predictors (tags 0-4 per row). There is no TIFF predictor.

#include <QByteArray>

class PdfPngPredictor
{
public:
    // Rows of rowLength bytes, each after one tag byte; a final short row is dropped. A
    // tag outside 0-4 leaves its row as read (with a message) and decoding goes on.
    static QByteArray Decode(const char* bytes, qint64 count, qint64 rowLength, int bytesPerPixel);
};
