#include "PdfUtf16ToUtf8.h"

namespace {

int putCodePoint(char* out, unsigned int c)
{
    if (c >= 1 && c <= 0x7F) {
        out[0] = char(c);
        return 1;
    }
    if (c <= 0x7FF) {   // includes 0, written as C0 80
        out[0] = char(0xC0 | (c >> 6));
        out[1] = char(0x80 | (c & 0x3F));
        return 2;
    }
    if (c <= 0xFFFF) {
        out[0] = char(0xE0 | (c >> 12));
        out[1] = char(0x80 | ((c >> 6) & 0x3F));
        out[2] = char(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = char(0xF0 | (c >> 18));
    out[1] = char(0x80 | ((c >> 12) & 0x3F));
    out[2] = char(0x80 | ((c >> 6) & 0x3F));
    out[3] = char(0x80 | (c & 0x3F));
    return 4;
}

bool isHighSurrogate(unsigned int u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(unsigned int u) { return u >= 0xDC00 && u <= 0xDFFF; }

}

int PdfUtf16ToUtf8(char* out, const unsigned char* in, int n)
{
    int written = 0;
    const int units = n / 2;
    for (int i = 0; i < units; ++i) {
        unsigned int u = (unsigned(in[2 * i]) << 8) | in[2 * i + 1];
        if (isHighSurrogate(u) && i + 1 < units) {
            const unsigned int low = (unsigned(in[2 * i + 2]) << 8) | in[2 * i + 3];
            if (isLowSurrogate(low)) {
                // Two units in, four bytes out: never more than 3 bytes per unit.
                written += putCodePoint(out + written, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (isHighSurrogate(u) || isLowSurrogate(u))
            u = 0xFFFD;
        written += putCodePoint(out + written, u);
    }
    out[written] = '\0';
    return written;
}

QByteArray PdfUtf16ToUtf8(const QByteArray& in)
{
    QByteArray out(PdfUtf16ToUtf8Capacity(in.size()), '\0');
    const int written = PdfUtf16ToUtf8(out.data(), reinterpret_cast<const unsigned char*>(in.constData()), in.size());
    out.truncate(written);
    return out;
}
