/*
 * Formats numbers as PDF text without depending on the locale. The functions taking a buffer end
 * it with a zero byte and return the length without that byte. The integer, real and hundredths
 * forms also add a blank, which is counted, so operands can be appended one after another. The
 * caller provides a large enough buffer; the QByteArray variants bring their own or let Qt format
 * the number.
 */
#include "PdfNumberForms.h"

#include "PdfNumberText.h"

#include <QTransform>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// Digits of an unsigned value, most significant first; returns the count.
int writeUnsigned(std::uint32_t value, char* buffer)
{
    char digits[16];
    int count = 0;
    // The loop runs at least once, so 0 yields one digit.
    do {
        digits[count++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int i = 0; i < count; ++i)
        buffer[i] = digits[count - 1 - i];
    return count;
}

// Zero counts as no digits, unlike in writeUnsigned, so a value below 1 keeps all nine fraction
// digits.
int digitCount(std::uint32_t value)
{
    int count = 0;
    while (value != 0) {
        ++count;
        value /= 10;
    }
    return count;
}

}

int pdfIntToString(int value, char* buffer)
{
    int length = 0;
    std::uint32_t magnitude = std::uint32_t(value);
    if (value < 0) {
        buffer[length++] = '-';
        // Negating in unsigned arithmetic also works for the smallest int, whose magnitude
        // 2147483648 does not fit an int.
        magnitude = 0u - magnitude;
    }
    length += writeUnsigned(magnitude, buffer + length);
    buffer[length++] = ' ';
    buffer[length] = '\0';
    return length;
}

// Cuts rather than rounds the fraction. For 12.5 the parts are 12 and 500000000; two integer
// digits reduce the fraction to 5000000 and factor to 1000000, giving "12.5000000 ". A zero
// fraction leaves out the point.
int pdfRealToString(double value, char* buffer)
{
    int length = 0;
    if (std::isnan(value)) {
        std::memcpy(buffer, "0 ", 3);
        return 2;
    }
    if (value < 0) {
        buffer[length++] = '-';
        value = -value;
    }
    // Values beyond the 32-bit range (no caller passes them) saturate instead of wrapping.
    constexpr double maxIntegerPart = 4294967295.0;
    if (value > maxIntegerPart)
        value = maxIntegerPart;
    std::uint32_t integerPart = std::uint32_t(value);
    int fraction = int((value - integerPart) * 1000000000.0);
    // A fraction just under 1 can round up to 1000000000 in the multiplication; it is then carried
    // into the integer part.
    if (fraction >= 1000000000) {
        fraction = 0;
        if (integerPart < std::uint32_t(maxIntegerPart))
            ++integerPart;
    }
    length += writeUnsigned(integerPart, buffer + length);
    // Nine significant digits in all: every integer digit takes one from the fraction.
    int factor = 100000000;
    for (int i = digitCount(integerPart); i > 0; --i) {
        factor /= 10;
        fraction /= 10;
    }
    if (fraction != 0) {
        buffer[length++] = '.';
        for (; factor > 0; factor /= 10)
            buffer[length++] = char('0' + (fraction / factor) % 10);
    }
    buffer[length++] = ' ';
    buffer[length] = '\0';
    return length;
}

int pdfShortRealToString(float value, char* buffer)
{
    // Non-finite values have no PDF form, and tiny negatives would otherwise show as a minus sign
    // before zeros.
    if (!std::isfinite(value) || (value > -0.001f && value < 0.0f)) {
        std::memcpy(buffer, "0 ", 3);
        return 2;
    }
    const QByteArray fixed = PdfNumberText::FormatFixed(double(value));
    int length = fixed.indexOf('.');
    // Keeps the point and at most two decimals without rounding, so a text of 3.14159 ends as
    // 3.14.
    length = length < 0 ? fixed.size() : qMin(fixed.size(), length + 3);
    // Leaves room for the blank and the zero byte.
    length = qMin(length, PdfWriterLimits::NumberBufferSize - 2);
    std::memcpy(buffer, fixed.constData(), size_t(length));
    buffer[length++] = ' ';
    buffer[length] = '\0';
    return length;
}

int pdfHundredthsToString(qint64 hundredths, char* buffer)
{
    int length = 0;
    quint64 magnitude = quint64(hundredths);
    if (hundredths < 0) {
        buffer[length++] = '-';
        magnitude = 0u - magnitude;
    }
    char digits[24];
    int count = 0;
    do {
        digits[count++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 || count < 3);
    // At least three digits were collected, so there is always one before the point: 5 gives "0.05
    // " and -1234 gives "-12.34 ".
    while (count > 2)
        buffer[length++] = digits[--count];
    buffer[length++] = '.';
    buffer[length++] = digits[1];
    buffer[length++] = digits[0];
    buffer[length++] = ' ';
    buffer[length] = '\0';
    return length;
}

// Takes the low 16 bits only and adds no blank: 0x1F gives "001F".
int pdfHex16(unsigned value, char* buffer)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < 4; ++i)
        buffer[i] = digits[(value >> (12 - 4 * i)) & 0xF];
    buffer[4] = '\0';
    return 4;
}

QByteArray pdfGenerateMatrix(const QTransform& matrix)
{
    QByteArray text;
    // Each number brings its own trailing blank, which also separates the last one from the
    // operator.
    for (double value : { matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy() })
        text += pdfReal(value);
    text += "cm\n";
    return text;
}

QByteArray pdfInt(int value)
{
    char buffer[PdfWriterLimits::NumberBufferSize];
    return QByteArray(buffer, pdfIntToString(value, buffer));
}

QByteArray pdfReal(double value)
{
    char buffer[PdfWriterLimits::NumberBufferSize];
    return QByteArray(buffer, pdfRealToString(value, buffer));
}

// Always six decimals and no trailing blank; NaN and infinities become 0.000000.
QByteArray pdfFixed(double value)
{
    // QByteArray::number formats in the C locale whatever the process's locale is.
    return QByteArray::number(std::isfinite(value) ? value : 0.0, 'f', 6);
}

QByteArray pdfColorComponent(int value)
{
    // Adding 254 before dividing rounds up to the next millionth in integer arithmetic: 128 gives
    // 0.501961, while 0 and 255 give exactly 0.000000 and 1.000000.
    const qint64 millionths = (qint64(qBound(0, value, 255)) * 1000000 + 254) / 255;
    return QByteArray::number(millionths / 1000000) + '.'
        + QByteArray::number(millionths % 1000000).rightJustified(6, '0');
}

QByteArray pdfColorComponents(int red, int green, int blue)
{
    return pdfColorComponent(red) + ' ' + pdfColorComponent(green) + ' ' + pdfColorComponent(blue);
}
