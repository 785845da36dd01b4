// Destinations: explicit destination arrays, the named destinations of the catalog's name
// tree or /Dests dictionary, and the page and top a destination stands for.
//
// The named destinations are read once, before any page is set up, one entry per name
// (a later entry of a name replaces an earlier one), looked up by hash as a large file's
// links name them tens of thousands of times and handed out in name order; a value named
// by reference is resolved when it is first looked up. The name tree is read to any
// depth, each node once by reference number and within ImportLimits' bounds, in a loop
// rather than by recursion, so neither a deep nor a cyclic tree can exhaust the stack.

#include "QPDFParser.h"

#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfIndirectReference.h"
#include "PdfValues.h"
#include "PdfNumber.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfString.h"
#include "Rounding.h"

#include <QSet>

#include <vector>

namespace {

bool isReference(const PdfObject* object)
{
    return object && object->Kind() == PdfObject::KindReference;
}

} // namespace

PdfObjectHolder QPDFParser::resolveStructure(PdfObject* value)
{
    return PdfObjectHolder(m_reader ? m_structureCache.resolve(*m_reader, value) : nullptr);
}

PdfObjectHolder QPDFParser::resolvedEntry(const PdfDictionary& dictionary, const QString& key)
{
    return resolveStructure(dictionary.GetKey(key));
}

QString QPDFParser::DecodeTextString(const PdfObject* object)
{
    // The string's text was decoded whole by PdfString::DecodeText when it was parsed.
    return object && object->Kind() == PdfObject::KindString ? static_cast<const PdfString*>(object)->Text()
                                                             : QString();
}

void QPDFParser::ReadDestination(const PdfObject* object, PdfDestination& destination, bool pageIndexAllowed)
{
    destination.page = -1;
    if (!object || object->Kind() != PdfObject::KindArray)
        return;
    const auto* array = static_cast<const PdfArray*>(object);
    const PdfObject* target = array->GetItem(0);
    if (isReference(target)) {
        destination.page = m_pageTable.PageOfObject(target->ObjectNumber());
    } else if (pageIndexAllowed && target && target->Kind() == PdfObject::KindNumber) {
        // A page given by its index counted from 0.
        const int index = static_cast<const PdfNumber*>(target)->IntValue();
        destination.page = index >= 0 && index < INT_MAX ? index + 1 : -1;
    }
    const PdfObject* fit = array->GetItem(1);
    const QString fitType = fit && fit->Kind() == PdfObject::KindName ? PdfDecodedNameOf(fit) : array->GetString(1);
    // Every other fit type (Fit, FitH, FitV, FitR, FitB, FitBH, FitBV) keeps the view.
    if (fitType == QLatin1String("XYZ") && array->Count() > 4) {
        destination.left = truncateToInt(array->GetNumber(2));
        destination.top = truncateToInt(array->GetNumber(3));
        destination.zoom = roundHalfAwayFromZero(array->GetNumber(4) * 100);
    }
}

int QPDFParser::ConvertedTop(const PdfDestination& destination)
{
    if (destination.top == 0)
        return 0;
    // The target page's own height: a link may lead to a page of another size, and the
    // first page's links are read before the later pages are set up.
    const double height = m_pageTable.PageHeight(destination.page);
    return truncateToInt((height > 0 ? height : m_pageHeight) - destination.top);
}

pdf_action_t QPDFParser::GoToAction(const PdfDestination& destination, int index)
{
    pdf_action_t action;
    action.type = QStringLiteral("GoTo");
    action.trigger = QStringLiteral("A");
    action.index = index;
    action.page = destination.page;
    action.left = destination.left;
    action.top = ConvertedTop(destination);
    action.zoom = destination.zoom;
    return action;
}

const PdfDestination* QPDFParser::lookupNamedDestination(const PdfObject* name)
{
    QString key;
    if (name && name->Kind() == PdfObject::KindString)
        key = static_cast<const PdfString*>(name)->Text();
    else if (name && name->Kind() == PdfObject::KindName)
        key = PdfDecodedNameOf(name);
    else
        return nullptr;
    const auto found = m_namedDestinations.find(key);
    if (found == m_namedDestinations.end())
        return nullptr;
    resolveNamedValue(found.value());
    return &found.value().destination;
}

QMap<QString, PdfDestination> QPDFParser::NamedDestinations()
{
    QMap<QString, PdfDestination> destinations;
    for (auto it = m_namedDestinations.begin(); it != m_namedDestinations.end(); ++it) {
        resolveNamedValue(it.value());
        destinations.insert(it.key(), it.value().destination);
    }
    return destinations;
}

// --- named destinations

void QPDFParser::ReadNamedDestinations()
{
    // A new file: everything read of the last one's structure goes.
    m_namedDestinations.clear();
    m_structureCache.clear();
    m_pageTable.Reset(m_reader.get());
    m_outlineItems = 0;
    m_nameTreeEntries = 0;
    m_documentActions = 0;
    m_documentOptions = 0;
    if (!m_reader)
        return;

    PdfObjectHolder dests(m_reader->GetDests());
    if (dests.kind() == PdfObject::KindArray) {
        ReadDestNames(*dests.as<PdfArray>());
        return;
    }
    if (dests.kind() != PdfObject::KindDictionary)
        return;
    auto* root = dests.as<PdfDictionary>();
    // The catalog's /Dests dictionary has the names as its keys; a name tree has Kids or
    // Names.
    if (!root->GetKey(QStringLiteral("Kids")) && !root->GetKey(QStringLiteral("Names")))
        ReadDestsDictionary(*root);
    else
        readNameTree(*root);
}

void QPDFParser::readNameTree(PdfDictionary& root)
{
    struct Frame
    {
        PdfObjectHolder node; // keeps the kids array alive when it belongs to the node
        PdfObjectHolder kids;
        int next = 0;
    };
    QSet<int> visited;
    if (root.ObjectNumber() >= 1)
        visited.insert(root.ObjectNumber());
    int nodes = 0;
    std::vector<Frame> frames;

    // A node's own Names, then its Kids in order, depth first: the order of the names.
    // owner holds the node when it was resolved here (the root belongs to the caller).
    auto enter = [&](PdfDictionary* dictionary, PdfObjectHolder owner) {
        PdfObjectHolder names = resolvedEntry(*dictionary, QStringLiteral("Names"));
        if (names.kind() == PdfObject::KindArray)
            ReadDestNames(*names.as<PdfArray>());
        PdfObjectHolder kids = resolvedEntry(*dictionary, QStringLiteral("Kids"));
        if (kids.kind() == PdfObject::KindArray)
            frames.push_back(Frame { std::move(owner), std::move(kids), 0 });
    };
    enter(&root, PdfObjectHolder());

    while (!frames.empty()) {
        Frame& frame = frames.back();
        auto* kids = frame.kids.as<PdfArray>();
        if (frame.next >= kids->Count()) {
            frames.pop_back();
            continue;
        }
        PdfObject* item = kids->GetItem(frame.next++);
        if (isReference(item)) {
            if (visited.contains(item->ObjectNumber()))
                continue; // a tree that names a node twice, or names its own ancestor
            visited.insert(item->ObjectNumber());
        }
        if (++nodes > ImportLimits::kMaxNameTreeNodes) {
            PdfReportError(0, "QPDFParser::ReadNamedDestinations: too many name-tree nodes, the rest is left out.");
            return;
        }
        PdfObjectHolder kid = resolveStructure(item);
        if (kid.kind() == PdfObject::KindArray)
            ReadDestNames(*kid.as<PdfArray>()); // a Names array standing in for a node
        else if (kid.kind() == PdfObject::KindDictionary) {
            auto* dictionary = kid.as<PdfDictionary>();
            enter(dictionary, std::move(kid)); // frame is not used after this
        }
    }
}

void QPDFParser::ReadDestNames(const PdfArray& names)
{
    QString name;
    for (PdfObject* item : names.Items()) {
        if (item && item->Kind() == PdfObject::KindString) {
            name = static_cast<const PdfString*>(item)->Text();
            continue;
        }
        if (++m_nameTreeEntries > ImportLimits::kMaxNamedDestinations) {
            if (m_nameTreeEntries == ImportLimits::kMaxNamedDestinations + 1)
                PdfReportError(0, "QPDFParser::ReadDestNames: too many named destinations, the rest is left out.");
            return;
        }
        m_namedDestinations.insert(name, readNamedValue(item));
    }
}

void QPDFParser::ReadDestsDictionary(const PdfDictionary& dests)
{
    for (auto it = dests.Entries().constBegin(); it != dests.Entries().constEnd(); ++it) {
        if (++m_nameTreeEntries > ImportLimits::kMaxNamedDestinations) {
            PdfReportError(0, "QPDFParser::ReadDestsDictionary: too many named destinations, the rest is left out.");
            return;
        }
        m_namedDestinations.insert(PdfDecodeName(it.key()), readNamedValue(it.value()));
    }
}

QPDFParser::NamedDestination QPDFParser::readNamedValue(PdfObject* value)
{
    NamedDestination entry;
    if (isReference(value)) {
        // A reference to a page object itself names the page.
        entry.destination.page = m_pageTable.PageOfObject(value->ObjectNumber());
        if (entry.destination.page == -1) {
            entry.pendingNumber = value->ObjectNumber();
            entry.pendingGeneration = value->Generation();
        }
    } else {
        entry.destination = destinationOfValue(value);
    }
    return entry;
}

void QPDFParser::resolveNamedValue(NamedDestination& entry)
{
    if (entry.pendingNumber < 0)
        return;
    PdfIndirectReference reference(entry.pendingNumber, entry.pendingGeneration);
    entry.pendingNumber = -1;
    entry.destination = destinationOfValue(&reference);
}

PdfDestination QPDFParser::destinationOfValue(PdfObject* value)
{
    // A destination array, or a dictionary whose D (else Dest) holds one, written
    // directly or by reference.
    PdfDestination destination;
    PdfObjectHolder resolved = resolveStructure(value);
    if (resolved.kind() == PdfObject::KindDictionary) {
        auto* dictionary = resolved.as<PdfDictionary>();
        PdfObjectHolder inner = resolveStructure(dictionary->GetKey(QStringLiteral("D"), QStringLiteral("Dest")));
        ReadDestination(inner.get(), destination);
    } else {
        ReadDestination(resolved.get(), destination);
    }
    return destination;
}
