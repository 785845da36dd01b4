#pragma once

#include <QtGlobal>

// One cross-reference entry per object number, of one of four kinds:
// TypeInUse: offset = file offset of "n g obj", generation = generation.
// TypeCompressed: offset = index inside the object stream, generation = the object
//   stream's number.
// TypeFree: offset -1, generation 0.
// TypeNotSet: no section named the object.
// An entry counts as set (an older section never overwrites it) once its offset or its
// generation is not 0, whatever its type.
struct PdfXRefEntry
{
    enum Type { TypeNotSet = -1, TypeFree = 0, TypeInUse = 1, TypeCompressed = 2 };

    int type = TypeNotSet;
    qint64 offset = 0;
    int generation = 0;

    bool IsSet() const { return offset != 0 || generation != 0; }
    // The entry names an object that can be read (in the file or in an object stream).
    bool HoldsObject() const { return type == TypeInUse || type == TypeCompressed; }
    bool operator==(const PdfXRefEntry& other) const
    {
        return type == other.type && offset == other.offset && generation == other.generation;
    }
};
