#pragma once
// The number forms every writer object uses. They never go through printf's "%f" or
// "%g" with the user's locale: a decimal comma would break the file. Each writer fills
// a caller's buffer of at least PdfWriterLimits::NumberBufferSize bytes and returns the
// length; the text always ends in one blank so that numbers can follow each other
// directly.

#include "PdfWriterLimits.h"

#include <QByteArray>

class QTransform;

// Decimal digits, "-" before a negative value.
int pdfIntToString(int value, char* buffer);

// Integer part, then up to nine fraction digits (trailing zeros kept, none written when
// the fraction is 0); NaN gives "0".
int pdfRealToString(double value, char* buffer);

// "%f" cut after the second decimal, without rounding; tiny negatives and non-finite
// values give "0".
int pdfShortRealToString(float value, char* buffer);

// A count of hundredths in the short real form, exactly: 1234 gives "12.34", -5 gives
// "-0.05". Text positions are rounded to hundredths once and written this way, so that
// steps between them add up to the positions.
int pdfHundredthsToString(qint64 hundredths, char* buffer);

// Four upper-case hexadecimal digits of the low 16 bits, no blank.
int pdfHex16(unsigned value, char* buffer);

// m11 m12 m21 m22 dx dy in the real form, then "cm\n".
QByteArray pdfGenerateMatrix(const QTransform& matrix);

// Convenience forms of the above as byte arrays.
QByteArray pdfInt(int value);
QByteArray pdfReal(double value);

// printf's "%f" (six decimals), as the writer gives colours, alpha values and zoom
// factors, without a blank; never a decimal comma, and 0 for a value that is not finite.
QByteArray pdfFixed(double value);

// A colour component of 0 to 255 as the fraction value / 255 with six decimals, rounded up
// at the last one: a reader that takes the fraction times 255 and truncates (as the
// importer does) gets the value back, so colours do not darken by one at every save.
QByteArray pdfColorComponent(int value);

// The three components in that form, separated by blanks: "1.000000 0.498040 0.000000".
QByteArray pdfColorComponents(int red, int green, int blue);
