#include "GlyphRasterizer.h"

#include "ModelLimits.h"
#include "Rounding.h"
#include "Utilities.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP; // 10

int roundWith(GlyphRasterizer::Rounding rounding, double v)
{
    return rounding == GlyphRasterizer::Rounding::HalfUp ? roundHalfUp(v)
                                                         : roundHalfAwayFromZero(v);
}

// Far beyond any image, but far from int overflow when a glyph's size is added.
constexpr qint64 kCoordinateBound = 1 << 24;

int boundedSum(qint64 a, qint64 b)
{
    return int(std::clamp<qint64>(a + b, -kCoordinateBound, kCoordinateBound));
}

} // namespace

bool GlyphRasterizer::setScale(FT_Face face, double fontSize, const std::array<float, 6>& m,
                               double zoom, Rounding rounding)
{
    if (!face || !std::isfinite(fontSize) || !std::isfinite(zoom))
        return false;
    const double size = std::clamp(fontSize, -ModelLimits::kMaxFontSize, ModelLimits::kMaxFontSize);
    double largest = 0.0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(m[i]))
            return false;
        largest = std::max(largest, std::fabs(double(m[i])));
    }
    if (std::fabs(size) * std::fabs(zoom) * largest > ModelLimits::kMaxGlyphEmPixels)
        return false;

    const int width = roundWith(rounding, 64.0 * size);
    FT_Set_Char_Size(face, width, std::abs(width), 72, 72);
    FT_Matrix matrix;
    matrix.xx = roundWith(rounding, 65536.0 * zoom * m[0]);
    matrix.xy = roundWith(rounding, 65536.0 * zoom * m[2]);
    matrix.yx = roundWith(rounding, 65536.0 * zoom * m[1]);
    matrix.yy = std::abs(roundWith(rounding, 65536.0 * zoom * m[3]));
    FT_Set_Transform(face, &matrix, nullptr);
    return true;
}

bool GlyphRasterizer::renderGlyph(FT_Face face, int glyphId)
{
    if (!face || glyphId < 0 || glyphId >= face->num_glyphs)
        return false;
    if (FT_Load_Glyph(face, FT_UInt(glyphId), kLoadFlags) != 0)
        return false;
    return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0;
}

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
    if (device && !QRect(topLeft, glyph.size()).intersects(QRect(0, 0, device->width(), device->height())))
        return;
    painter.drawImage(topLeft, glyph.convertToFormat(QImage::Format_ARGB32));
}

int GlyphRasterizer::scaled(double zoom, double v)
{
    return truncateToInt(zoom * v);
}
