#pragma once
// One bookmark of the document outline. The bookmarks tree keeps a copy in each item's
// user-role data, and the outline writer gets one inside every flattened entry.

#include "pdf_action_t.h"

#include <QMetaType>
#include <QString>

class pdf_bookmarks
{
public:
    // Depth in the tree, 0 at top level, -1 while not yet known.
    int level = 0;
    // Carried along and copied; nothing reads it.
    bool flag = false;
    QString title;
    // Text colour components, 0 to 255.
    int red = 0;
    int green = 0;
    int blue = 0;
    // Target page counted from 1; -1 (or 0) for none.
    int page = 0;
    // 0 plain, 1 italic, 2 bold, 3 bold italic.
    int style = 0;
    pdf_action_list actions;

    // Makes the type known under its name "pdf_bookmarks". Safe to call repeatedly.
    static int registerMetaType();
};

bool operator==(const pdf_bookmarks& a, const pdf_bookmarks& b);
bool operator!=(const pdf_bookmarks& a, const pdf_bookmarks& b);

// A new bookmark as the main window and the importer start one: level -1 (not yet known),
// black, no target page (-1), plain, no actions. A default-constructed record is all zero.
pdf_bookmarks defaultBookmark();

Q_DECLARE_METATYPE(pdf_bookmarks)
