#pragma once
// One decoder run over bytes held in memory, as the decoders' tests need it.

#include "PdfDataSource.h"
#include "PdfDecodeResult.h"

#include <QByteArray>

template <typename Decoder>
PdfDecodeResult decodeBytes(const QByteArray& bytes)
{
    PdfDataSource input(bytes);
    return Decoder::DecodeStream(input);
}
