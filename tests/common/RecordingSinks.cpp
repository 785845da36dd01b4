/*
 * Places each bookmark it is given in a real tree widget and reads that tree back as flat lists.
 * addChildBookmark() keeps the whole record in the item's user role data, and both readers take it
 * from there. They walk the tree in pre-order with a stack of their own. outlineEntries() then
 * needs a second pass for its links, because an index is known only once the item has been
 * visited.
 */
#include "RecordingSinks.h"

#include "pdf_bookmarks.h"

#include <QHash>
#include <utility>

QTreeWidgetItem* RecordingBookmarkSink::addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                                         QTreeWidgetItem* item)
{
    calls.append(QStringLiteral("%1 %2").arg(mode ? "child" : "sibling", bookmark.title));
    // Mode 0 puts the new item beside the given one, under the same parent. A null item, or a
    // top-level item in mode 0, gives no parent, and the bookmark goes to the top level.
    QTreeWidgetItem* parent = mode ? item : (item ? item->parent() : nullptr);
    auto* added = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    added->setText(0, bookmark.title);
    added->setData(0, Qt::UserRole, QVariant::fromValue(bookmark));
    return added;
}

QVector<OutlineEntry> RecordingBookmarkSink::outlineEntries()
{
    QVector<OutlineEntry> entries;
    QHash<const QTreeWidgetItem*, int> indices;
    // Pre-order without recursion: a stack of items still to visit, with their depth.
    std::vector<std::pair<QTreeWidgetItem*, int>> pending;
    // Pushed last to first because the stack pops from its end: of top-level items A and B, A is
    // visited first.
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        pending.emplace_back(tree.topLevelItem(i), 0);
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        OutlineEntry entry;
        entry.title = item->text(0);
        entry.bookmark = item->data(0, Qt::UserRole).value<pdf_bookmarks>();
        if (entry.bookmark.level == -1)
            entry.bookmark.level = depth;
        entry.childCount = item->childCount();
        // The size before the append is the index this entry is about to get, 0 for the first
        // item.
        indices.insert(item, entries.size());
        entries.append(entry);
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.emplace_back(item->child(i), depth + 1);
    }
    // Children and the top level in their order: each one's next sibling.
    auto link = [&](const QVector<QTreeWidgetItem*>& children) {
        for (int k = 0; k + 1 < children.size(); ++k)
            entries[indices.value(children.at(k))].next = indices.value(children.at(k + 1));
    };
    QVector<QTreeWidgetItem*> topLevel;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        topLevel.append(tree.topLevelItem(i));
    link(topLevel);
    // The hash has no fixed order, which does no harm: each round writes only the links of its own
    // entry and its children.
    for (auto it = indices.cbegin(); it != indices.cend(); ++it) {
        const QTreeWidgetItem* item = it.key();
        if (item->childCount() == 0)
            continue;
        QVector<QTreeWidgetItem*> children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(item->child(i));
        OutlineEntry& entry = entries[it.value()];
        entry.firstChild = indices.value(children.first());
        entry.lastChild = indices.value(children.last());
        link(children);
    }
    return entries;
}

QVector<RecordingBookmarkSink::Entry> RecordingBookmarkSink::entries() const
{
    QVector<Entry> out;
    QVector<QPair<QTreeWidgetItem*, int>> pending;
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        pending.append({ tree.topLevelItem(i), 0 });
    while (!pending.isEmpty()) {
        const auto [item, depth] = pending.takeLast();
        out.append({ depth, item->data(0, Qt::UserRole).value<pdf_bookmarks>() });
        for (int i = item->childCount() - 1; i >= 0; --i)
            pending.append({ item->child(i), depth + 1 });
    }
    return out;
}
