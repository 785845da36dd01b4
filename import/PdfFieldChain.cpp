/*
 * Walks up the /Parent links once, in the constructor, and keeps the dictionaries in order from
 * the widget upward, so that Inherited only has to scan them and take the first hit.
 */
#include "PdfFieldChain.h"

#include "ImportLimits.h"
#include "PdfDictionary.h"
#include "PdfObjectCache.h"
#include "PdfParser.h"

#include <QSet>

PdfFieldChain::PdfFieldChain(const PdfDictionary& widget, int referenceNumber, PdfObjectCache& cache,
                             PdfParser& reader)
{
    m_nodes.append(&widget);
    QSet<int> visited;
    if (referenceNumber >= 0)
        visited.insert(referenceNumber);
    const PdfDictionary* node = &widget;
    for (int links = 0; links < ImportLimits::kMaxFieldParents; ++links) {
        PdfObject* parent = node->GetKey(QStringLiteral("Parent"));
        if (!parent)
            return;
        // Only a reference has a number to compare; a chain of direct parents is ended by the link
        // limit alone.
        if (parent->Kind() == PdfObject::KindReference) {
            if (visited.contains(parent->ObjectNumber()))
                return;
            visited.insert(parent->ObjectNumber());
        }
        PdfObjectHolder resolved(cache.resolve(reader, parent));
        if (resolved.kind() != PdfObject::KindDictionary)
            return;
        node = resolved.as<PdfDictionary>();
        m_nodes.append(node);
        // The holder moves into m_parents so that the dictionary m_nodes now points to lives as
        // long as the chain.
        m_parents.push_back(std::move(resolved));
    }
}

PdfObject* PdfFieldChain::Inherited(const QString& key) const
{
    for (const PdfDictionary* node : m_nodes) {
        if (PdfObject* value = node->GetKey(key))
            return value;
    }
    return nullptr;
}
