/*
 * Compares bookmark records field by field, builds the blank record a new bookmark starts from,
 * and registers the type with Qt's meta-type system while the application object is constructed.
 */
#include "pdf_bookmarks.h"

#include <QCoreApplication>

int pdf_bookmarks::registerMetaType()
{
    return qRegisterMetaType<pdf_bookmarks>("pdf_bookmarks");
}

// flag counts too: two records differing in nothing else are unequal.
bool operator==(const pdf_bookmarks& a, const pdf_bookmarks& b)
{
    return a.level == b.level && a.flag == b.flag && a.title == b.title && a.red == b.red
        && a.green == b.green && a.blue == b.blue && a.page == b.page && a.style == b.style
        && a.actions == b.actions;
}

bool operator!=(const pdf_bookmarks& a, const pdf_bookmarks& b)
{
    return !(a == b);
}

pdf_bookmarks defaultBookmark()
{
    pdf_bookmarks bookmark;
    bookmark.level = -1;
    bookmark.page = -1;
    return bookmark;
}

namespace {
void registerAtStart()
{
    pdf_bookmarks::registerMetaType();
}
}
Q_COREAPP_STARTUP_FUNCTION(registerAtStart)
