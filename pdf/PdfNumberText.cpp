#include "PdfNumberText.h"


#include <cfloat>
#include <climits>
#include <cmath>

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

double DecimalValue(const char* text, int length)
{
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

QByteArray FormatFixed(double value)
{
    return QByteArray::number(value, 'f', 6);
}

}
