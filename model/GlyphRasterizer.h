#pragma once
// The FreeType steps that text shapes and the in-place editor share: scaling the shared
// face, rendering one glyph into its slot and drawing the slot's bitmap. Values from files
// are checked here before they reach FreeType.

#include "FreeTypeFace.h"

#include <QByteArray>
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

    // What setScale hands to FreeType: the character width in 1/64 point (the height is its
    // absolute value, at 72 dpi) and the 16.16 transform. Equal scales render equal glyphs.
    struct Scale
    {
        bool valid = false;
        long charWidth = 0;
        long xx = 0;
        long xy = 0;
        long yx = 0;
        long yy = 0;
    };

    // A glyph's 8-bit coverage, rows top-down, width bytes a row, placed like the slot's
    // bitmap (left and top from the origin, top upward).
    struct Coverage
    {
        int left = 0;
        int top = 0;
        int width = 0;
        int rows = 0;
        QByteArray values;
    };

    // Character size 64 x fontSize (height its absolute value) at 72 dpi, and the
    // transform 65536 x zoom x (a, c; b, d) without translation: the matrix of a text run
    // maps glyph space to the page in PDF's upward y, so d < 0 draws the glyph upside down
    // (a mirrored text, a page turned by 180) and the sign stays. False, with the face
    // left as it was, when there is no face or the em square would be too large to render.
    static bool setScale(FT_Face face, double fontSize, const std::array<float, 6>& matrix,
                         double zoom, Rounding rounding);
    // The scale setScale would set; not valid where setScale would refuse.
    static Scale scaleFor(FT_Face face, double fontSize, const std::array<float, 6>& matrix,
                          double zoom, Rounding rounding);
    static void applyScale(FT_Face face, const Scale& scale);

    // Loads the glyph without hinting and without bitmaps, then renders it anti-aliased.
    static bool renderGlyph(FT_Face face, int glyphId);

    static SlotMetrics slotMetrics(FT_Face face);

    // Draws the slot's bitmap in the colour with its top-left corner at
    // (originX + bitmap left, originY - bitmap top).
    static void drawSlot(QPainter& painter, FT_Face face, const QColor& color, int originX,
                         int originY);

    // The slot's bitmap as coverage: gray as it is, a set bit of a 1-bit bitmap 255. False
    // for other pixel modes and for bitmaps that glyphToImage would refuse (nothing to draw).
    static bool takeCoverage(FT_Face face, Coverage& out);

    // Adds the coverage to a text image in Format_ARGB32 whose pixels are each either 0 or
    // the colour rgb at some alpha: coverage c over alpha a gives the alpha
    // c + a (255 - c) / 255, the source-over of two layers of one colour, so the colour
    // channels stay exact instead of going through premultiplied rounding. The top-left
    // corner goes to (originX + left, originY - top), clipped to the image.
    static void blendCoverage(QImage& image, const Coverage& glyph, QRgb rgb, int originX,
                              int originY);

    // int(zoom x v), saturated.
    static int scaled(double zoom, double v);
};
