#pragma once
// What annotations, fields, actions and destinations name, resolved at most twice per
// reference number for a whole import. The reader keeps no parsed objects, so one large
// annotation named by 100,000 /Annots entries, or a radio group's parent named by each
// of its widgets, would otherwise be parsed again for every naming. An object is kept
// when it is named a second time: most objects are named once, and keeping those would
// hold a second copy of every link of a large file for nothing. The same reference
// always parses to the same object, so a kept one stands for every later resolution.
// Bounded: past ImportLimits::kMaxCachedStructureObjects, references are resolved anew.

#include <QHash>
#include <QSet>

class PdfObject;
class PdfParser;

class PdfObjectCache
{
public:
    PdfObjectCache();
    ~PdfObjectCache();
    PdfObjectCache(const PdfObjectCache&) = delete;
    PdfObjectCache& operator=(const PdfObjectCache&) = delete;

    // The value resolved: a kept object (owned here, not temporary), the value itself when
    // it is direct, or a fresh temporary object the caller deletes (PdfObjectHolder).
    PdfObject* resolve(PdfParser& reader, PdfObject* value);
    void clear();
    int size() const { return m_kept.size(); }

private:
    QHash<int, PdfObject*> m_kept; // owned
    QSet<int> m_seen;
};
