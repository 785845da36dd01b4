#pragma once
// The writer's bounds, each with its reason. Values reach the writer from opened files
// (glyph ids, matrices, bitmap fonts), so every size that allocates or every number that
// goes into a fixed-width field is checked against one of these.

#include <QtGlobal>

namespace PdfWriterLimits {

// Glyphs of one font subset: a subset index is a 16-bit glyph id in the font and four
// hexadecimal digits in the content stream.
constexpr int kMaxSubsetGlyphs = 65535;

// Points and contours of one glyph: 'glyf' and 'maxp' count them in 16 bits.
constexpr int kMaxGlyphPoints = 65535;

// Pieces a cubic may be split into while it is turned into quadratics; a piece still too
// curved then is written as one quadratic (52 working points).
constexpr int kMaxPendingCubicPieces = 16;

// A bitmap glyph larger than this (width x rows) is not traced: the tracer keeps a flag
// byte per corner, and no real bitmap font comes near it.
constexpr qint64 kMaxTracedBitmapPixels = 4096LL * 4096;

// A table copied from the source font ('name', 'OS/2') larger than this is left out;
// the largest real 'name' tables are a few hundred kilobytes.
constexpr qint64 kMaxCopiedTableBytes = 4LL * 1024 * 1024;

// Units per em assumed for a face that reports neither units per em nor a pixel size,
// so that no scale divides by zero.
constexpr int kFallbackEmSquare = 1000;

// Text positions in text space, in either direction: beyond this a glyph lies far
// outside any page, and hundredths of it still fit a 64-bit integer exactly.
constexpr double kMaxTextSpaceCoordinate = 1.0e9;

// A text matrix whose determinant is smaller than this maps every glyph onto a line or
// a point; such a run is not written.
constexpr double kMinTextMatrixDeterminant = 1.0e-12;

}
