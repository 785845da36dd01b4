/*
 * Builds the whole tree in the constructor and only answers questions afterwards. Sibling chains
 * wait on a stack; walking one marks its entries and links them to parent and neighbours. The
 * visiting order is then run backwards to sum descendants, and the marks decide which entries are
 * listed and what contains() answers.
 */
#include "PdfOutlineTree.h"

#include <utility>

PdfOutlineTree::PdfOutlineTree(const QVector<OutlineEntry>& entries)
    : m_nodes(size_t(entries.size()))
    , m_reached(size_t(entries.size()), false)
{
    const int count = entries.size();
    auto inList = [count](int index) { return index >= 0 && index < count; };
    std::vector<int> discovered;
    // Sibling chains still to walk: their first entry and their parent.
    std::vector<std::pair<int, int>> chains;
    if (count > 0)
        chains.emplace_back(0, -1);
    while (!chains.empty()) {
        const auto [start, parent] = chains.back();
        chains.pop_back();
        int previous = -1;
        // The mark is tested before an entry is linked, so a loop such as 0, 1, 0 stops at the
        // second 0 and leaves its links as they were.
        for (int i = start; inList(i) && !m_reached[size_t(i)]; i = entries.at(i).next) {
            m_reached[size_t(i)] = true;
            discovered.push_back(i);
            Node& node = m_nodes[size_t(i)];
            node.parent = parent;
            node.prev = previous;
            if (previous >= 0)
                m_nodes[size_t(previous)].next = i;
            else if (parent >= 0)
                m_nodes[size_t(parent)].first = i;
            else
                m_first = i;
            previous = i;
            if (inList(entries.at(i).firstChild))
                chains.emplace_back(entries.at(i).firstChild, i);
        }
        if (previous >= 0 && parent >= 0)
            m_nodes[size_t(parent)].last = previous;
        else if (previous >= 0)
            m_last = previous;
    }
    // Parents are discovered before their children, so the reverse order sums every
    // child's subtree before its parent's.
    for (auto it = discovered.rbegin(); it != discovered.rend(); ++it) {
        // With C under B under A, C first adds 1 to B, then B adds 1 + 1 to A, so A ends with 2.
        const int parent = m_nodes[size_t(*it)].parent;
        if (parent >= 0)
            m_nodes[size_t(parent)].descendants += 1 + m_nodes[size_t(*it)].descendants;
    }
    for (int i = 0; i < count; ++i) {
        if (m_reached[size_t(i)])
            m_items.push_back(i);
    }
}

bool PdfOutlineTree::contains(int index) const
{
    return index >= 0 && size_t(index) < m_reached.size() && m_reached[size_t(index)];
}
