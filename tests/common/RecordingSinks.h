#pragma once
// Doubles of the importer's panels: the thumbnails sink records each item's flag; the
// bookmarks sink builds a real QTreeWidget the way the bookmarks tree places its items,
// records each call ("child Title", "sibling Title"), and hands a save its tree
// flattened in pre-order as the bookmarks tree does; the progress sink records each call
// ("begin 5", "progress 2", "end").

#include "BookmarkSink.h"
#include "OutlineSource.h"
#include "ProgressSink.h"
#include "ThumbnailSink.h"
#include "pdf_bookmarks.h"

#include <QStringList>
#include <QTreeWidget>
#include <QVector>

class RecordingThumbnailSink : public ThumbnailSink
{
public:
    void addItem(bool needsRender) override { items.append(needsRender); }

    QVector<bool> items;
};

class RecordingProgressSink : public ProgressSink
{
public:
    void begin(int maximum) override { calls.append(QStringLiteral("begin %1").arg(maximum)); }
    void setProgress(int value) override { calls.append(QStringLiteral("progress %1").arg(value)); }
    void end() override { calls.append(QStringLiteral("end")); }

    QStringList calls;
};

class RecordingBookmarkSink : public BookmarkSink, public OutlineSource
{
public:
    struct Entry
    {
        int depth; // 0 at top level
        pdf_bookmarks bookmark;
    };

    QTreeWidgetItem* addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                      QTreeWidgetItem* item) override;
    // Every item with its first and last child, next sibling and child count as list
    // indices, and its record with the level it has in the tree.
    QVector<OutlineEntry> outlineEntries() override;
    // Every item of the tree in pre-order (a parent before its children).
    QVector<Entry> entries() const;

    QTreeWidget tree;
    QStringList calls;
};
