#pragma once
// Big-endian UTF-16 bytes to NUL-terminated UTF-8. Code 0 is written as C0 80, so the
// output holds no NUL before its end. A surrogate pair becomes one 4-byte sequence; a
// lone surrogate becomes U+FFFD. A trailing odd byte forms no unit.

#include <QByteArray>

// Writes into out, which must hold at least PdfUtf16ToUtf8Capacity(n) bytes; returns
// the number of bytes written before the terminating NUL.
int PdfUtf16ToUtf8(char* out, const unsigned char* in, int n);
constexpr int PdfUtf16ToUtf8Capacity(int n) { return (n / 2) * 3 + 1; }

// The same, sized from the input: the result has no terminating NUL inside it.
QByteArray PdfUtf16ToUtf8(const QByteArray& in);
