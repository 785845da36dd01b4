#pragma once
// zlib inflation of a whole stream in memory. Everything inflated before an error is
// kept; bytes after the end of the compressed data are ignored. A wrong Adler-32 check
// value comes after the last byte: it is reported, and the data counts as complete. No
// bytes at all are complete (empty) data.

#include "PdfDecodeResult.h"

#include <QByteArray>

class PdfFlateDecoder
{
public:
    enum Result { Complete, Damaged, Truncated, TooLarge };

    // The filter step, within the decoded size cap; never refuses (damage keeps what
    // came out before it).
    static PdfDecodeResult DecodeStream(const PdfDataSource& input);

    // Inflates count bytes of zlib-wrapped data into output, at most maxOutput bytes
    // (reaching it ends inflation with a message and TooLarge).
    static Result Decode(const char* bytes, qint64 count, QByteArray& output, qint64 maxOutput);
};
