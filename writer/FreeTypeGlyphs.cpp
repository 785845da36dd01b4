/*
 * Converts loaded glyphs into painter paths and copies raw tables out of a font. ftAddGlyphToPath
 * loads a glyph into the face's slot, records its metrics and then branches on the slot's format.
 * Outlines go through FreeType's decomposition, which calls the four small callbacks with an
 * OutlineTarget. Mono bitmaps go to BitmapTracer, which marks pixel edges on a grid of corners and
 * then consumes those marks contour by contour. Coordinates depend on the size set on the face, so
 * ftSetEmSize has to run first when font units are wanted.
 */
#include "FreeTypeGlyphs.h"

#include "PdfWriterLimits.h"

#include <QPainterPath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Travels through FreeType's void* user argument, so every callback must cast back to exactly this
// type. The path is borrowed, not owned.
struct OutlineTarget
{
    QPainterPath* path;
    QPointF origin;
    double xScale;
    double yScale;

    // Dividing by 64 turns 26.6 fixed point into pixels, and subtracting y flips FreeType's y-up
    // axis. With origin (0, 0) and scales of 1, the point (128, 640) becomes (2, -10).
    QPointF map(const FT_Vector* v) const
    {
        return { origin.x() + double(v->x) * xScale / 64.0, origin.y() - double(v->y) * yScale / 64.0 };
    }
};

// As in the other callbacks, 0 tells FT_Outline_Decompose to go on; any other value would stop it.
int moveTo(const FT_Vector* to, void* user)
{
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->moveTo(t->map(to));
    return 0;
}

int lineTo(const FT_Vector* to, void* user)
{
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->lineTo(t->map(to));
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->quadTo(t->map(control), t->map(to));
    return 0;
}

int cubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto* t = static_cast<OutlineTarget*>(user);
    t->path->cubicTo(t->map(control1), t->map(control2), t->map(to));
    return 0;
}

// Edge flags of a tracer corner: the edge leaving the corner in that direction has a set
// pixel on its right-hand side (y down), so outlines run clockwise on screen.
enum EdgeFlag : unsigned char { Right = 1, Down = 2, Left = 4, Up = 8 };

// Works on pixel corners rather than pixels, so the grid has one more column and row than the
// bitmap. The bits are only borrowed and must stay valid while the constructor runs.
class BitmapTracer
{
public:
    BitmapTracer(const unsigned char* bits, int bytesPerRow, int width, int height)
        : m_bits(bits)
        , m_bytesPerRow(bytesPerRow)
        , m_width(width)
        , m_height(height)
        , m_flags(size_t(width + 1) * size_t(height + 1), 0)
    {
        for (int y = 0; y <= height; ++y)
            for (int x = 0; x <= width; ++x)
                m_flags[index(x, y)] = cornerFlags(x, y);
    }

    // Starting points are needed only at x < width and y < height: the topmost, then leftmost
    // corner of any contour has a pixel to its lower right. Flags already followed are zero, so no
    // contour is traced twice.
    void trace(int x0, int y0, QPainterPath* path)
    {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (m_flags[index(x, y)])
                    traceContour(x, y, x0, y0, path);
    }

private:
    size_t index(int x, int y) const { return size_t(y) * size_t(m_width + 1) + size_t(x); }

    // Pixels outside the bitmap count as clear, which gives shapes touching the border a closed
    // edge and keeps the tracer from stepping off the grid.
    bool pixel(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height)
            return false;
        const unsigned char* row = m_bits + qptrdiff(y) * m_bytesPerRow;
        // The leftmost pixel is the top bit: x = 10 reads byte 1, shifted right by 5.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    }

    // Compares the four pixels around a corner. A lone set pixel at (0, 0) gives Right at (0, 0),
    // Down at (1, 0), Left at (1, 1) and Up at (0, 1). Two pixels touching only diagonally put two
    // flags on their shared corner.
    unsigned char cornerFlags(int x, int y) const
    {
        const bool tl = pixel(x - 1, y - 1);
        const bool tr = pixel(x, y - 1);
        const bool bl = pixel(x - 1, y);
        const bool br = pixel(x, y);
        unsigned char f = 0;
        if (br && !tr)
            f |= Right;
        if (bl && !br)
            f |= Down;
        if (tl && !bl)
            f |= Left;
        if (tr && !tl)
            f |= Up;
        return f;
    }

    // Each step clears the flag it follows, so a contour ends once it is back at a corner
    // with nothing left to follow.
    void traceContour(int x, int y, int x0, int y0, QPainterPath* path)
    {
        path->moveTo(x0 + x, y0 + y);
        while (unsigned char f = m_flags[index(x, y)]) {
            // The fixed order decides which way to leave a corner with two flags; the other flag
            // stays for a later pass.
            const unsigned char direction = f & Right ? Right : f & Down ? Down : f & Left ? Left : Up;
            const int dx = direction == Right ? 1 : direction == Left ? -1 : 0;
            const int dy = direction == Down ? 1 : direction == Up ? -1 : 0;
            // Follows a straight run to its end so that it becomes a single line, however many
            // pixels long it is.
            while (m_flags[index(x, y)] & direction) {
                m_flags[index(x, y)] &= ~direction;
                x += dx;
                y += dy;
            }
            path->lineTo(x0 + x, y0 + y);
        }
        path->closeSubpath();
    }

    const unsigned char* m_bits;
    int m_bytesPerRow;
    int m_width;
    int m_height;
    std::vector<unsigned char> m_flags;
};

}

int ftSetEmSize(FT_Face face)
{
    if (!face)
        return PdfWriterLimits::FallbackEmSquare;
    if (FT_IS_SCALABLE(face)) {
        // With resolution 0 FreeType assumes 72 dpi, where a point is a pixel. An em of 2048 units
        // is passed as 131072 and gives 2048 pixels per em.
        const FT_F26Dot6 em = FT_F26Dot6(std::max<int>(face->units_per_EM, 1)) * 64;
        FT_Set_Char_Size(face, em, em, 0, 0);
    } else if (face->num_fixed_sizes > 0 && face->available_sizes) {
        int largest = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (face->available_sizes[i].y_ppem > face->available_sizes[largest].y_ppem)
                largest = i;
        FT_Select_Size(face, largest);
    }
    // A transform set earlier stays with the face and would distort later glyphs, so it is reset
    // to identity.
    FT_Set_Transform(face, nullptr, nullptr);
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0)
        return face->units_per_EM;
    if (face->size && face->size->metrics.y_ppem > 0)
        return face->size->metrics.y_ppem;
    return PdfWriterLimits::FallbackEmSquare;
}

bool ftAddGlyphToPath(FT_Face face, int glyphId, QPainterPath* path, FtGlyphMetrics* metrics)
{
    *metrics = FtGlyphMetrics();
    if (!face || glyphId < 0 || glyphId >= face->num_glyphs)
        return false;
    // Hinting would move points to the pixel grid and change the design shape.
    const FT_Int32 flags = FT_IS_SCALABLE(face) ? FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING
                                                : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(face, FT_UInt(glyphId), flags) != 0)
        return false;
    // The slot belongs to the face and is overwritten by the next load, so its values are copied
    // here.
    const FT_GlyphSlot slot = face->glyph;
    metrics->x = slot->metrics.horiBearingX;
    metrics->y = -slot->metrics.horiBearingY;
    metrics->width = slot->metrics.width;
    metrics->height = slot->metrics.height;
    metrics->xAdvance = slot->metrics.horiAdvance;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE)
        ftAddOutlineToPath(slot, QPointF(0, 0), path, 1.0, 1.0);
    else
        ftAddBitmapGlyphToPath(slot, QPointF(0, 0), path);
    // True means the glyph was loaded, even if it added no shape, as with a blank glyph.
    return true;
}

void ftAddOutlineToPath(FT_GlyphSlot slot, QPointF origin, QPainterPath* path, double xScale,
                        double yScale)
{
    if (!slot || slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    // The last two fields, shift and delta, are 0 so that coordinates arrive unchanged in 26.6
    // form.
    static const FT_Outline_Funcs funcs = { moveTo, lineTo, conicTo, cubicTo, 0, 0 };
    OutlineTarget target{ path, origin, xScale, yScale };
    FT_Outline_Decompose(&slot->outline, &funcs, &target);
}

void ftAddBitmapGlyphToPath(FT_GlyphSlot slot, QPointF origin, QPainterPath* path)
{
    if (!slot || slot->format != FT_GLYPH_FORMAT_BITMAP)
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO || !bitmap.buffer)
        return;
    // Bitmaps sit on whole pixels, so the fractions are dropped. A top bearing of 640 with origin
    // y 0 puts the top row at -10.
    const int x0 = int(origin.x()) + int(slot->metrics.horiBearingX >> 6);
    const int y0 = int(origin.y()) - int(slot->metrics.horiBearingY >> 6);
    const int pitch = bitmap.pitch;
    const int rows = int(bitmap.rows);
    // With a negative pitch the top row is the last one in memory. For 3 rows and pitch -2 it
    // starts at buffer + 4, and adding the pitch then walks down the image.
    const unsigned char* top = pitch >= 0 ? bitmap.buffer
                                          : bitmap.buffer + qptrdiff(rows - 1) * -qptrdiff(pitch);
    ftAddBitmapToPath(x0, y0, top, pitch, int(bitmap.width), rows, path);
}

void ftAddBitmapToPath(int x0, int y0, const unsigned char* bits, int bytesPerRow, int width,
                       int height, QPainterPath* path)
{
    // The product is taken in 64 bits so it cannot overflow before the comparison. A row must hold
    // all its pixels: 2 bytes suffice for width 16 but not 17.
    if (!bits || width <= 0 || height <= 0
        || qint64(width) * height > PdfWriterLimits::MaxTracedBitmapPixels
        || qint64(std::abs(bytesPerRow)) * 8 < width)
        return;
    BitmapTracer(bits, bytesPerRow, width, height).trace(x0, y0, path);
}

bool ftLoadSfntTable(FT_Face face, quint32 tag, unsigned char* buffer, unsigned long* length)
{
    if (!face || !FT_IS_SFNT(face))
        return false;
    // The length goes both ways: the buffer size in, the table size out. A length of 0 makes
    // FreeType report the full size only.
    FT_ULong size = *length;
    const bool loaded = FT_Load_Sfnt_Table(face, FT_ULong(tag), 0, buffer, &size) == 0;
    *length = size;
    return loaded;
}

QByteArray ftGetSfntTable(FT_Face face, quint32 tag)
{
    unsigned long length = 0;
    // The first call asks for the size, which is checked against the limit before it is narrowed
    // to int and allocated.
    if (!ftLoadSfntTable(face, tag, nullptr, &length) || length == 0
        || length > quint64(PdfWriterLimits::MaxCopiedTableBytes))
        return QByteArray();
    QByteArray data(int(length), Qt::Uninitialized);
    if (!ftLoadSfntTable(face, tag, reinterpret_cast<unsigned char*>(data.data()), &length)
        || length != quint64(data.size()))
        return QByteArray();
    return data;
}
