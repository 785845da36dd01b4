#pragma once

#include "PdfObject.h"

#include <QMap>
#include <QString>

class PdfName;

// At most one value per key, iterated in ascending key order by UTF-16 code units
// (QString's own ordering), so "Type" comes before "a". Values are owned.
class PdfDictionary : public PdfObject
{
public:
    static constexpr int ClassKind = KindDictionary;

    PdfDictionary() : PdfObject(KindDictionary) {}
    explicit PdfDictionary(const QString& typeName);
    ~PdfDictionary() override;

    // Takes the value, not the name; a value already under that key is deleted.
    void AddKey(const PdfName* name, PdfObject* value);
    void AddKey(const QString& key, PdfObject* value);
    PdfObject* GetKey(const QString& key, const QString& secondKey = QString()) const;
    double GetNumber(const QString& key) const;
    QString GetName(const QString& key) const;
    QString GetString(const QString& key) const;
    // Hands the value over to the caller and removes the key.
    PdfObject* TakeKey(const QString& key);
    const QMap<QString, PdfObject*>& Entries() const { return m_entries; }
    int Count() const { return m_entries.size(); }

private:
    QMap<QString, PdfObject*> m_entries;
};
