#include "PdfStream.h"

#include "PdfDataSource.h"
#include "PdfDictionary.h"
#include "PdfNumber.h"

PdfStream::PdfStream(qint64 dataOffset)
    : PdfObject(KindStream)
    , m_dataOffset(dataOffset)
{
}

PdfStream::~PdfStream() = default;

void PdfStream::SetDictionary(PdfDictionary* dictionary)
{
    m_dictionary.reset(dictionary);
}

void PdfStream::SetData(PdfDataSource* data)
{
    m_data.reset(data);
}

PdfDictionary* PdfStream::TakeDictionary()
{
    return m_dictionary.release();
}

PdfDataSource* PdfStream::TakeData()
{
    return m_data.release();
}

void PdfStream::SetObjStmIndex(const QVector<int>& numbers, const QVector<int>& offsets)
{
    m_objStmNumbers = numbers;
    m_offsets = offsets;
    m_offsetsParsed = true;
}

PdfObject* PdfStream::GetKey(const QString& key, const QString& secondKey) const
{
    return m_dictionary ? m_dictionary->GetKey(key, secondKey) : nullptr;
}

int PdfStream::GetInt(const QString& key, const QString& secondKey) const
{
    const PdfObject* value = GetKey(key, secondKey);
    if (!value || value->Kind() != KindNumber)
        return -1;
    return static_cast<const PdfNumber*>(value)->IntValue();
}

int PdfStream::GetObjStmOffset(int index) const
{
    return unsigned(index) < unsigned(m_offsets.size()) ? m_offsets[index] : -1;
}

int PdfStream::GetObjStmNumber(int index) const
{
    return unsigned(index) < unsigned(m_objStmNumbers.size()) ? m_objStmNumbers[index] : -1;
}

int PdfStream::FindObjStmIndex(int objectNumber) const
{
    return m_objStmNumbers.indexOf(objectNumber);
}
