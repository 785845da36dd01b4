#include "PdfAsciiHexDecoder.h"

#include "PdfReportError.h"
#include "PdfTokenizer.h"

#include <QByteArray>

PdfDecodeResult PdfAsciiHexDecoder::DecodeStream(const PdfDataSource& input)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.Bytes());
    const qint64 size = input.Length();
    QByteArray out;
    // Two digits per byte: the output never exceeds half the input, so no cap is needed.
    out.reserve(int((size + 1) / 2));
    int high = -1;
    for (qint64 i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '>')
            break;
        if (PdfTokenizer::IsWhitespace(c))
            continue;
        const int value = PdfTokenizer::HexValue(c);
        if (value < 0) {
            PdfReportError(0, "PdfParser::ASCIIHexDecode: Illegal character.");
            return PdfDecodeResult::Refused();
        }
        if (high < 0) {
            high = value;
        } else {
            out.append(char(high << 4 | value));
            high = -1;
        }
    }
    if (high >= 0)
        out.append(char(high << 4));
    return PdfDecodeResult::Decoded(out, true);
}
