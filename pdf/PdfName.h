#pragma once

#include "PdfObject.h"

#include <QString>

// A name as the tokenizer gives it, without the "/"; #xx escapes are kept as written.
class PdfName : public PdfObject
{
public:
    static constexpr int ClassKind = KindName;

    PdfName() : PdfObject(KindName) {}
    explicit PdfName(const QString& text) : PdfObject(KindName), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// Whether the object is the name text (without the "/").
inline bool PdfIsName(const PdfObject* object, const char* text)
{
    const auto* name = PdfObjectCast<PdfName>(object);
    return name && name->Text() == QLatin1String(text);
}
