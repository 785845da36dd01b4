#include "PdfNumberText.h"


#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace PdfNumberText {

int IntegerValue(const char* text, int length)
{
    int i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > qint64(INT_MAX) + 1)
            value = qint64(INT_MAX) + 1;   // keep saturating without overflow
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return int(value);
}

qint64 Integer64Value(const char* text, int length)
{
    int i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    quint64 value = 0;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max());
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + quint64(text[i] - '0');
        if (value > limit)
            value = limit;   // keep saturating without overflow
    }
    return negative ? -qint64(value) : qint64(value);
}

namespace {

// Whole numbers and plain decimals of at most 15 digits (nearly every number in a file)
// are exact as mantissa / 10^fraction: both are exact doubles and one division rounds
// correctly, so the result equals the general conversion's.
bool fastDecimalValue(const char* text, int length, double& result)
{
    static const double powers[] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15 };
    int i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long mantissa = 0;
    int digits = 0;
    int fraction = 0;
    // Digits past the fifteenth are only counted: the general conversion takes over.
    for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (digits < 15)
            mantissa = mantissa * 10 + (text[i] - '0');
    }
    if (i < length && text[i] == '.') {
        for (++i; i < length && text[i] >= '0' && text[i] <= '9'; ++i, ++digits, ++fraction) {
            if (digits < 15)
                mantissa = mantissa * 10 + (text[i] - '0');
        }
    }
    if (digits == 0 || digits > 15)
        return false;
    if (i < length && (text[i] == 'e' || text[i] == 'E'))
        return false;
    result = double(mantissa) / powers[fraction];
    if (negative)
        result = -result;
    return true;
}

}

double DecimalValue(const char* text, int length)
{
    double fast = 0;
    if (fastDecimalValue(text, length, fast))
        return fast;

    // Find the longest prefix of the form [sign] digits [. digits] [e [sign] digits].
    int i = 0;
    if (i < length && (text[i] == '+' || text[i] == '-'))
        ++i;
    int digits = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < length && text[i] == '.') {
        int j = i + 1;
        int fraction = 0;
        while (j < length && text[j] >= '0' && text[j] <= '9') {
            ++j;
            ++fraction;
        }
        if (fraction > 0 || digits > 0) {
            digits += fraction;
            i = j;
        }
    }
    if (digits == 0)
        return 0;
    if (i < length && (text[i] == 'e' || text[i] == 'E')) {
        int j = i + 1;
        if (j < length && (text[j] == '+' || text[j] == '-'))
            ++j;
        int exponent = 0;
        while (j < length && text[j] >= '0' && text[j] <= '9') {
            ++j;
            ++exponent;
        }
        if (exponent > 0)
            i = j;
    }
    bool ok = false;
    const double value = QByteArray(text, i).toDouble(&ok);   // always the C locale
    if (ok && std::isfinite(value))
        return value;
    // The syntax was checked above, so a refusal means out of range: saturate.
    return text[0] == '-' ? -DBL_MAX : DBL_MAX;
}

int SaturatedInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int FormatFixedFromText(const char* text, int length, char* buffer)
{
    // The value read from such a text is within 1e-7 of it, so "%f" rounds back to the
    // text's own digits.
    int i = 0;
    bool negative = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const int wholeStart = i;
    while (i < length && text[i] >= '0' && text[i] <= '9')
        ++i;
    const int wholeEnd = i;
    int fractionStart = i;
    int fractionEnd = i;
    if (i < length && text[i] == '.') {
        fractionStart = ++i;
        while (i < length && text[i] >= '0' && text[i] <= '9')
            ++i;
        fractionEnd = i;
    }
    const int wholeDigits = wholeEnd - wholeStart;
    const int fractionDigits = fractionEnd - fractionStart;
    if (i != length || wholeDigits + fractionDigits == 0 || wholeDigits + fractionDigits > 15 || fractionDigits > 6)
        return -1;
    int first = wholeStart;
    while (first < wholeEnd - 1 && text[first] == '0')
        ++first;
    if (wholeEnd - first > 9)
        return -1;
    int out = 0;
    if (negative)
        buffer[out++] = '-';   // "%f" keeps the sign of a negative zero too
    if (first == wholeEnd) {
        buffer[out++] = '0';
    } else {
        std::memcpy(buffer + out, text + first, size_t(wholeEnd - first));
        out += wholeEnd - first;
    }
    buffer[out++] = '.';
    std::memcpy(buffer + out, text + fractionStart, size_t(fractionDigits));
    out += fractionDigits;
    for (int k = fractionDigits; k < 6; ++k)
        buffer[out++] = '0';
    return out;
}

int FormatFixed(double value, char* buffer)
{
    // Whole numbers are by far the most common: format them without the double printer.
    if (value == std::floor(value) && std::fabs(value) < 1e15 && !(value == 0 && std::signbit(value))) {
        char digits[24];
        int count = 0;
        long long whole = static_cast<long long>(value);
        const bool negative = whole < 0;
        unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(whole) : static_cast<unsigned long long>(whole);
        do {
            digits[count++] = char('0' + rest % 10);
            rest /= 10;
        } while (rest);
        int length = 0;
        if (negative)
            buffer[length++] = '-';
        while (count)
            buffer[length++] = digits[--count];
        std::memcpy(buffer + length, ".000000", 7);
        return length + 7;
    }
    const QByteArray text = QByteArray::number(value, 'f', 6);
    const int length = std::min(text.size(), 399);
    std::memcpy(buffer, text.constData(), size_t(length));
    return length;
}

QByteArray FormatFixed(double value)
{
    char buffer[400];
    return QByteArray(buffer, FormatFixed(value, buffer));
}

}
