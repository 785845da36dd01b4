/*
 * Compares records by list position and by shape; both must match.
 */
#include "UndoRecord.h"

bool operator==(const UndoRecord& a, const UndoRecord& b)
{
    return a.index == b.index && a.shape == b.shape;
}

bool operator!=(const UndoRecord& a, const UndoRecord& b)
{
    return !(a == b);
}
