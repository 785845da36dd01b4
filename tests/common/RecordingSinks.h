#pragma once
// Doubles of the importer's panels: the thumbnails sink records each item's flag; the
// bookmarks sink builds a real QTreeWidget the way the bookmarks tree places its items,
// and records each call ("child Title", "sibling Title").

#include "BookmarkSink.h"
#include "ThumbnailSink.h"

#include <QStringList>
#include <QTreeWidget>
#include <QVector>

class RecordingThumbnailSink : public ThumbnailSink
{
public:
    void addItem(bool needsRender) override { items.append(needsRender); }

    QVector<bool> items;
};

class RecordingBookmarkSink : public BookmarkSink
{
public:
    QTreeWidgetItem* addChildBookmark(int mode, const pdf_bookmarks& bookmark,
                                      QTreeWidgetItem* item) override;

    QTreeWidget tree;
    QStringList calls;
};
