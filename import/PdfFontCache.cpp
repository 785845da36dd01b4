/*
 * Maps font keys to the records it owns, with null marking a font that failed to load. A pointer
 * from lookup is valid only until clear, destruction or another insert under the same key.
 */
#include "PdfFontCache.h"

#include "ImportLimits.h"
#include "PdfFontResource.h"

PdfFontCache::PdfFontCache() = default;

PdfFontCache::~PdfFontCache()
{
    clear();
}

PdfFontResource* PdfFontCache::lookup(const PdfFontCacheKey& key, bool* known) const
{
    const auto found = m_records.constFind(key);
    *known = found != m_records.cend();
    return *known ? *found : nullptr;
}

bool PdfFontCache::isFull() const
{
    return m_records.size() >= ImportLimits::kMaxCachedFonts;
}

bool PdfFontCache::insert(const PdfFontCacheKey& key, std::unique_ptr<PdfFontResource> record)
{
    if (isFull() || !key.isValid())
        return false;
    // A new key's slot starts out null, so the delete matters only when a record is replaced.
    PdfFontResource*& slot = m_records[key];
    delete slot;
    slot = record.release();
    return true;
}

void PdfFontCache::clear()
{
    qDeleteAll(m_records);
    m_records.clear();
    m_files.clear();
}
