#pragma once
// Where the importer puts the file's outline: one tree item per bookmark. The bookmarks
// tree implements it; the importer only borrows it.

class QTreeWidgetItem;
class pdf_bookmarks;

class BookmarkSink
{
public:
    virtual ~BookmarkSink() = default;

    // Adds an item for a copy of the bookmark and returns it. mode non-zero: the last
    // child of item, or a new top-level item when item is null; mode zero: the last child
    // of item's parent, or top level when item is itself top-level (item never null then).
    virtual QTreeWidgetItem* addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                              QTreeWidgetItem* item) = 0;
};
