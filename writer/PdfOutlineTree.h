#pragma once
// The shape of an outline as the writer writes it, taken from the entries' first-child and
// next links alone: each item's parent, neighbours, last child and number of descendants,
// which the file format wants in every item (/Parent, /Prev, /Last, /Count) and which
// readers "repair" when they disagree with the /First and /Next chains.
//
// The list is walked from its first entry without recursion; a link outside the list is
// ignored, and an entry reached a second time ends the chain that reached it, so every
// entry belongs to at most one place in the tree. Entries that no chain reaches are not
// part of the outline.

#include "OutlineEntry.h"

#include <QVector>

#include <vector>

class PdfOutlineTree
{
public:
    struct Node
    {
        int parent = -1;   // -1: a top-level item, under the outline root
        int first = -1;
        int last = -1;
        int prev = -1;
        int next = -1;
        int descendants = 0;
    };

    explicit PdfOutlineTree(const QVector<OutlineEntry>& entries);

    // The items in list order, the ones outside the outline left out.
    const std::vector<int>& items() const { return m_items; }
    bool contains(int index) const;
    const Node& node(int index) const { return m_nodes.at(size_t(index)); }
    // The first and last top-level items, -1 for an empty outline.
    int first() const { return m_first; }
    int last() const { return m_last; }

private:
    std::vector<Node> m_nodes;
    std::vector<bool> m_reached;
    std::vector<int> m_items;
    int m_first = -1;
    int m_last = -1;
};
