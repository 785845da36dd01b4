#include "PdfFlateDecoder.h"

#include "PdfLimits.h"
#include "PdfReportError.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>

PdfDecodeResult PdfFlateDecoder::DecodeStream(const PdfDataSource& input)
{
    QByteArray output;
    const Result result = Decode(input.Bytes(), input.Length(), output, PdfLimits::MaxDecodedBytes());
    return PdfDecodeResult::Decoded(output, result == Complete);
}

PdfFlateDecoder::Result PdfFlateDecoder::Decode(const char* bytes, qint64 count, QByteArray& output, qint64 maxOutput)
{
    output.clear();
    if (count <= 0)
        return Complete;   // an empty stream is empty data, not damage
    z_stream z {};
    if (inflateInit(&z) != Z_OK) {
        PdfReportError(0, "ERROR inflateInit ");
        return Damaged;
    }
    maxOutput = std::min<qint64>(maxOutput, INT_MAX - 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes));
    z.avail_in = uInt(std::min<qint64>(count, UINT_MAX));

    // One growing buffer instead of 4,096-byte pieces: inflate produces the same bytes
    // whatever the size of the window it is given.
    qint64 capacity = std::clamp<qint64>(count * 4, 4096, maxOutput);
    output.resize(int(capacity));
    qint64 produced = 0;
    Result result = Complete;
    for (;;) {
        if (produced == capacity) {
            if (capacity >= maxOutput) {
                PdfReportError(0, "PdfFlateDecoder::Decode: Decoded size limit reached.");
                result = TooLarge;
                break;
            }
            capacity = std::min<qint64>(capacity * 2, maxOutput);
            output.resize(int(capacity));
        }
        z.next_out = reinterpret_cast<Bytef*>(output.data() + produced);
        z.avail_out = uInt(capacity - produced);
        const int status = inflate(&z, Z_NO_FLUSH);
        produced = capacity - z.avail_out;
        if (status == Z_STREAM_END)
            break;
        if (status == Z_DATA_ERROR && z.msg && std::strcmp(z.msg, "incorrect data check") == 0) {
            // Every byte has come out when the check value is read: the data is whole as
            // far as this stream can tell, and some writers get the value wrong.
            PdfReportError(0, "PdfFlateDecoder::Decode: Adler-32 check failed.");
            break;
        }
        if (status == Z_NEED_DICT || status == Z_DATA_ERROR || status == Z_MEM_ERROR) {
            PdfReportError(status, "ERROR inflate ");
            result = Damaged;
            break;
        }
        if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_out != 0)) {
            // No more input: a truncated stream yields what could be inflated.
            result = Truncated;
            break;
        }
    }
    inflateEnd(&z);
    output.truncate(int(produced));
    if (capacity - produced > produced / 8 + 4096)
        output.squeeze();   // decoded data may be kept (object streams): give the slack back
    return result;
}
