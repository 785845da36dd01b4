#pragma once
// What the font subset takes from FreeType: a glyph's shape as a painter path (outlines
// through FreeType's own decomposition, 1-bit bitmaps through an edge tracer), its
// metrics, and raw tables of the source font. Paths are y-down around the given origin,
// in the face's current pixels; the subset sets the face to its em square first, so that
// one pixel is one font unit.

#include "FreeTypeFace.h"

#include <QByteArray>
#include <QPointF>

class QPainterPath;

struct FT_GlyphSlotRec_;
typedef struct FT_GlyphSlotRec_* FT_GlyphSlot;

// A glyph's metrics as FreeType gives them, in 1/64 pixel: x is the left bearing, y
// minus the top bearing.
struct FtGlyphMetrics
{
    long x = 0;
    long y = 0;
    long width = 0;
    long height = 0;
    long xAdvance = 0;
};

// Sets the face's character size to its em square (a scalable face) or selects its
// largest strike (a bitmap face), without transform, and returns the em in pixels: units
// per em, else the strike's pixels per em, else a fallback, never 0.
int ftSetEmSize(FT_Face face);

// Loads the glyph (unhinted, without embedded bitmaps for a scalable face) and appends
// its shape to the path. A glyph FreeType cannot load adds nothing and has zero metrics;
// false then.
bool ftAddGlyphToPath(FT_Face face, int glyphId, QPainterPath* path, FtGlyphMetrics* metrics);

// The slot's outline; a 26.6 point p goes to origin + (p.x * xScale, -p.y * yScale) / 64.
void ftAddOutlineToPath(FT_GlyphSlot slot, QPointF origin, QPainterPath* path, double xScale,
                        double yScale);

// The slot's 1-bit bitmap, each pixel a unit square, its top-left corner placed by the
// slot's bearings from the origin. Other slots add nothing.
void ftAddBitmapGlyphToPath(FT_GlyphSlot slot, QPointF origin, QPainterPath* path);

// A 1-bit bitmap (most significant bit first; bytesPerRow from one row to the next one
// down, negative for bottom-up storage) as the outlines of its set pixels, with its
// top-left corner at (x0, y0). Outer edges run one way round, holes the other.
void ftAddBitmapToPath(int x0, int y0, const unsigned char* bits, int bytesPerRow, int width,
                       int height, QPainterPath* path);

// The raw table of an SFNT face (false at once for other faces); with buffer null only
// the length is asked.
bool ftLoadSfntTable(FT_Face face, quint32 tag, unsigned char* buffer, unsigned long* length);

// The table's bytes; empty when missing, empty, unreadable or implausibly large.
QByteArray ftGetSfntTable(FT_Face face, quint32 tag);
