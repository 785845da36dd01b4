#pragma once
// The importer's font records, one per font dictionary for the whole import, under the
// dictionary's PdfFontCacheKey. A dictionary that failed to load is remembered too, so
// its program is not read and refused again at every selection. Owns the records and the
// substitute files they share.

#include "PdfFontCacheKey.h"
#include "PdfFontFileCache.h"

#include <QHash>

#include <memory>

class PdfFontResource;

class PdfFontCache
{
public:
    PdfFontCache();
    ~PdfFontCache();
    PdfFontCache(const PdfFontCache&) = delete;
    PdfFontCache& operator=(const PdfFontCache&) = delete;

    // The record kept under the key, borrowed; *known tells whether the key was seen at
    // all (a null record then stands for a font that did not load).
    PdfFontResource* lookup(const PdfFontCacheKey& key, bool* known) const;
    // Keeps the record, or remembers a failure (null). False when the cache is full
    // (the record is then destroyed and the font no longer selectable).
    bool insert(const PdfFontCacheKey& key, std::unique_ptr<PdfFontResource> record);
    int size() const { return m_records.size(); }
    bool isFull() const;
    void clear();

    PdfFontFileCache& files() { return m_files; }

private:
    QHash<PdfFontCacheKey, PdfFontResource*> m_records; // owned
    PdfFontFileCache m_files;
};
