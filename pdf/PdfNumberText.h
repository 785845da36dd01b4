#pragma once
// Number text as PDF writes it, read and formatted independently of the C locale
// (the application sets the user's locale at start-up).

#include <QByteArray>

namespace PdfNumberText {

// Optional sign and the decimal digits after it, up to the first other character;
// 0 when there are none. Saturates at the int range.
int IntegerValue(const char* text, int length);
inline int IntegerValue(const QByteArray& text) { return IntegerValue(text.constData(), text.size()); }

// The same for 64-bit file positions; saturates at the qint64 range.
qint64 Integer64Value(const char* text, int length);

// The longest beginning that forms a decimal number (sign, digits, point with digits,
// exponent), 0 when there is none.
double DecimalValue(const char* text, int length);
inline double DecimalValue(const QByteArray& text) { return DecimalValue(text.constData(), text.size()); }

// Truncation toward zero into the int range; NaN gives 0.
int SaturatedInt(double value);

// "%f": fixed notation, six decimals, a point as separator.
QByteArray FormatFixed(double value);
// "%f" of DecimalValue(text) written straight from the text when that is exact (plain
// decimals of at most 15 digits, 6 of them after the point, below 1e9); -1 otherwise.
int FormatFixedFromText(const char* text, int length, char* buffer);
// The same into buffer (at least 400 bytes); returns the length.
int FormatFixed(double value, char* buffer);

}
