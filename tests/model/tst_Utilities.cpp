/*
 * Covers the helpers that turn glyph bitmaps into images, convert numbers, handle files, load
 * images under a size cap and report the screen resolution. Glyph conversion is tried first on
 * hand-made bitmaps, which reach layouts such as negative pitch, and then on glyphs FreeType
 * renders. Image sizes are tried on BMP files that claim far more pixels than they hold. The
 * resolution test installs a fixed source and must take it out again, since that setting is shared
 * by the whole process.
 */
#include "FixedResolution.h"
#include "ScreenResolution.h"
#include "TestFace.h"
#include "Utilities.h"

#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <vector>

namespace {

// A face whose glyph slot holds a hand-made bitmap.
struct FakeGlyph
{
    FT_FaceRec_ face;
    FT_GlyphSlotRec_ slot;
    // Owns the bytes that slot.bitmap.buffer points to, so it must not be resized after
    // construction.
    std::vector<unsigned char> buffer;

    // The face points at this object's own slot and the slot at its own buffer, so use the object
    // in place: a copy's face would still point into the source object.
    FakeGlyph(unsigned width, unsigned rows, int pitch, unsigned char mode,
              std::vector<unsigned char> bytes)
        : buffer(std::move(bytes))
    {
        // Zeroing first leaves the fields not set below null or 0 instead of random.
        std::memset(&face, 0, sizeof face);
        std::memset(&slot, 0, sizeof slot);
        face.glyph = &slot;
        slot.bitmap.width = width;
        slot.bitmap.rows = rows;
        slot.bitmap.pitch = pitch;
        slot.bitmap.pixel_mode = mode;
        slot.bitmap.buffer = buffer.empty() ? nullptr : buffer.data();
    }
};

// A 24-bit BMP file's two headers claiming width x height, with pixel data for at most
// the first row: enough for the size, never for the whole image.
QByteArray bmpHeaderOnly(qint32 width, qint32 height)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // BMP fields are little-endian, while QDataStream writes big-endian by default.
    out.setByteOrder(QDataStream::LittleEndian);
    // BMP rows are padded to a multiple of 4 bytes: 9921 pixels take 29763 bytes, stored as 29764.
    // Widening to 64 bits first keeps the largest width from overflowing.
    const qint64 rowBytes = (qint64(width) * 3 + 3) / 4 * 4;
    out.writeRawData("BM", 2);
    // The size is worked out in double and clamped to the 32-bit field, because the largest claim,
    // about 1.4e19 bytes, does not even fit in qint64. 54 is the length of both headers, 14 + 40,
    // and so the offset of the pixels.
    out << qint32(std::min(54.0 + double(rowBytes) * height, 2147483647.0)) << qint32(0)
        << qint32(54);
    // The stream writes each value at the width of its type, so the casts set the layout; these
    // fields must add up to the 40 bytes stated first.
    out << qint32(40) << width << height << qint16(1) << qint16(24) << qint32(0)
        << qint32(0) << qint32(2835) << qint32(2835) << qint32(0) << qint32(0);
    bytes.append(QByteArray(int(std::min<qint64>(rowBytes, 4096)), '\x7f'));
    return bytes;
}

} // namespace

class tst_Utilities : public QObject
{
    Q_OBJECT

private slots:
    void grayCoverageBecomesAlpha();
    void rowsFollowThePitch();
    void monoBitsTakeTheColour();
    void otherModesGiveTransparent();
    void emptyBitmapGivesNullImage();
    void freeTypeRenderedGlyphs_data();
    void freeTypeRenderedGlyphs();
    void numbers_data();
    void numbers();
    void files();
    void imageFileSizeReadsTheHeader_data();
    void imageFileSizeReadsTheHeader();
    void loadImageFileDecodesWithinTheCap();
    void screenResolutionIsInjectable();
};

void tst_Utilities::grayCoverageBecomesAlpha()
{
    // The colour's own alpha of 99 must not show in the result: coverage alone decides it.
    FakeGlyph g(3, 1, 3, FT_PIXEL_MODE_GRAY, { 0, 128, 255 });
    const QImage image = glyphToImage(&g.face, QColor(10, 20, 30, 99));
    QCOMPARE(image.size(), QSize(3, 1));
    // Matters for the next check: this format is not premultiplied, so a pixel with alpha 0 still
    // keeps its colour.
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    QCOMPARE(image.pixel(0, 0), qRgba(10, 20, 30, 0));
    QCOMPARE(image.pixel(1, 0), qRgba(10, 20, 30, 128));
    QCOMPARE(image.pixel(2, 0), qRgba(10, 20, 30, 255));
}

void tst_Utilities::rowsFollowThePitch()
{
    // Rows are 8 bytes apart but only 5 wide, and the 3 spare bytes hold 0xEE. Stepping by width
    // would read 0xEE for pixel (0, 1), where 10 is expected.
    std::vector<unsigned char> bytes(24, 0xEE);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x)
            bytes[row * 8 + x] = static_cast<unsigned char>(row * 10 + x);
    FakeGlyph g(5, 3, 8, FT_PIXEL_MODE_GRAY, bytes);
    const QImage image = glyphToImage(&g.face, Qt::black);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 5; ++x)
            QCOMPARE(qAlpha(image.pixel(x, row)), row * 10 + x);

    // Negative pitch: rows stored bottom-up.
    FakeGlyph up(1, 2, -1, FT_PIXEL_MODE_GRAY, { 7, 9 });
    const QImage flipped = glyphToImage(&up.face, Qt::black);
    // The buffer still starts at the lowest address, so the top row is the last one stored, 9.
    QCOMPARE(qAlpha(flipped.pixel(0, 0)), 9);
    QCOMPARE(qAlpha(flipped.pixel(0, 1)), 7);
}

void tst_Utilities::monoBitsTakeTheColour()
{
    // Width 10: the first byte gives pixels 0-7, bits 7 and 6 of the second 8 and 9.
    FakeGlyph g(10, 1, 2, FT_PIXEL_MODE_MONO, { 0xA5, 0x80 | 0x3F });
    const QImage image = glyphToImage(&g.face, QColor(1, 2, 3));
    // 0xA5 is 10100101. The second byte is 10111111, so pixel 8 is set and 9 is not; its low six
    // bits are padding, set so that reading them would show.
    const bool expected[10] = { 1, 0, 1, 0, 0, 1, 0, 1, 1, 0 };
    for (int x = 0; x < 10; ++x) {
        const QRgb p = image.pixel(x, 0);
        QCOMPARE(qAlpha(p), expected[x] ? 255 : 0);
        QCOMPARE(QColor(p).rgb() & 0xFFFFFF, QColor(1, 2, 3).rgb() & 0xFFFFFF);
    }
}

void tst_Utilities::otherModesGiveTransparent()
{
    // With every byte 0xFF, copying the data by mistake would give opaque white instead of 0.
    FakeGlyph g(2, 2, 8, FT_PIXEL_MODE_BGRA, std::vector<unsigned char>(16, 0xFF));
    const QImage image = glyphToImage(&g.face, Qt::red);
    QCOMPARE(image.size(), QSize(2, 2));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            QCOMPARE(image.pixel(x, y), 0u);

    // A pitch too short for the width is not read.
    FakeGlyph shortRows(8, 2, 2, FT_PIXEL_MODE_GRAY, std::vector<unsigned char>(4, 0xFF));
    // The byte for this pixel does exist, so 0 shows that the whole bitmap is skipped, not just
    // the part beyond the pitch.
    QCOMPARE(glyphToImage(&shortRows.face, Qt::red).pixel(0, 0), 0u);
}

void tst_Utilities::emptyBitmapGivesNullImage()
{
    // Stands for a glyph without ink, such as a space: no size and a null buffer.
    FakeGlyph space(0, 0, 0, FT_PIXEL_MODE_GRAY, {});
    QVERIFY(glyphToImage(&space.face, Qt::black).isNull());
    FakeGlyph noRows(4, 0, 4, FT_PIXEL_MODE_GRAY, {});
    QVERIFY(glyphToImage(&noRows.face, Qt::black).isNull());
    QVERIFY(glyphToImage(nullptr, Qt::black).isNull());
}

void tst_Utilities::freeTypeRenderedGlyphs_data()
{
    QTest::addColumn<bool>("mono");
    QTest::newRow("gray") << false;
    QTest::newRow("mono") << true;
}

// Each pixel of a FreeType-rendered glyph matches the slot's own bitmap.
void tst_Utilities::freeTypeRenderedGlyphs()
{
    QFETCH(bool, mono);
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    QVERIFY(f.render(f.glyphFor(u'g'), 31, mono));
    const FT_Bitmap& b = f.face()->glyph->bitmap;
    QCOMPARE(int(b.pixel_mode), int(mono ? FT_PIXEL_MODE_MONO : FT_PIXEL_MODE_GRAY));
    const QImage image = glyphToImage(f.face(), QColor(0, 128, 255));
    QCOMPARE(image.size(), QSize(int(b.width), int(b.rows)));
    int ink = 0;
    for (unsigned y = 0; y < b.rows; ++y)
        for (unsigned x = 0; x < b.width; ++x) {
            // Counts on rows stored top-down, with a positive pitch.
            const unsigned char* row = b.buffer + y * b.pitch;
            // Mono pixels are packed from the high bit down: x = 10 is in byte 1, shifted right by
            // 7 - 2 = 5. A set bit stands for full coverage, 255.
            const int expected = mono ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
            const QRgb p = image.pixel(int(x), int(y));
            QCOMPARE(qAlpha(p), expected);
            // Red 0 and blue 255 make swapped colour channels show up.
            QCOMPARE(qRed(p), 0);
            QCOMPARE(qBlue(p), 255);
            ink += expected > 0;
        }
    // A blank glyph would pass the pixel checks, so require some ink.
    QVERIFY(ink > 20);
}

void tst_Utilities::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("roundTrips");
    QTest::newRow("negative") << "-42" << -42 << true;
    QTest::newRow("version") << "2601" << 2601 << true;
    QTest::newRow("zero") << "0" << 0 << true;
    QTest::newRow("int max") << "2147483647" << 2147483647 << true;
    // Text that is not a decimal int gives 0, the same as a real "0"; such rows are not converted
    // back, since 0 would not give the text again.
    QTest::newRow("letters") << "abc" << 0 << false;
    // One past the int maximum gives 0; it does not wrap round or stop at the limit.
    QTest::newRow("beyond int") << "2147483648" << 0 << false;
    QTest::newRow("hex is not decimal") << "0x10" << 0 << false;
}

void tst_Utilities::numbers()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, roundTrips);
    QCOMPARE(stringToInt(text), value);
    if (roundTrips)
        QCOMPARE(intToString(value), text);
}

void tst_Utilities::files()
{
    // The closing slash lets a file name be appended directly.
    QVERIFY(tempDirectory().endsWith('/'));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString a = dir.filePath("a.txt");
    const QString b = dir.filePath("b.txt");
    QFile file(a);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(fileExists(a));
    QVERIFY(fileExists(dir.path())); // directories count too
    renameFile(a, b);
    QVERIFY(!fileExists(a));
    QVERIFY(fileExists(b));
    removeFile(b);
    QVERIFY(!fileExists(b));
    removeFile(b); // already gone: nothing happens
    QCOMPARE(localDecode(QString::fromLatin1("plain.prn")), QString("plain.prn"));
}

void tst_Utilities::imageFileSizeReadsTheHeader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1,200-dpi A4, data missing") << bmpHeaderOnly(9921, 14031) << QSize(9921, 14031);
    // The cap counts pixels: 20000 x 10000 is 200,000,000 and passes, while one more row makes
    // 200,020,000 and is refused.
    QTest::newRow("at the cap") << bmpHeaderOnly(20000, 10000) << QSize(20000, 10000);
    QTest::newRow("a row above the cap") << bmpHeaderOnly(20000, 10001) << QSize();
    // The product of the two sides is far beyond 32 bits, so a count kept in an int would overflow
    // and could slip under the cap.
    QTest::newRow("int-sized claim") << bmpHeaderOnly(0x7fffffff, 0x7fffffff) << QSize();
    QTest::newRow("no image") << QByteArray("plain text\n") << QSize();
    QTest::newRow("empty file") << QByteArray() << QSize();
}

// The size comes from the header alone, so a claim above the cap is refused before any
// pixel memory is taken.
void tst_Utilities::imageFileSizeReadsTheHeader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QTemporaryDir dir;
    const QString path = dir.filePath("image.bin");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before the helpers open the file by path.
    file.close();
    QCOMPARE(imageFileSize(path), size);
    // Loading has to refuse whatever has no valid size. The accepted rows are not loaded, as most
    // of their pixel data is absent.
    if (!size.isValid())
        QVERIFY(loadImageFile(path).isNull());
}

void tst_Utilities::loadImageFileDecodesWithinTheCap()
{
    QTemporaryDir dir;
    // A misleading suffix: the format comes from the contents.
    const QString path = dir.filePath("band.jpg");
    QImage image(7, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    // The explicit format overrides the .jpg suffix. BMP is lossless, so the colour can be
    // compared exactly below.
    QVERIFY(image.save(path, "BMP"));
    QCOMPARE(imageFileSize(path), QSize(7, 3));
    const QImage loaded = loadImageFile(path);
    QCOMPARE(loaded.size(), QSize(7, 3));
    QCOMPARE(loaded.pixel(6, 2), qRgb(10, 200, 30));
    QVERIFY(loadImageFile(dir.filePath("missing.bmp")).isNull());
    QVERIFY(!imageFileSize(QString()).isValid());
}

void tst_Utilities::screenResolutionIsInjectable()
{
    // Read before anything is installed, to compare with the value after the fixed source is
    // removed.
    const int fromScreen = ScreenResolution::screenDpiX();
    QVERIFY(fromScreen > 0);
    FixedResolution fixed(96);
    ScreenResolution* previous = ScreenResolution::install(&fixed);
    QCOMPARE(previous, static_cast<ScreenResolution*>(nullptr));
    QCOMPARE(ScreenResolution::screenDpiX(), 96);
    // install hands back the source it replaces, and null returns to the real screen.
    QCOMPARE(ScreenResolution::install(nullptr), static_cast<ScreenResolution*>(&fixed));
    QCOMPARE(ScreenResolution::screenDpiX(), fromScreen);
}

// Needs the full application, unlike a guiless test, because the resolution is read from a screen.
QTEST_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
