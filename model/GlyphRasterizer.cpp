/*
 * Renders one glyph at a time into the face's slot and carries its bitmap into an image. The order
 * matters: a scale is computed and applied to the face, renderGlyph fills the slot, and only then
 * do slotMetrics, takeCoverage and drawSlot read it. The next render overwrites the slot, so
 * whatever must outlive it is copied out first. takeCoverage makes such a copy, and blendCoverage
 * works from the copy alone, without the face.
 */
#include "GlyphRasterizer.h"

#include "FreeTypeBitmapRows.h"
#include "ModelLimits.h"
#include "Rounding.h"
#include "Utilities.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>


namespace {

// Without hinting FreeType does not fit outlines or advances to the pixel grid, so advances keep
// their fractions of a pixel.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP; // 10

int roundWith(GlyphRasterizer::Rounding rounding, double v)
{
    return rounding == GlyphRasterizer::Rounding::HalfUp ? roundHalfUp(v)
                                                         : roundHalfAwayFromZero(v);
}

// Far beyond any image, but far from int overflow when a glyph's size is added.
constexpr qint64 kCoordinateBound = 1 << 24;

// The sum is taken in 64 bits and then clamped, so an extreme origin plus a bitmap offset cannot
// wrap round.
int boundedSum(qint64 a, qint64 b)
{
    return int(std::clamp<qint64>(a + b, -kCoordinateBound, kCoordinateBound));
}

// c + a (255 - c) / 255, rounded to nearest.
inline uint addCoverage(uint alpha, uint coverage)
{
    // The shifts replace the division by 255. Alpha 128 under coverage 128 gives t = 16384, then
    // (16384 + 64) >> 8 = 64, and 192 in all.
    const uint t = alpha * (255 - coverage) + 128;
    return coverage + ((t + (t >> 8)) >> 8);
}

// The colour must come with its top byte clear, since the new alpha is ORed into it. Zero coverage
// returns early so that an untouched pixel stays 0 instead of becoming the colour at alpha 0.
inline void blendPixel(QRgb& pixel, uint coverage, QRgb rgb)
{
    if (coverage == 0)
        return;
    const uint alpha = pixel ? addCoverage(qAlpha(pixel), coverage) : coverage;
    pixel = (alpha << 24) | rgb;
}

// The part of a w x h bitmap at (x, y) that lies on the image.
struct ClippedBox
{
    int left = 0; // in bitmap pixels
    int top = 0;
    int width = 0;
    int height = 0;
    int imageX = 0;
    int imageY = 0;
};

// A bitmap 10 wide at x = -3 gives left 3, width 7 and imageX 0. With no overlap the box stays all
// zero, and a loop over its height does not run.
ClippedBox clipped(qint64 x, qint64 y, qint64 w, qint64 h, const QImage& image)
{
    ClippedBox box;
    const qint64 x0 = std::max<qint64>(x, 0);
    const qint64 y0 = std::max<qint64>(y, 0);
    const qint64 x1 = std::min<qint64>(x + w, image.width());
    const qint64 y1 = std::min<qint64>(y + h, image.height());
    if (x1 <= x0 || y1 <= y0)
        return box;
    box.left = int(x0 - x);
    box.top = int(y0 - y);
    box.width = int(x1 - x0);
    box.height = int(y1 - y0);
    box.imageX = int(x0);
    box.imageY = int(y0);
    return box;
}

} // namespace

bool GlyphRasterizer::setScale(FT_Face face, double fontSize, const std::array<float, 6>& m,
                               double zoom, Rounding rounding)
{
    // The scale is complete before the face is touched, so a refused one leaves the face's size
    // and transform alone.
    const Scale scale = scaleFor(face, fontSize, m, zoom, rounding);
    if (scale.valid)
        applyScale(face, scale);
    return scale.valid;
}

// Computes the scale without changing the face, so it can also serve to look up or compare glyphs.
// Size 12 at zoom 1.5 with an identity matrix gives charWidth 768 and xx 98304. Only the first
// four matrix entries are read; the translation plays no part.
GlyphRasterizer::Scale GlyphRasterizer::scaleFor(FT_Face face, double fontSize,
                                                 const std::array<float, 6>& m, double zoom,
                                                 Rounding rounding)
{
    Scale scale;
    // NaN has to be caught here, because neither the clamp nor the comparison with the limit below
    // would stop it.
    if (!face || !std::isfinite(fontSize) || !std::isfinite(zoom))
        return scale;
    const double size = std::clamp(fontSize, -ModelLimits::kMaxFontSize, ModelLimits::kMaxFontSize);
    double largest = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(m[i]))
            return scale;
        largest = std::max(largest, std::fabs(double(m[i])));
    }
    // The size is already clamped at this point: 100000 counts as 10000, which is refused at zoom
    // 1 with an identity matrix but passes with 0.5 as the largest entry (5000).
    if (std::fabs(size) * std::fabs(zoom) * largest > ModelLimits::kMaxGlyphEmPixels)
        return scale;

    scale.valid = true;
    scale.charWidth = roundWith(rounding, 64.0 * size);
    scale.xx = roundWith(rounding, 65536.0 * zoom * m[0]);
    // FreeType names its entries by row, x' = xx x + xy y, while the array holds a, b, c, d; so c
    // (index 2) goes to xy and b (index 1) to yx.
    scale.xy = roundWith(rounding, 65536.0 * zoom * m[2]);
    scale.yx = roundWith(rounding, 65536.0 * zoom * m[1]);
    scale.yy = roundWith(rounding, 65536.0 * zoom * m[3]);
    return scale;
}

void GlyphRasterizer::applyScale(FT_Face face, const Scale& scale)
{
    if (!face || !scale.valid)
        return;
    // At 72 dpi a point is one pixel, so the zoom reaches the glyph through the transform alone.
    FT_Set_Char_Size(face, scale.charWidth, std::abs(scale.charWidth), 72, 72);
    FT_Matrix matrix;
    matrix.xx = scale.xx;
    matrix.xy = scale.xy;
    matrix.yx = scale.yx;
    matrix.yy = scale.yy;
    // Size and transform stay on the face until they are set again, so they must be applied before
    // rendering for another text.
    FT_Set_Transform(face, &matrix, nullptr);
}

bool GlyphRasterizer::renderGlyph(FT_Face face, int glyphId)
{
    // A negative id must be turned away before the cast to unsigned. A text run may hold one,
    // minus a character code that is not mapped yet.
    if (!face || glyphId < 0 || glyphId >= face->num_glyphs)
        return false;
    if (FT_Load_Glyph(face, FT_UInt(glyphId), kLoadFlags) != 0)
        return false;
    // A slot that already holds a bitmap is left as it is by FreeType, so the result need not be
    // 8-bit gray; takeCoverage checks the pixel mode.
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

// Describes the glyph rendered last; without a face or slot all values are 0.
GlyphRasterizer::SlotMetrics GlyphRasterizer::slotMetrics(FT_Face face)
{
    SlotMetrics metrics;
    if (!face || !face->glyph)
        return metrics;
    const FT_GlyphSlot slot = face->glyph;
    metrics.bitmapLeft = slot->bitmap_left;
    metrics.bitmapTop = slot->bitmap_top;
    metrics.bitmapWidth = int(std::min<unsigned>(slot->bitmap.width, INT_MAX));
    metrics.bitmapRows = int(std::min<unsigned>(slot->bitmap.rows, INT_MAX));
    metrics.advanceX = slot->advance.x;
    return metrics;
}

void GlyphRasterizer::drawSlot(QPainter& painter, FT_Face face, const QColor& color,
                               int originX, int originY)
{
    const QImage glyph = glyphToImage(face, color);
    if (glyph.isNull())
        return;
    const SlotMetrics metrics = slotMetrics(face);
    const QPoint topLeft(boundedSum(originX, metrics.bitmapLeft),
                         boundedSum(originY, -qint64(metrics.bitmapTop)));
    const QPaintDevice* device = painter.device();
    // A glyph wholly outside the device is dropped before the cost of converting and drawing it.
    if (device && !QRect(topLeft, glyph.size()).intersects(QRect(0, 0, device->width(), device->height())))
        return;
    painter.drawImage(topLeft, glyph.convertToFormat(QImage::Format_ARGB32));
}

int GlyphRasterizer::scaled(double zoom, double v)
{
    return truncateToInt(zoom * v);
}

// Copies the bitmap into tightly packed rows. All checks come before the first write, so out is
// unchanged when the result is false.
bool GlyphRasterizer::takeCoverage(FT_Face face, Coverage& out)
{
    if (!face || !face->glyph)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer
        || qint64(bitmap.width) * bitmap.rows > ModelLimits::kMaxGlyphBitmapPixels)
        return false;
    // A row must hold all its pixels before it is read: 10 pixels need 10 bytes in gray but 2
    // bytes at one bit each.
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
        && freeTypeRowBytes(bitmap) >= qptrdiff(bitmap.width);
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
        && freeTypeRowBytes(bitmap) >= qptrdiff((bitmap.width + 7) / 8);
    if (!gray && !mono)
        return false;
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.width = int(bitmap.width);
    out.rows = int(bitmap.rows);
    // The pixel limit checked above keeps this product within int.
    out.values.resize(out.width * out.rows);
    uchar* to = reinterpret_cast<uchar*>(out.values.data());
    for (unsigned y = 0; y < bitmap.rows; ++y, to += bitmap.width) {
        const unsigned char* row = freeTypeRowStart(bitmap, y);
        if (gray) {
            std::copy(row, row + bitmap.width, to);
            continue;
        }
        // The leftmost pixel is the highest bit: x = 9 reads bit 6 of byte 1.
        for (unsigned x = 0; x < bitmap.width; ++x)
            to[x] = ((row[x / 8] >> (7 - x % 8)) & 1) ? 255 : 0;
    }
    return true;
}

void GlyphRasterizer::blendCoverage(QImage& image, const Coverage& glyph, QRgb rgb, int originX,
                                    int originY)
{
    // The pixels are written as plain QRgb values, and the size check keeps the reads inside the
    // coverage array.
    if (image.format() != QImage::Format_ARGB32
        || glyph.values.size() < qint64(glyph.width) * glyph.rows)
        return;
    // Top counts upward from the origin while image rows count downward: origin 20 and top 12
    // start at row 8.
    const ClippedBox box = clipped(qint64(originX) + glyph.left, qint64(originY) - glyph.top,
                                   glyph.width, glyph.rows, image);
    // QColor::rgb() returns an alpha of 255, which would make every touched pixel opaque if it
    // stayed in.
    rgb &= 0xFFFFFFu;
    const uchar* values = reinterpret_cast<const uchar*>(glyph.values.constData());
    for (int y = 0; y < box.height; ++y) {
        const uchar* row = values + qptrdiff(box.top + y) * glyph.width + box.left;
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(box.imageY + y)) + box.imageX;
        for (int x = 0; x < box.width; ++x)
            blendPixel(out[x], row[x], rgb);
    }
}
