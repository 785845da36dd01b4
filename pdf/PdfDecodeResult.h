#pragma once
// What every stream decoder gives back: one contract for the whole family, so the filter
// chain treats them alike. A decoder reads its input from the first byte, never changes
// or keeps it, and takes its parameters as plain values the chain has read.
//
// output null means the decoder refused the data (with a message): nothing was decoded,
// and the chain keeps the data it had. Otherwise output holds what was decoded, rewound
// to 0, and complete says whether that is all of it (false after damage, truncation or
// the decoded size cap).

#include "PdfDataSource.h"
#include "PdfDecodedImageInfo.h"

#include <QByteArray>

#include <memory>

struct PdfDecodeResult
{
    std::unique_ptr<PdfDataSource> output;
    bool complete = false;
    PdfDecodedImageInfo image;   // DCT and JPX: what the image decoder found

    bool IsRefused() const { return !output; }

    static PdfDecodeResult Refused() { return PdfDecodeResult(); }
    static PdfDecodeResult Decoded(const QByteArray& bytes, bool complete)
    {
        PdfDecodeResult result;
        result.output = std::make_unique<PdfDataSource>(bytes);
        result.complete = complete;
        return result;
    }
};
