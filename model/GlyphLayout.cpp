/*
 * Turns text or glyph ids into glyph positions by rendering each glyph through GlyphRasterizer and
 * reading the metrics from the face's slot. Both layouts set the face's scale first, because the
 * face keeps the size and transform it was last given. layoutLine moves the pen in whole pixels
 * and stops at the first glyph that fails, while layoutAdvances keeps fractions and returns one
 * position for every id.
 */
#include "GlyphLayout.h"

#include "GlyphRasterizer.h"
#include "Rounding.h"

#include <algorithm>
#include <climits>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr std::array<float, 6> kIdentity { { 1, 0, 0, 1, 0, 0 } };

// The baseline below the top of the line: the face's ascent at the size. A face without a
// units-per-em (a bitmap-only font) has no scale; its baseline is one em down.
int baselineFor(FT_Face face, int pixelSize)
{
    const qint64 unitsPerEm = face->units_per_EM;
    if (unitsPerEm <= 0)
        return pixelSize;
    // FreeType's descender is negative below the baseline, so adding it to the line height leaves
    // the part above. Height 1200 and descender -200 at 1000 units per em and 20 pixels give 1000
    // x 20 / 1000 = 20.
    const qint64 ascent = qint64(face->descender) + face->height;
    return int(std::clamp<qint64>(ascent * pixelSize / unitsPerEm, INT_MIN / 4, INT_MAX / 4));
}

// The advance in whole pixels: truncation of value + 0.5, nearest for a negative one.
int advancePixels(long advance26_6)
{
    // An advance of 32 (half a pixel) gives about 1.008 and so 1; 31 gives about 0.992 and so 0.
    const double v = (double(advance26_6) + 0.5) / 64.0 + 0.5;
    return v < 0 ? roundHalfAwayFromZero(v) : truncateToInt(v);
}

} // namespace

GlyphLayout::Line GlyphLayout::layoutLine(FT_Face face, const QString& text, int pixelSize,
                                          const QVector<QPointF>& given, const QRect& rect)
{
    Line line;
    qint64 penX = rect.left();
    int lowest = 0;
    if (!face || text.isEmpty()
        || !GlyphRasterizer::setScale(face, pixelSize, kIdentity, 1.0,
                                      GlyphRasterizer::Rounding::HalfUp)) {
        line.right = std::min<qint64>(rect.right(), penX + 5);
        return line;
    }
    const int baseline = baselineFor(face, pixelSize);
    for (int i = 0; i < text.size(); ++i) {
        const int id = int(FT_Get_Char_Index(face, text.at(i).unicode()));
        // Stopping before anything is appended keeps ids and positions equal in length; the text
        // is cut to that length after the loop.
        if (!GlyphRasterizer::renderGlyph(face, id))
            break;
        const GlyphRasterizer::SlotMetrics m = GlyphRasterizer::slotMetrics(face);
        double x;
        if (i < given.size()) {
            x = given.at(i).x() - rect.left();
            penX = truncateToInt(x + double(penX));
        } else {
            x = double(penX - rect.left());
            penX += advancePixels(m.advanceX);
        }
        line.glyphIds.append(id);
        line.positions.append(QPointF(float(x), baseline));
        // Unlike the positions, this is not relative to the rectangle: top 100, baseline 16,
        // bitmap top 12 and 15 rows give 119.
        lowest = std::max<qint64>(lowest, qint64(rect.top()) + baseline - m.bitmapTop + m.bitmapRows);
    }
    line.text = text.left(line.glyphIds.size());
    line.right = int(std::clamp<qint64>(std::min<qint64>(rect.right(), penX + 5), INT_MIN, INT_MAX));
    line.bottom = lowest;
    return line;
}

QVector<int> GlyphLayout::glyphIdsForText(FT_Face face, const QString& text)
{
    QVector<int> ids;
    ids.reserve(text.size());
    // A null face still yields one id per UTF-16 unit, so the list matches the text in length.
    for (QChar c : text)
        ids.append(face ? int(FT_Get_Char_Index(face, c.unicode())) : 0);
    return ids;
}

QVector<QPointF> GlyphLayout::layoutAdvances(FT_Face face, const QVector<int>& ids,
                                             double fontSize, const std::array<float, 6>& matrix,
                                             const QVector<QPointF>& old)
{
    QVector<QPointF> positions;
    positions.reserve(ids.size());
    double x = old.isEmpty() ? 0.0 : old.first().x();
    const bool scaled = GlyphRasterizer::setScale(face, fontSize, matrix, 1.0,
                                                  GlyphRasterizer::Rounding::HalfUp);
    for (int i = 0; i < ids.size(); ++i) {
        // With three old positions, glyph 5 takes the y of position 2.
        const double y = old.isEmpty() ? 0.0 : old.at(std::min(i, old.size() - 1)).y();
        positions.append(QPointF(float(x), float(y)));
        // A failed glyph keeps its entry, and the next one lands on the same x. An advance of 672
        // moves x by 10.5.
        if (scaled && GlyphRasterizer::renderGlyph(face, ids.at(i)))
            x += double(GlyphRasterizer::slotMetrics(face).advanceX) / 64.0;
    }
    return positions;
}
