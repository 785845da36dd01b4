/*
 * Maps a reference number to its dictionary, so that resolve goes through the reader only while no
 * kept copy exists.
 */
#include "PdfResourceCache.h"

#include "ImportLimits.h"
#include "PdfObject.h"
#include "PdfParser.h"

PdfResourceCache::PdfResourceCache() = default;

PdfResourceCache::~PdfResourceCache()
{
    clear();
}

void PdfResourceCache::clear()
{
    qDeleteAll(m_objects);
    m_objects.clear();
}

PdfObject* PdfResourceCache::resolve(PdfParser& reader, PdfObject* value)
{
    if (!value || value->Kind() != PdfObject::KindReference)
        return value;
    const int number = value->ObjectNumber();
    if (PdfObject* kept = m_objects.value(number))
        return kept;
    PdfObject* resolved = reader.ResolveReference(value);
    if (!resolved || resolved->Kind() != PdfObject::KindDictionary || !resolved->IsTemporary()
        || m_objects.size() >= ImportLimits::kMaxCachedResources)
        return resolved;
    // Ownership passes to the cache: without the temporary mark callers leave the object alone,
    // and clear deletes it, ending pointers handed out before.
    resolved->SetTemporary(false);
    m_objects.insert(number, resolved);
    return resolved;
}
