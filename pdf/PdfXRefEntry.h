#pragma once

#include <QtGlobal>

// One cross-reference entry per object number. Type -1 not set by any section, 0 free,
// 1 in use at a file offset, 2 stored in an object stream.
// Type 1: offset = file offset of "n g obj", generation = generation.
// Type 2: offset = index inside the object stream, generation = the object stream's number.
// Type 0: offset -1, generation 0.
// An entry counts as set (an older section never overwrites it) once its offset or its
// generation is not 0, whatever its type.
struct PdfXRefEntry
{
    int type = -1;
    qint64 offset = 0;
    int generation = 0;

    bool IsSet() const { return offset != 0 || generation != 0; }
    bool operator==(const PdfXRefEntry& other) const
    {
        return type == other.type && offset == other.offset && generation == other.generation;
    }
};
