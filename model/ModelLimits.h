#pragma once
// Limits that keep sizes, matrices and rectangles from a file out of overflowing int
// arithmetic and out of huge allocations in FreeType and QImage. One place for all of them.

#include <QRect>
#include <QtGlobal>

#include <algorithm>

namespace ModelLimits {

// A text image above this many pixels is not made; the shape then paints nothing.
constexpr qint64 kMaxTextImagePixels = 64LL * 1000 * 1000;

// Font sizes (points) handed to FreeType are clamped to this.
constexpr double kMaxFontSize = 10000.0;

// A glyph whose em square would exceed this many pixels (size x zoom x largest matrix
// value) is not rendered: FreeType would allocate its bitmap at that size.
constexpr double kMaxGlyphEmPixels = 8192.0;

// Glyph bitmaps larger than this (width x rows) are not converted.
constexpr qint64 kMaxGlyphBitmapPixels = 16LL * 1000 * 1000;

// Glyph bitmaps kept by one painting pass; glyphs past it are rendered again each time
// (a normal page needs a few hundred kilobytes).
constexpr qint64 kMaxGlyphCacheBytes = 16LL * 1024 * 1024;

// The in-place editor never grows beyond this many pixels in either direction.
constexpr int kMaxEditorExtent = 32767;

// Page images (thumbnails, export) above this many pixels are not made: A4 at 1200 dpi is
// 139 million, and the image alone would take 4 bytes a pixel.
constexpr qint64 kMaxRenderPixels = 300LL * 1000 * 1000;

// Image files are not decoded above this many pixels, read from the file's header first:
// a 1,200-dpi A4 page is 139 million, and decoding takes 4 bytes a pixel.
constexpr qint64 kMaxImageFilePixels = 200LL * 1000 * 1000;

// Corners of a page object, in page units, lie within plus or minus this (16.7 million
// units, about 6 km at 72 dpi): far inside int, so widths, heights and the displayed
// corners at any zoom the document reaches are computed without overflow.
constexpr qint64 kMaxCoordinate = qint64(1) << 24;

inline int boundedCoordinate(qint64 v)
{
    return int(std::clamp<qint64>(v, -kMaxCoordinate, kMaxCoordinate));
}

// The rectangle with these corners, each moved inside the coordinate bound.
inline QRect boundedRect(qint64 left, qint64 top, qint64 right, qint64 bottom)
{
    return QRect(QPoint(boundedCoordinate(left), boundedCoordinate(top)),
                 QPoint(boundedCoordinate(right), boundedCoordinate(bottom)));
}

inline QRect boundedRect(const QRect& r)
{
    return boundedRect(r.left(), r.top(), r.right(), r.bottom());
}

// Calls without a result that the loader's gateway collects before it hands them over and
// waits: bounds what a page of many small objects holds in copies at once.
constexpr int kMaxBatchedCalls = 4096;

} // namespace ModelLimits
