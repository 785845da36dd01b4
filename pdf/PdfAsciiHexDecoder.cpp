#include "PdfAsciiHexDecoder.h"

#include "PdfDataSource.h"
#include "PdfReportError.h"

#include <QByteArray>

namespace {

bool isPdfWhitespace(unsigned char c)
{
    return c == 0 || c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void setComplete(bool* complete, bool value)
{
    if (complete)
        *complete = value;
}

} // namespace

PdfDataSource* PdfAsciiHexDecoder::DecodeStream(PdfDataSource* input, bool* complete)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(input->Bytes());
    const qint64 size = input->Length();
    QByteArray out;
    // Two digits per byte: the output never exceeds half the input, so no cap is needed.
    out.reserve(int((size + 1) / 2));
    int high = -1;
    for (qint64 i = 0; i < size; ++i) {
        const unsigned char c = bytes[i];
        if (c == '>')
            break;
        if (isPdfWhitespace(c))
            continue;
        const int value = hexValue(c);
        if (value < 0) {
            PdfReportError(0, "PdfParser::ASCIIHexDecode: Illegal character.");
            setComplete(complete, false);
            return nullptr;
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
    setComplete(complete, true);
    return new PdfDataSource(out);
}
