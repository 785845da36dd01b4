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

// FreeType stores rows top-down for a positive pitch and bottom-up for a negative one.
const unsigned char* rowStart(const FT_Bitmap& bitmap, unsigned y)
{
    if (bitmap.pitch >= 0)
        return bitmap.buffer + qptrdiff(y) * bitmap.pitch;
    return bitmap.buffer + qptrdiff(bitmap.rows - 1 - y) * -qptrdiff(bitmap.pitch);
}

qptrdiff rowBytes(const FT_Bitmap& bitmap)
{
    return bitmap.pitch >= 0 ? qptrdiff(bitmap.pitch) : -qptrdiff(bitmap.pitch);
}

// c + a (255 - c) / 255, rounded to nearest.
inline uint addCoverage(uint alpha, uint coverage)
{
    const uint t = alpha * (255 - coverage) + 128;
    return coverage + ((t + (t >> 8)) >> 8);
}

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

void GlyphRasterizer::blendSlot(QImage& image, FT_Face face, QRgb rgb, int originX, int originY)
{
    if (!face || !face->glyph || image.format() != QImage::Format_ARGB32)
        return;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer
        || qint64(bitmap.width) * bitmap.rows > ModelLimits::kMaxGlyphBitmapPixels)
        return;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY
        && rowBytes(bitmap) >= qptrdiff(bitmap.width);
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
        && rowBytes(bitmap) >= qptrdiff((bitmap.width + 7) / 8);
    if (!gray && !mono)
        return;
    const ClippedBox box = clipped(qint64(originX) + face->glyph->bitmap_left,
                                   qint64(originY) - face->glyph->bitmap_top, bitmap.width,
                                   bitmap.rows, image);
    rgb &= 0xFFFFFFu;
    for (int y = 0; y < box.height; ++y) {
        const unsigned char* row = rowStart(bitmap, unsigned(box.top + y));
        QRgb* out = reinterpret_cast<QRgb*>(image.scanLine(box.imageY + y)) + box.imageX;
        for (int x = 0; x < box.width; ++x) {
            const unsigned bx = unsigned(box.left + x);
            const uint coverage = gray ? row[bx] : ((row[bx / 8] >> (7 - bx % 8)) & 1) * 255u;
            blendPixel(out[x], coverage, rgb);
        }
    }
}
