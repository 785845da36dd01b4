#pragma once
// Resource dictionaries resolved once per reference number for a whole import. The reader
// keeps no parsed objects, so one huge /Resources or /Font dictionary shared by every page
// would otherwise be parsed again for each page. The same reference always parses to the
// same object, so a kept one stands for every later resolution. Bounded: past
// ImportLimits::kMaxCachedResources, references are resolved anew each time.

#include <QHash>

#include <memory>

class PdfObject;
class PdfParser;

class PdfResourceCache
{
public:
    PdfResourceCache();
    ~PdfResourceCache();
    PdfResourceCache(const PdfResourceCache&) = delete;
    PdfResourceCache& operator=(const PdfResourceCache&) = delete;

    // The value resolved: a kept dictionary (owned here, not temporary), the value itself
    // when it is direct, or a fresh temporary object the caller deletes (PdfObjectHolder).
    PdfObject* resolve(PdfParser& reader, PdfObject* value);
    void clear();
    int size() const { return m_objects.size(); }

private:
    QHash<int, PdfObject*> m_objects; // owned
};
