// The outline into the bookmarks tree: one pdf_bookmarks per outline item, read once,
// after every page was set up and the first page imported.
//
// Each First/Next chain is added in order as children of the tree item made for its
// parent (top level for the root's chain), which gives every well-formed outline's tree
// whatever the tree remembers of earlier calls; the root's own Next names no item and is
// not read. Siblings are walked in a loop and children by recursion with a depth bound;
// an item already read (a chain looping back) ends its chain, and the whole outline is
// bounded by ImportLimits::kMaxOutlineItems.

#include "QPDFParser.h"

#include "BookmarkSink.h"
#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfIndirectReference.h"
#include "PdfParser.h"
#include "PdfReportError.h"
#include "PdfValues.h"
#include "Rounding.h"
#include "pdf_bookmarks.h"

#include <algorithm>
#include <vector>

void QPDFParser::ReadOutlines()
{
    if (!m_reader || !bookmarksTree)
        return;
    m_outlineItems = 0;
    m_outlineVisited.clear();
    PdfObjectHolder root(m_reader->GetOutlines());
    if (root.kind() == PdfObject::KindDictionary)
        ReadOutlineItems(*root.as<PdfDictionary>(), nullptr, 0);
    m_outlineVisited.clear();
}

void QPDFParser::ReadOutlineItems(const PdfDictionary& node, QTreeWidgetItem* nodeItem, int depth)
{
    if (depth >= ImportLimits::kMaxOutlineDepth) {
        PdfReportError(depth, "QPDFParser::ReadOutlineItems: outline nested too deeply, the rest is left out.");
        return;
    }
    // A Next written directly belongs to the item before it, which then stays alive
    // until the chain is read; a Next by reference is copied, and the item can go.
    std::vector<PdfObjectHolder> owners;
    PdfIndirectReference nextReference(0, 0);
    for (PdfObject* value = node.GetKey(QStringLiteral("First")); value;) {
        if (value->Kind() == PdfObject::KindReference) {
            if (m_outlineVisited.contains(value->ObjectNumber()))
                return; // the chain loops back, or names an item read elsewhere
            m_outlineVisited.insert(value->ObjectNumber());
        }
        if (++m_outlineItems > ImportLimits::kMaxOutlineItems) {
            if (m_outlineItems == ImportLimits::kMaxOutlineItems + 1)
                PdfReportError(0, "QPDFParser::ReadOutlineItems: too many outline items, the rest is left out.");
            return;
        }
        PdfObjectHolder resolved(m_reader->ResolveReference(value));
        if (resolved.kind() != PdfObject::KindDictionary)
            return;
        auto* item = resolved.as<PdfDictionary>();
        pdf_bookmarks bookmark = defaultBookmark();
        bookmark.title = DecodeTextString(resolvedEntry(*item, QStringLiteral("Title")).get());
        ReadOutlineItemTarget(bookmark, *item);
        QTreeWidgetItem* treeItem = bookmarksTree->addChildBookmark(1, bookmark, nodeItem);
        ReadOutlineItems(*item, treeItem, depth + 1);
        value = item->GetKey(QStringLiteral("Next"));
        if (value && value->Kind() == PdfObject::KindReference) {
            nextReference.SetObjectNumber(value->ObjectNumber(), value->Generation());
            value = &nextReference;
        } else if (value) {
            owners.push_back(std::move(resolved));
        }
    }
}

void QPDFParser::ReadOutlineItemTarget(pdf_bookmarks& bookmark, const PdfDictionary& item)
{
    bookmark.red = bookmark.green = bookmark.blue = 0;
    bookmark.page = -1;
    bookmark.style = truncateToInt(PdfNumberOf(resolvedEntry(item, QStringLiteral("F")).get()));
    PdfObjectHolder color = resolvedEntry(item, QStringLiteral("C"));
    if (color.kind() == PdfObject::KindArray && color.as<PdfArray>()->Count() == 3) {
        auto* components = color.as<PdfArray>();
        bookmark.red = PdfColorComponent(components->GetNumber(0));
        bookmark.green = PdfColorComponent(components->GetNumber(1));
        bookmark.blue = PdfColorComponent(components->GetNumber(2));
    }

    PdfObjectHolder dest = resolveStructure(item.GetKey(QStringLiteral("D"), QStringLiteral("Dest")));
    if (PdfIsPresent(dest.get())) {
        // The destination alone: the item's A and AA are not read then.
        PdfDestination destination;
        if (dest.kind() == PdfObject::KindString || dest.kind() == PdfObject::KindName) {
            if (const PdfDestination* named = lookupNamedDestination(dest.get()))
                destination = *named;
        } else {
            ReadDestination(dest.get(), destination);
        }
        if (destination.page > 0 && admitAction()) {
            bookmark.actions.push_back(GoToAction(destination, -1));
            bookmark.page = destination.page;
        }
    } else {
        ReadActions(item, bookmark.actions);
    }
    if (bookmark.page == -1) {
        const auto first = std::find_if(bookmark.actions.cbegin(), bookmark.actions.cend(),
                                        [](const pdf_action_t& a) { return a.page >= 0; });
        if (first != bookmark.actions.cend())
            bookmark.page = first->page;
    }
}
