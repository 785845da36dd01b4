#include "PdfRunLengthDecoder.h"

#include "PdfLimits.h"
#include "PdfReportError.h"

#include <QByteArray>

#include <algorithm>
#include <climits>

PdfDecodeResult PdfRunLengthDecoder::DecodeStream(const PdfDataSource& input)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.Bytes());
    const qint64 size = input.Length();
    // Two bytes may stand for 128: the output is capped, unlike the input.
    const qint64 cap = std::min<qint64>(PdfLimits::MaxDecodedBytes(), INT_MAX - 64);
    QByteArray out;
    out.reserve(int(std::min<qint64>(size, cap)));
    bool complete = true;
    qint64 i = 0;
    while (i < size) {
        const int length = bytes[i++];
        if (length == kEndOfData)
            break;
        const bool literal = length < kEndOfData;
        qint64 count = literal ? length + 1 : 257 - length;
        if (i >= size || (literal && size - i < count)) {
            PdfReportError(0, "PdfRunLengthDecoder::Decode: Run cut off by the end of the data.");
            complete = false;
            count = literal ? size - i : 0;
        }
        if (out.size() + count > cap) {
            PdfReportError(0, "PdfRunLengthDecoder::Decode: Decoded size limit reached.");
            complete = false;
            count = cap - out.size();
        }
        if (literal) {
            out.append(reinterpret_cast<const char*>(bytes + i), int(count));
            i += count;
        } else if (count > 0) {
            out.append(int(count), char(bytes[i]));
            ++i;
        }
        if (!complete)
            break;
    }
    return PdfDecodeResult::Decoded(out, complete);
}
