/*
 * Checks that glyph coverages served from a shared cache match those rendered without it, that
 * failed lookups give null however often they are repeated, and that glyphs still come back once
 * the byte limit is passed. Helpers build a scale and a sheared text run from a test face, and the
 * tests compare whole rendered shapes or single coverages. Each lookup passes the face, whose
 * current size may differ from the scale asked for, so the result must depend on the scale alone.
 */
#include "GlyphCache.h"
#include "ModelLimits.h"
#include "Shape.h"
#include "TestFace.h"

#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

const std::array<float, 6> kIdentity { { 1, 0, 0, 1, 0, 0 } };

GlyphRasterizer::Scale scaleOf(FT_Face face, double size, double zoom = 1.0)
{
    return GlyphRasterizer::scaleFor(face, size, kIdentity, zoom, GlyphRasterizer::Rounding::HalfUp);
}

// Advances by a fixed 0.55 of the font size instead of font metrics: at size 18 the glyphs start
// at x = 1.5, 11.4, 21.3. Ids and positions stay paired, one of each per character.
Shape textShape(const TestFace& f, const QString& text, int fontSize, const QColor& colour)
{
    Shape s(Shape::Text, colour, text, QRect(0, 0, 20 * text.size(), 50));
    QVector<int> ids;
    QVector<QPointF> positions;
    double x = 1.5;
    for (QChar c : text) {
        ids.append(f.glyphFor(c.unicode()));
        positions.append(QPointF(x, 35.7));
        x += 0.55 * fontSize;
    }
    s.setGlyphIds(ids);
    s.setGlyphPositions(positions);
    s.setFontSize(fontSize);
    s.setMatrix(1, 0, 0.2f, 1, 0, 0);
    s.setFace(f.face());
    return s;
}

} // namespace

class tst_GlyphCache : public QObject
{
    Q_OBJECT

private slots:
    void sharedCacheRendersAsAlone();
    void hitDoesNotDependOnTheFaceScale();
    void failuresAreNull();
    void pastTheByteLimitStillRenders();
};

// Shapes of two faces and three sizes through one cache give the images each gets alone.
void tst_GlyphCache::sharedCacheRendersAsAlone()
{
    TestFace regular(TestFace::dejaVuSans());
    TestFace bold(TestFace::dejaVuSansBold());
    QVERIFY(regular.face() && bold.face());
    QList<Shape> shapes;
    for (int size : { 18, 24, 18 }) {
        shapes.append(textShape(regular, "Glyph cache", size, QColor(200, 30, 40)));
        shapes.append(textShape(bold, "Glyph cache", size, QColor(0, 90, 200)));
    }
    // Index 4 is the second regular run at size 18. Zoomed, it needs another scale than index 0,
    // while index 5 still repeats the bold run of index 1.
    shapes[4].setZoomFromBase(1.5);
    GlyphCache cache;
    for (Shape& shared : shapes) {
        // The copy is taken before rendering, so it cannot start out with the image made through
        // the cache.
        Shape alone = shared;
        shared.renderText(&cache);
        alone.renderText();
        QVERIFY(!shared.image().isNull());
        QCOMPARE(shared.image(), alone.image());
    }
}

void tst_GlyphCache::hitDoesNotDependOnTheFaceScale()
{
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    const int id = f.glyphFor(u'M');
    GlyphCache cache;
    const GlyphRasterizer::Coverage* small = cache.lookup(f.face(), scaleOf(f.face(), 12), id);
    QVERIFY(small);
    // A copy by value stays comparable whatever later lookups or clear() do to the entry behind
    // the pointer.
    const GlyphRasterizer::Coverage first = *small;
    // A miss at another size sets the face to it; the first entry is still answered.
    const GlyphRasterizer::Coverage* large = cache.lookup(f.face(), scaleOf(f.face(), 40), id);
    QVERIFY(large);
    QVERIFY(large->rows > first.rows);
    const GlyphRasterizer::Coverage* again = cache.lookup(f.face(), scaleOf(f.face(), 12), id);
    QVERIFY(again);
    QCOMPARE(again->values, first.values);
    QCOMPARE(QSize(again->width, again->rows), QSize(first.width, first.rows));

    cache.clear();
    // Renders through the face directly, outside the cache, before the emptied cache has to
    // produce the glyph again.
    QVERIFY(f.render(id, 12, false));
    const GlyphRasterizer::Coverage* fresh = cache.lookup(f.face(), scaleOf(f.face(), 12), id);
    QVERIFY(fresh);
    QCOMPARE(fresh->values, first.values);
}

void tst_GlyphCache::failuresAreNull()
{
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    GlyphCache cache;
    // The second pass repeats the same failing requests, so a failure seen before must also answer
    // null.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(!cache.lookup(f.face(), scaleOf(f.face(), 12), 1000000));
        QVERIFY(!cache.lookup(f.face(), scaleOf(f.face(), 12), -1));
        // A space has no bitmap.
        QVERIFY(!cache.lookup(f.face(), scaleOf(f.face(), 12), f.glyphFor(u' ')));
    }
    QVERIFY(!cache.lookup(nullptr, scaleOf(f.face(), 12), f.glyphFor(u'M')));
    QVERIFY(!cache.lookup(f.face(), scaleOf(f.face(), 1e9), f.glyphFor(u'M')));
}

// Glyphs of about 2,500 pixels a side (5 MB or more each) fill the cache after three; the later
// ones are still drawn, each from the scratch entry.
void tst_GlyphCache::pastTheByteLimitStillRenders()
{
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    GlyphCache cache;
    const GlyphRasterizer::Scale scale = scaleOf(f.face(), 3000);
    qint64 bytes = 0;
    int past = 0;
    // A range-for over a string literal also visits its terminating zero, which the check below
    // stops at.
    for (char16_t c : u"MWBHE") {
        if (!c)
            break;
        const GlyphRasterizer::Coverage* glyph = cache.lookup(f.face(), scale, f.glyphFor(c));
        QVERIFY(glyph);
        QVERIFY(glyph->rows > 1500);
        QCOMPARE(glyph->values.size(), glyph->width * glyph->rows);
        bytes += glyph->values.size();
        // The total only grows, so once it exceeds the limit each further glyph adds one.
        past += bytes > ModelLimits::kMaxGlyphCacheBytes;
    }
    QVERIFY(past > 0);
    const GlyphRasterizer::Coverage* m = cache.lookup(f.face(), scale, f.glyphFor(u'M'));
    QVERIFY(m);
    QVERIFY(m->rows > 1000);
}

QTEST_MAIN(tst_GlyphCache)
#include "tst_GlyphCache.moc"
