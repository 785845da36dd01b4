/*
 * Looks a reference up among the kept objects first, then asks the reader, and takes ownership of
 * a temporary result once its number has been seen before.
 */
#include "PdfObjectCache.h"

#include "ImportLimits.h"
#include "PdfObject.h"
#include "PdfParser.h"

PdfObjectCache::PdfObjectCache() = default;

PdfObjectCache::~PdfObjectCache()
{
    clear();
}

void PdfObjectCache::clear()
{
    // Pointers to kept objects that resolve() handed out dangle after this.
    qDeleteAll(m_kept);
    m_kept.clear();
    m_seen.clear();
}

PdfObject* PdfObjectCache::resolve(PdfParser& reader, PdfObject* value)
{
    if (!value || value->Kind() != PdfObject::KindReference)
        return value;
    const int number = value->ObjectNumber();
    if (PdfObject* kept = m_kept.value(number))
        return kept;
    PdfObject* resolved = reader.ResolveReference(value);
    if (!resolved || !resolved->IsTemporary())
        return resolved;
    if (!m_seen.contains(number)) {
        // Once the set is full, new numbers go unrecorded and so are never kept.
        if (m_seen.size() < ImportLimits::kMaxSeenStructureObjects)
            m_seen.insert(number);
        return resolved;
    }
    if (m_kept.size() >= ImportLimits::kMaxCachedStructureObjects)
        return resolved;
    resolved->SetTemporary(false);
    m_kept.insert(number, resolved);
    return resolved;
}
