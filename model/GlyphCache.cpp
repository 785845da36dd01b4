/*
 * Answers glyph look-ups from a hash of rendered coverages and renders on a miss, counting the
 * bytes it stores against a fixed limit. Failures are stored as empty entries, so a glyph that
 * cannot be drawn is not tried again until clear().
 */
#include "GlyphCache.h"

#include "ModelLimits.h"

#include <QHashFunctions>

namespace {

uint combine(uint seed, uint h)
{
    return seed ^ (h + 0x9e3779b9u + (seed << 6) + (seed >> 2));
}

} // namespace

const GlyphRasterizer::Coverage* GlyphCache::lookup(FT_Face face,
                                                    const GlyphRasterizer::Scale& scale,
                                                    int glyphId)
{
    if (!face || !scale.valid)
        return nullptr;
    const Key key { face, scale, glyphId };
    const auto found = m_glyphs.constFind(key);
    if (found != m_glyphs.constEnd())
        return found->rows > 0 ? &*found : nullptr;

    // Reached only on a miss; after a hit the face may still be set to another scale.
    GlyphRasterizer::applyScale(face, scale);
    GlyphRasterizer::Coverage glyph;
    const bool drawable = GlyphRasterizer::renderGlyph(face, glyphId)
        && GlyphRasterizer::takeCoverage(face, glyph);
    if (!drawable)
        glyph = GlyphRasterizer::Coverage();
    const qint64 bytes = glyph.values.size() + qint64(sizeof(Key) + sizeof(glyph));
    // Past the limit nothing is stored, not even a failure, so such a glyph is rendered again at
    // each look-up.
    if (m_bytes + bytes > ModelLimits::kMaxGlyphCacheBytes) {
        m_scratch = glyph;
        return drawable ? &m_scratch : nullptr;
    }
    m_bytes += bytes;
    const auto inserted = m_glyphs.insert(key, glyph);
    return drawable ? &*inserted : nullptr;
}

void GlyphCache::clear()
{
    m_glyphs.clear();
    m_scratch = GlyphRasterizer::Coverage();
    m_bytes = 0;
}

bool operator==(const GlyphCache::Key& a, const GlyphCache::Key& b)
{
    return a.face == b.face && a.glyphId == b.glyphId && a.scale.valid == b.scale.valid
        && a.scale.charWidth == b.scale.charWidth && a.scale.xx == b.scale.xx
        && a.scale.xy == b.scale.xy && a.scale.yx == b.scale.yx && a.scale.yy == b.scale.yy;
}

// Leaves out scale.valid, which is allowed: equal keys still hash alike, and lookup turns away
// invalid scales before it builds a key.
uint qHash(const GlyphCache::Key& key, uint seed)
{
    seed = combine(seed, qHash(quintptr(key.face)));
    seed = combine(seed, qHash(key.glyphId));
    seed = combine(seed, qHash(qint64(key.scale.charWidth)));
    seed = combine(seed, qHash(qint64(key.scale.xx)));
    seed = combine(seed, qHash(qint64(key.scale.xy)));
    seed = combine(seed, qHash(qint64(key.scale.yx)));
    return combine(seed, qHash(qint64(key.scale.yy)));
}
