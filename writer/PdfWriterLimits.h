#pragma once
// Every bound the writer keeps, in one place, each with its reason. Values reach the
// writer from opened files (glyph ids, matrices, bitmap fonts), so every size that
// allocates and every number that goes into a fixed-width field is checked against one
// of these. Reaching one costs the object that hit it (a number or text cut, an image or
// glyph refused), never the file.

#include <QtGlobal>

namespace PdfWriterLimits {

// The largest byte array Qt allocates (its header takes the rest of the int range): an
// image whose samples need more is refused, not cut.
constexpr qint64 MaxImageBufferBytes = 0x7FFFFFFF - 64;

// Longest text one formatted write produces; longer output is cut there. Every writer
// object's own text is far shorter.
constexpr int FormatBufferSize = 10000;

// Bytes the writer gathers before it hands them to the file, which is opened unbuffered
// so that the write that fails carries the system's reason ("No space left on device").
constexpr int OutputBufferBytes = 256 * 1024;

// Size of the buffer a number form is written into; a number's text is cut to fit.
constexpr int NumberBufferSize = 256;

// Glyphs of one font subset: a subset index is a 16-bit glyph id in the font and four
// hexadecimal digits in the content stream.
constexpr int MaxSubsetGlyphs = 65535;

// Points and contours of one glyph: 'glyf' and 'maxp' count them in 16 bits.
constexpr int MaxGlyphPoints = 65535;

// Pieces a cubic may be split into while it is turned into quadratics; a piece still too
// curved then is written as one quadratic (52 working points).
constexpr int MaxPendingCubicPieces = 16;

// A bitmap glyph larger than this (width x rows) is not traced: the tracer keeps a flag
// byte per corner, and no real bitmap font comes near it.
constexpr qint64 MaxTracedBitmapPixels = 4096LL * 4096;

// A table copied from the source font ('name', 'OS/2') larger than this is left out;
// the largest real 'name' tables are a few hundred kilobytes.
constexpr qint64 MaxCopiedTableBytes = 4LL * 1024 * 1024;

// Units per em assumed for a face that reports neither units per em nor a pixel size,
// so that no scale divides by zero.
constexpr int FallbackEmSquare = 1000;

// Text positions in text space, in either direction: beyond this a glyph lies far
// outside any page, and hundredths of it still fit a 64-bit integer exactly.
constexpr double MaxTextSpaceCoordinate = 1.0e9;

// A text matrix whose determinant is smaller than this maps every glyph onto a line or
// a point; such a run is not written.
constexpr double MinTextMatrixDeterminant = 1.0e-12;

}
