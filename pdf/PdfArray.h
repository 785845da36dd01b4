#pragma once

#include "PdfObject.h"

#include <QString>
#include <QVector>

// Items in file order, owned. Lookups lend; they never resolve references.
class PdfArray : public PdfObject
{
public:
    static constexpr int ClassKind = KindArray;

    PdfArray() : PdfObject(KindArray) {}
    ~PdfArray() override;

    void Append(PdfObject* item);
    void AppendInt(int value);
    int Count() const { return m_items.size(); }
    PdfObject* GetItem(int index) const;
    double GetNumber(int index) const;
    QString GetString(int index) const;
    const QVector<PdfObject*>& Items() const { return m_items; }
    // Hands item index over to the caller, leaving null in its place.
    PdfObject* TakeItem(int index);

private:
    QVector<PdfObject*> m_items;
};
