/*
 * Checks how rendered glyphs become coverage bytes, how these are blended into an ARGB image, and
 * how the run's matrix turns the glyph. Small hand-made coverages test the alpha arithmetic and
 * the clipping, while real glyphs are compared with glyphToImage and QPainter as the reference. A
 * face must be scaled and a glyph rendered into its slot before takeCoverage or slotMetrics reads
 * that slot, and the next rendering replaces what the slot holds.
 */
#include "GlyphRasterizer.h"
#include "TestFace.h"
#include "Utilities.h"

#include <QPainter>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

using GlyphMatrix = std::array<float, 6>;
// QtTest data columns need a registered type. The alias keeps the comma of std::array<float, 6>
// out of the macro argument, where it would split the argument in two.
Q_DECLARE_METATYPE(GlyphMatrix)

namespace {

// The values are one byte per pixel, row by row from the top, so callers must pass width x rows
// bytes.
GlyphRasterizer::Coverage coverage(int left, int top, int width, int rows, QByteArray values)
{
    GlyphRasterizer::Coverage c;
    c.left = left;
    c.top = top;
    c.width = width;
    c.rows = rows;
    c.values = values;
    return c;
}

// A new QImage has uninitialised pixels, so the fill is needed before anything is blended or
// compared.
QImage transparentImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Flattens the text onto an opaque colour, so that two images compare by what is visible and not
// by the colour stored in fully transparent pixels.
QImage onBackground(const QImage& text, const QColor& background)
{
    QImage out(text.size(), QImage::Format_RGB32);
    out.fill(background);
    QPainter painter(&out);
    painter.drawImage(0, 0, text);
    return out;
}

} // namespace

class tst_GlyphRasterizer : public QObject
{
    Q_OBJECT

private slots:
    void coverageOfRenderedGlyphs_data();
    void coverageOfRenderedGlyphs();
    void overlapCombinesAlpha_data();
    void overlapCombinesAlpha();
    void clippedToTheImage();
    void paintsLikeThePainter_data();
    void paintsLikeThePainter();
    void glyphsFollowTheMatrixSign_data();
    void glyphsFollowTheMatrixSign();
};

void tst_GlyphRasterizer::coverageOfRenderedGlyphs_data()
{
    QTest::addColumn<bool>("mono");
    QTest::newRow("gray") << false;
    QTest::newRow("mono") << true;
}

// The coverage holds the alpha glyphToImage gives, and the slot's placement.
void tst_GlyphRasterizer::coverageOfRenderedGlyphs()
{
    QFETCH(bool, mono);
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    QVERIFY(f.render(f.glyphFor(u'g'), 31, mono));
    GlyphRasterizer::Coverage c;
    QVERIFY(GlyphRasterizer::takeCoverage(f.face(), c));
    const QImage reference = glyphToImage(f.face(), Qt::black);
    QCOMPARE(QSize(c.width, c.rows), reference.size());
    QCOMPARE(c.left, f.face()->glyph->bitmap_left);
    QCOMPARE(c.top, f.face()->glyph->bitmap_top);
    // The cast to uchar matters where char is signed: a coverage of 200 would otherwise read as
    // -56 and not match the alpha.
    for (int y = 0; y < c.rows; ++y)
        for (int x = 0; x < c.width; ++x)
            QCOMPARE(int(uchar(c.values.at(y * c.width + x))), qAlpha(reference.pixel(x, y)));

    QVERIFY(!GlyphRasterizer::takeCoverage(nullptr, c));
}

void tst_GlyphRasterizer::overlapCombinesAlpha_data()
{
    QTest::addColumn<int>("under");
    QTest::addColumn<int>("over");
    QTest::addColumn<int>("alpha");
    QTest::newRow("onto transparent") << 0 << 77 << 77;
    QTest::newRow("zero coverage keeps the pixel") << 90 << 0 << 90;
    QTest::newRow("full coverage is opaque") << 90 << 255 << 255;
    QTest::newRow("opaque stays opaque") << 255 << 10 << 255;
    // 128 + 128 x 127 / 255 = 191.75
    QTest::newRow("half over half") << 128 << 128 << 192;
    // 1 + 1 x 254 / 255 = 1.996
    QTest::newRow("faint over faint") << 1 << 1 << 2;
}

void tst_GlyphRasterizer::overlapCombinesAlpha()
{
    QFETCH(int, under);
    QFETCH(int, over);
    QFETCH(int, alpha);
    const QRgb rgb = qRgb(200, 30, 40);
    QImage image = transparentImage(1, 1);
    // On a transparent pixel the first blend leaves exactly the lower coverage as alpha. The
    // second then adds its own share of what is still uncovered, with the result rounded to
    // nearest.
    GlyphRasterizer::blendCoverage(image, coverage(0, 0, 1, 1, QByteArray(1, char(under))), rgb, 0, 0);
    GlyphRasterizer::blendCoverage(image, coverage(0, 0, 1, 1, QByteArray(1, char(over))), rgb, 0, 0);
    const QRgb expected = alpha ? qRgba(200, 30, 40, alpha) : 0u;
    QCOMPARE(image.pixel(0, 0), expected);
}

void tst_GlyphRasterizer::clippedToTheImage()
{
    // A 4 x 4 glyph of distinct coverages placed 2 left of and 1 above the image corner.
    QByteArray values;
    // The bytes run from 10 to 25, so each pixel of the result tells which glyph cell it came
    // from.
    for (int i = 0; i < 16; ++i)
        values.append(char(10 + i));
    QImage image = transparentImage(3, 3);
    // Top-left = (origin x + left, origin y - top) = (-2, -1).
    GlyphRasterizer::blendCoverage(image, coverage(-1, 2, 4, 4, values), qRgb(0, 0, 255), -1, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // Image pixel (0, 0) shows glyph cell (2, 1), with coverage 10 + 1 x 4 + 2 = 16.
            // Column x = 2 would need glyph column 4, which does not exist, so it stays
            // transparent.
            const int gx = x + 2;
            const int gy = y + 1;
            const QRgb expected = gx < 4 && gy < 4 ? qRgba(0, 0, 255, 10 + gy * 4 + gx) : 0u;
            QCOMPARE(image.pixel(x, y), expected);
        }

    QImage away = transparentImage(3, 3);
    // Two placements that miss the image: one extremely far away, where careless edge sums could
    // overflow an int, and one whose last column is x = -1, just outside the left edge.
    GlyphRasterizer::blendCoverage(away, coverage(0, 0, 4, 4, values), qRgb(0, 0, 255), 1 << 30, -(1 << 30));
    GlyphRasterizer::blendCoverage(away, coverage(0, 0, 4, 4, values), qRgb(0, 0, 255), -4, 0);
    QCOMPARE(away, transparentImage(3, 3));
}

void tst_GlyphRasterizer::paintsLikeThePainter_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("spacing");
    QTest::newRow("red, glyphs overlapping") << QColor(200, 30, 40) << 6;
    QTest::newRow("green, apart") << QColor(20, 220, 90) << 25;
    QTest::newRow("half transparent colour") << QColor(10, 20, 250, 128) << 9;
}

// Blending the coverage paints, on opaque backgrounds, exactly what drawing glyphToImage's
// images with a painter onto a transparent image paints.
void tst_GlyphRasterizer::paintsLikeThePainter()
{
    QFETCH(QColor, colour);
    QFETCH(int, spacing);
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    QImage blended = transparentImage(120, 40);
    QImage painted = transparentImage(120, 40);
    QPainter painter(&painted);
    // Starting left of the image lets the comparison cover clipping at the edge as well.
    int x = -3;
    for (char16_t c : u"Wave, AVA!") {
        if (!c)
            break;
        QVERIFY(f.render(f.glyphFor(c), 27, false));
        GlyphRasterizer::Coverage glyph;
        // The space has no bitmap and gives no coverage. Nothing is drawn for it on either side,
        // but x still advances.
        if (GlyphRasterizer::takeCoverage(f.face(), glyph)) {
            // Only the RGB part of the colour is passed here, while the painter's image gets the
            // whole QColor. The half transparent row therefore expects both ways to give the same
            // alpha.
            GlyphRasterizer::blendCoverage(blended, glyph, colour.rgb(), x, 30);
            painter.drawImage(x + glyph.left, 30 - glyph.top, glyphToImage(f.face(), colour));
        }
        x += spacing;
    }
    // The painter must let go of the image before its pixels are read.
    painter.end();
    for (const QColor& background : { QColor(Qt::white), QColor(Qt::black), QColor(90, 160, 30) })
        QCOMPARE(onBackground(blended, background), onBackground(painted, background));
    // Alpha is compared directly too, since the opaque backgrounds show only its effect on the
    // colour.
    for (int y = 0; y < blended.height(); ++y)
        for (int x = 0; x < blended.width(); ++x)
            QCOMPARE(qAlpha(blended.pixel(x, y)), qAlpha(painted.pixel(x, y)));
}

void tst_GlyphRasterizer::glyphsFollowTheMatrixSign_data()
{
    QTest::addColumn<GlyphMatrix>("matrix");
    QTest::addColumn<bool>("above"); // the glyph lies above its baseline
    QTest::addColumn<bool>("right"); // and to the right of its origin
    QTest::newRow("upright") << GlyphMatrix { { 1, 0, 0, 1, 0, 0 } } << true << true;
    // A text matrix with d < 0 under a CTM that does not flip it back draws upside down.
    QTest::newRow("mirrored vertically") << GlyphMatrix { { 1, 0, 0, -1, 0, 0 } } << false << true;
    QTest::newRow("turned by 180") << GlyphMatrix { { -1, 0, 0, -1, 0, 0 } } << false << false;
    QTest::newRow("mirrored horizontally") << GlyphMatrix { { -1, 0, 0, 1, 0, 0 } } << true << false;
}

// The glyph is drawn by the run's matrix in PDF's upward y, sign and all.
void tst_GlyphRasterizer::glyphsFollowTheMatrixSign()
{
    QFETCH(GlyphMatrix, matrix);
    QFETCH(bool, above);
    QFETCH(bool, right);
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    const GlyphRasterizer::Scale scale =
        GlyphRasterizer::scaleFor(f.face(), 40, matrix, 1.0, GlyphRasterizer::Rounding::HalfUp);
    QVERIFY(scale.valid);
    QCOMPARE(scale.yy < 0, matrix[3] < 0);
    // Applies to the face the same scale that was computed above. It has to come before
    // renderGlyph, whose slot slotMetrics then reads.
    QVERIFY(GlyphRasterizer::setScale(f.face(), 40, matrix, 1.0, GlyphRasterizer::Rounding::HalfUp));
    QVERIFY(GlyphRasterizer::renderGlyph(f.face(), f.glyphFor(u'T')));
    const GlyphRasterizer::SlotMetrics m = GlyphRasterizer::slotMetrics(f.face());
    QVERIFY(m.bitmapRows > 20);
    // Up: the top is far above the baseline; down: the whole bitmap hangs below it.
    QCOMPARE(m.bitmapTop > m.bitmapRows / 2, above);
    // Left edge plus half the width is the middle of the bitmap relative to the origin. With a
    // width of 24, a left of 0 gives 12, and a left of -24 gives -12 for a mirrored glyph.
    QCOMPARE(m.bitmapLeft + m.bitmapWidth / 2 > 0, right);
}

QTEST_MAIN(tst_GlyphRasterizer)
#include "tst_GlyphRasterizer.moc"
