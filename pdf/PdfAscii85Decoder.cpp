#include "PdfAscii85Decoder.h"

#include "PdfLimits.h"
#include "PdfReportError.h"
#include "PdfTokenizer.h"

#include <QByteArray>

namespace {

void appendBigEndian(QByteArray& out, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        out.append(char(value >> (24 - 8 * i)));
}

PdfDecodeResult refuse(const char* message)
{
    PdfReportError(0, message);
    return PdfDecodeResult::Refused();
}

} // namespace

PdfDecodeResult PdfAscii85Decoder::DecodeStream(const PdfDataSource& input)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.Bytes());
    const qint64 size = input.Length();
    // "z" makes four bytes of one, so this is the one ASCII filter that can outgrow its
    // input; the cap keeps it bounded.
    const qint64 cap = PdfLimits::MaxDecodedBytes();
    QByteArray out;
    out.reserve(int(qMin<qint64>(size / 5 * 4 + 4, cap)));
    quint32 value = 0;   // arithmetic modulo 2^32, as the filter defines it
    int digits = 0;
    for (qint64 i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '~')
            break;
        if (PdfTokenizer::IsWhitespace(c))
            continue;
        if (out.size() >= cap) {
            PdfReportError(0, "PdfParser::ASCII85Decode: Decoded size limit reached.");
            return PdfDecodeResult::Decoded(out.left(int(cap)), false);
        }
        if (c == 'z' && digits == 0) {
            appendBigEndian(out, 0, 4);
            continue;
        }
        if (c < '!' || c > 'u')
            return refuse("PdfParser::ASCII85Decode: Illegal character.");
        value = value * 85 + quint32(c - '!');
        if (++digits == 5) {
            appendBigEndian(out, value, 4);
            value = 0;
            digits = 0;
        }
    }
    if (digits == 1)
        return refuse("PdfParser::ASCII85Decode: Illegal length.");
    if (digits > 1) {
        for (int d = digits; d < 5; ++d)
            value = value * 85 + 84;
        appendBigEndian(out, value, digits - 1);
    }
    return PdfDecodeResult::Decoded(out.left(int(qMin<qint64>(out.size(), cap))), true);
}
