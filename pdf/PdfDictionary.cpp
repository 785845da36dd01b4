#include "PdfDictionary.h"

#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfString.h"

PdfDictionary::PdfDictionary(const QString& typeName)
    : PdfObject(KindDictionary)
{
    m_entries.insert(QStringLiteral("Type"), new PdfName(typeName));
}

PdfDictionary::~PdfDictionary()
{
    qDeleteAll(m_entries);
}

void PdfDictionary::AddKey(const PdfName* name, PdfObject* value)
{
    AddKey(name->Text(), value);
}

void PdfDictionary::AddKey(const QString& key, PdfObject* value)
{
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        if (it.value() != value)
            delete it.value();
        it.value() = value;
    } else {
        m_entries.insert(key, value);
    }
}

PdfObject* PdfDictionary::GetKey(const QString& key, const QString& secondKey) const
{
    PdfObject* value = m_entries.value(key, nullptr);
    if (!value && !secondKey.isEmpty())
        value = m_entries.value(secondKey, nullptr);
    return value;
}

double PdfDictionary::GetNumber(const QString& key) const
{
    const PdfObject* value = GetKey(key);
    return value && value->Kind() == KindNumber ? static_cast<const PdfNumber*>(value)->Value() : 0;
}

QString PdfDictionary::GetName(const QString& key) const
{
    const PdfObject* value = GetKey(key);
    return value && value->Kind() == KindName ? static_cast<const PdfName*>(value)->Text() : QString();
}

QString PdfDictionary::GetString(const QString& key) const
{
    const PdfObject* value = GetKey(key);
    if (!value)
        return QString();
    if (value->Kind() == KindString)
        return static_cast<const PdfString*>(value)->Text();
    if (value->Kind() == KindName)
        return static_cast<const PdfName*>(value)->Text();
    return QString();
}

PdfObject* PdfDictionary::TakeKey(const QString& key)
{
    return m_entries.take(key);
}
