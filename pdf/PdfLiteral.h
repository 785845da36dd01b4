#pragma once

#include "PdfObject.h"

#include <QString>

// A keyword or closing delimiter met where a value was expected ("null", "]", ">>",
// "endobj"...). Its kind is minus the token kind: -7, -9 or -13.
class PdfLiteral : public PdfObject
{
public:
    PdfLiteral(int kind, const QString& text) : PdfObject(kind), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};
