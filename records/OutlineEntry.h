#pragma once
// One bookmark of the outline flattened in pre-order for the outline writer: links are
// indices into the same list, -1 for none. The writer fills written and objectNumber on
// its own copy of the list.

#include "pdf_bookmarks.h"

#include <QString>

class OutlineEntry
{
public:
    QString title;
    int firstChild = -1;
    int lastChild = -1;
    int next = -1;
    pdf_bookmarks bookmark;
    int childCount = 0;
    bool written = false;
    int objectNumber = -1;
};

bool operator==(const OutlineEntry& a, const OutlineEntry& b);
bool operator!=(const OutlineEntry& a, const OutlineEntry& b);
