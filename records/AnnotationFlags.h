#pragma once
// The PDF annotation flags (F) and the two field flags (Ff) that FieldProperties keeps as
// bools of its own rather than in fieldFlags: the importer reads them into the bools, the
// writer makes them from the bools.

namespace AnnotationFlags {

// F
constexpr int Print = 0x4;
constexpr int NoView = 0x20;
constexpr int Locked = 0x80;

// Ff
constexpr int ReadOnly = 0x1;
constexpr int Required = 0x2;

} // namespace AnnotationFlags
