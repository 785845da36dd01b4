#pragma once
// A widget annotation and the fields above it, up its /Parent chain: a field's type,
// flags, name, tooltip, options and values may sit on the widget itself (a merged field)
// or on any field above it, the nearest one winning. The chain ends at a parent already
// on it, at one that is no dictionary, or after ImportLimits::kMaxFieldParents links.

#include "PdfObjectHolder.h"

#include <QString>
#include <QVarLengthArray>

#include <vector>

class PdfDictionary;
class PdfObjectCache;
class PdfParser;

class PdfFieldChain
{
public:
    // widget is borrowed and must outlive the chain; referenceNumber is the number it was
    // resolved under (-1 when written directly), so a parent naming it ends the chain.
    PdfFieldChain(const PdfDictionary& widget, int referenceNumber, PdfObjectCache& cache, PdfParser& reader);

    // The value of key in the nearest dictionary of the chain that has it, as written
    // there (a reference stays one); null when none has it.
    PdfObject* Inherited(const QString& key) const;
    int Length() const { return int(m_nodes.size()); }

private:
    // The widget first; most widgets have a parent or two, links none.
    QVarLengthArray<const PdfDictionary*, 4> m_nodes;
    std::vector<PdfObjectHolder> m_parents; // holds the parents resolved here
};
