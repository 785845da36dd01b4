#include "RecordingSinks.h"

#include "pdf_bookmarks.h"

QTreeWidgetItem* RecordingBookmarkSink::addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                                         QTreeWidgetItem* item)
{
    calls.append(QStringLiteral("%1 %2").arg(mode ? "child" : "sibling", bookmark.title));
    QTreeWidgetItem* parent = mode ? item : (item ? item->parent() : nullptr);
    auto* added = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    added->setText(0, bookmark.title);
    added->setData(0, Qt::UserRole, QVariant::fromValue(bookmark));
    return added;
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
