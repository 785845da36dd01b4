#pragma once
// Rendered glyphs of one painting pass: a page of runs in one font and size rasterises each
// glyph once instead of once per run. Entries are keyed by the face handle, the FreeType
// scale and the glyph id. The font table may free a face between passes and FreeType may
// reuse its address, so a cache never outlives the pass that filled it: its owner clears it
// when the pass ends. Equal keys give equal bitmaps (no hinting, no translation), so what
// is drawn does not depend on whether a glyph came from the cache.

#include "FreeTypeFace.h"
#include "GlyphRasterizer.h"

#include <QHash>

class GlyphCache
{
public:
    // The glyph's coverage at the scale, rendered on first use (the face is set to the scale
    // first; it keeps that scale afterwards). Null when FreeType cannot load or render the
    // glyph or there is nothing to draw. A glyph that no longer fits under the cache's byte
    // limit is rendered into a scratch entry, valid until the next lookup.
    const GlyphRasterizer::Coverage* lookup(FT_Face face, const GlyphRasterizer::Scale& scale,
                                            int glyphId);
    void clear();

    struct Key
    {
        FT_Face face = nullptr; // not owned
        GlyphRasterizer::Scale scale;
        int glyphId = 0;
    };

private:
    // An entry that failed to render keeps rows 0 and is answered with null.
    QHash<Key, GlyphRasterizer::Coverage> m_glyphs;
    GlyphRasterizer::Coverage m_scratch;
    qint64 m_bytes = 0;
};

bool operator==(const GlyphCache::Key& a, const GlyphCache::Key& b);
uint qHash(const GlyphCache::Key& key, uint seed = 0);
