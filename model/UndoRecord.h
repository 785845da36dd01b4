#pragma once
// A shape as it was before a change, with its position in the page's list. The page's
// selection uses the same record.

#include "Shape.h"

class UndoRecord
{
public:
    UndoRecord() = default;
    UndoRecord(int index, const Shape& shape)
        : index(index)
        , shape(shape)
    {
    }

    int index = -1;
    Shape shape;
};

bool operator==(const UndoRecord& a, const UndoRecord& b);
bool operator!=(const UndoRecord& a, const UndoRecord& b);
