#pragma once
// Where a save takes the document's outline from: the bookmarks tree flattened in
// pre-order. The bookmarks panel implements it; the document only borrows it.

#include "OutlineEntry.h"

#include <QVector>

class OutlineSource
{
public:
    virtual ~OutlineSource() = default;

    // A fresh list on every call; the save's writer numbers its own copy.
    virtual QVector<OutlineEntry> outlineEntries() = 0;
};
