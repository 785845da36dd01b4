#pragma once

#include "PdfObject.h"

#include <QString>

class PdfNumber : public PdfObject
{
public:
    static constexpr int ClassKind = KindNumber;

    // The parser's constructor: the written form, read with a point as the decimal
    // separator whatever the locale; 0 when the text is no number.
    explicit PdfNumber(const QString& text);
    // The same with the value already read from the text (the tokenizer has the bytes).
    PdfNumber(const QString& text, double value);
    explicit PdfNumber(int value);
    explicit PdfNumber(double value);

    double Value() const { return m_value; }
    const QString& Text() const { return m_text; }
    bool IsInteger() const { return m_integer; }
    // The value truncated toward zero, saturated to the int range (NaN gives 0).
    int IntValue() const;

private:
    double m_value = 0;
    QString m_text;
    bool m_integer = false;
};
