#include "OutlineEntry.h"

bool operator==(const OutlineEntry& a, const OutlineEntry& b)
{
    return a.title == b.title && a.firstChild == b.firstChild && a.lastChild == b.lastChild
        && a.next == b.next && a.bookmark == b.bookmark && a.childCount == b.childCount
        && a.written == b.written && a.objectNumber == b.objectNumber;
}

bool operator!=(const OutlineEntry& a, const OutlineEntry& b)
{
    return !(a == b);
}
