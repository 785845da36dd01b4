#pragma once
// zlib inflation of a whole stream in memory. Everything inflated before an error is
// kept; bytes after the end of the compressed data are ignored.

#include <QByteArray>

class PdfFlateDecoder
{
public:
    enum Result { Complete, Damaged, Truncated, TooLarge };

    // Inflates count bytes of zlib-wrapped data into output, at most maxOutput bytes
    // (reaching it ends inflation with a message and TooLarge).
    static Result Decode(const char* bytes, qint64 count, QByteArray& output, qint64 maxOutput);
};
