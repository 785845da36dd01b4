#include "PdfArray.h"

#include "PdfName.h"
#include "PdfNumber.h"
#include "PdfString.h"

PdfArray::~PdfArray()
{
    qDeleteAll(m_items);   // deleting null is a no-op
}

void PdfArray::Append(PdfObject* item)
{
    m_items.append(item);
}

void PdfArray::AppendInt(int value)
{
    m_items.append(new PdfNumber(value));
}

PdfObject* PdfArray::GetItem(int index) const
{
    return unsigned(index) < unsigned(m_items.size()) ? m_items[index] : nullptr;
}

double PdfArray::GetNumber(int index) const
{
    const PdfObject* item = GetItem(index);
    return item && item->Kind() == KindNumber ? static_cast<const PdfNumber*>(item)->Value() : 0;
}

QString PdfArray::GetString(int index) const
{
    const PdfObject* item = GetItem(index);
    if (!item)
        return QString();
    if (item->Kind() == KindName)
        return static_cast<const PdfName*>(item)->Text();
    if (item->Kind() == KindString)
        return static_cast<const PdfString*>(item)->Text();
    return QString();
}

PdfObject* PdfArray::TakeItem(int index)
{
    if (unsigned(index) >= unsigned(m_items.size()))
        return nullptr;
    PdfObject* item = m_items[index];
    m_items[index] = nullptr;
    return item;
}
