/*
 * Pairs each number's value with its text, deriving whichever the caller lacks; only the int
 * constructor sets the integer flag, so a parsed "12" answers false to IsInteger().
 */
#include "PdfNumber.h"

#include "PdfNumberText.h"

PdfNumber::PdfNumber(const QString& text)
    : PdfObject(KindNumber)
    , m_value(PdfNumberText::DecimalValue(text.toLatin1()))
    , m_text(text)
{
}

PdfNumber::PdfNumber(const QString& text, double value)
    : PdfObject(KindNumber)
    , m_value(value)
    , m_text(text)
{
}

PdfNumber::PdfNumber(int value)
    : PdfObject(KindNumber)
    , m_value(value)
    , m_text(QString::number(value))
    , m_integer(true)
{
}

// The text keeps five significant digits while the value stays exact: 1234567.0 is written
// "1.2346e+06".
PdfNumber::PdfNumber(double value)
    : PdfObject(KindNumber)
    , m_value(value)
    , m_text(QString::number(value, 'g', 5))
{
}

int PdfNumber::IntValue() const
{
    return PdfNumberText::SaturatedInt(m_value);
}
