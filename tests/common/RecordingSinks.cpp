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
