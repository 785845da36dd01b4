#pragma once
// The FreeType steps that text shapes and the in-place editor share: scaling the shared
// face, rendering one glyph into its slot and drawing the slot's bitmap. Values from files
// are checked here before they reach FreeType.

#include "FreeTypeFace.h"

#include <QColor>
#include <QImage>

#include <array>

class QPainter;

class GlyphRasterizer
{
public:
    enum class Rounding { HalfUp, HalfAwayFromZero };

    struct SlotMetrics
    {
        int bitmapLeft = 0;
        int bitmapTop = 0;
        int bitmapWidth = 0;
        int bitmapRows = 0;
        long advanceX = 0; // 1/64 pixel
    };

    // Character size 64 x fontSize (height its absolute value) at 72 dpi, and the
    // transform 65536 x zoom x (a, c; b, |d|) without translation. False, with the face
    // left as it was, when there is no face or the em square would be too large to render.
    static bool setScale(FT_Face face, double fontSize, const std::array<float, 6>& matrix,
                         double zoom, Rounding rounding);

    // Loads the glyph without hinting and without bitmaps, then renders it anti-aliased.
    static bool renderGlyph(FT_Face face, int glyphId);

    static SlotMetrics slotMetrics(FT_Face face);

    // Draws the slot's bitmap in the colour with its top-left corner at
    // (originX + bitmap left, originY - bitmap top).
    static void drawSlot(QPainter& painter, FT_Face face, const QColor& color, int originX,
                         int originY);

    // Adds the slot's coverage to a text image in Format_ARGB32 whose pixels are each either
    // 0 or the colour rgb at some alpha: coverage c over alpha a gives the alpha
    // c + a (255 - c) / 255, the source-over of two layers of one colour, so the colour
    // channels stay exact instead of going through premultiplied rounding. The bitmap's
    // top-left corner goes to (originX + bitmap left, originY - bitmap top), clipped to the
    // image. Gray and 1-bit bitmaps are drawn; other pixel modes, and bitmaps that
    // glyphToImage would refuse, draw nothing.
    static void blendSlot(QImage& image, FT_Face face, QRgb rgb, int originX, int originY);

    // int(zoom x v), saturated.
    static int scaled(double zoom, double v);
};
