// Font subsets of real faces, read back the way readers read them: FreeType opens each
// generated font and renders its glyphs, which must cover what the source face's glyphs
// cover; fontTools reads every table with checksums checked and recomputes the header
// values. Width arrays and ToUnicode maps are checked as text on known cases.

#include "QFontSubset.h"

#include "TestData.h"
#include "TestFace.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace {

constexpr int renderPixels = 48;
constexpr double minOverlap = 0.97;

const char urwOpenType[] = "/usr/share/fonts/opentype/urw-base35/";
const char urwType1[] = "/usr/share/fonts/type1/urw-base35/";

// A glyph's 8-bit coverage placed by its bearings: left and top from the origin.
struct Coverage
{
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    QByteArray values;

    int at(int x, int y) const   // x, y relative to the origin, y down
    {
        const int cx = x - left;
        const int cy = y + top;
        if (cx < 0 || cy < 0 || cx >= width || cy >= rows)
            return 0;
        return quint8(values.at(cy * width + cx));
    }
};

Coverage takeSlot(FT_Face face, int scale)
{
    Coverage c;
    const FT_Bitmap& b = face->glyph->bitmap;
    c.left = face->glyph->bitmap_left * scale;
    c.top = face->glyph->bitmap_top * scale;
    c.width = int(b.width) * scale;
    c.rows = int(b.rows) * scale;
    c.values.resize(c.width * c.rows);
    for (int y = 0; y < c.rows; ++y) {
        const unsigned char* row = b.buffer + (y / scale) * b.pitch;
        for (int x = 0; x < c.width; ++x) {
            const int sx = x / scale;
            const int v = b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[sx / 8] >> (7 - sx % 8)) & 1) * 255 : row[sx];
            c.values[y * c.width + x] = char(v);
        }
    }
    return c;
}

// Scalable faces are rendered unhinted at the size; a bitmap face's strike is blown up
// by whole pixels to it.
bool render(FT_Face face, int glyph, Coverage* out)
{
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Pixel_Sizes(face, 0, renderPixels) != 0)
            return false;
        FT_Set_Transform(face, nullptr, nullptr);
        if (FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
            || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            return false;
        *out = takeSlot(face, 1);
        return true;
    }
    if (FT_Select_Size(face, 0) != 0 || FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_DEFAULT) != 0)
        return false;
    *out = takeSlot(face, renderPixels / int(face->available_sizes[0].y_ppem / 64));
    return true;
}

// Shared coverage over combined coverage: 1 for the same picture.
double overlap(const Coverage& a, const Coverage& b)
{
    const int left = qMin(a.left, b.left);
    const int right = qMax(a.left + a.width, b.left + b.width);
    const int top = qMax(a.top, b.top);
    const int bottom = qMin(a.top - a.rows, b.top - b.rows);
    long long shared = 0;
    long long combined = 0;
    for (int y = -top; y < -bottom; ++y) {
        for (int x = left; x < right; ++x) {
            shared += qMin(a.at(x, y), b.at(x, y));
            combined += qMax(a.at(x, y), b.at(x, y));
        }
    }
    return combined ? double(shared) / combined : 1.0;
}

// In font units, or in pixels of a bitmap face's strike.
long advanceInFontUnits(FT_Face face, int glyph)
{
    if (!FT_IS_SCALABLE(face))
        return FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_DEFAULT) == 0 ? face->glyph->metrics.horiAdvance / 64 : -1;
    if (FT_Load_Glyph(face, FT_UInt(glyph), FT_LOAD_NO_SCALE) != 0)
        return -1;
    return face->glyph->metrics.horiAdvance;
}

// fontTools opens the font checking every table's checksum, decompiles every table,
// and recomputes checkSumAdjustment, 'maxp', the 'head' box and 'hhea' values.
const char fontToolsScript[] = R"(
import json, struct, sys
from fontTools.ttLib import TTFont
path = sys.argv[1]
f = TTFont(path, checkChecksums=2)
for tag in f.keys():
    if tag != 'GlyphOrder':
        f[tag]
order = f.getGlyphOrder()
glyf = f['glyf']
for name in order:
    glyf[name].expand(glyf)
data = open(path, 'rb').read()
head_offset = None
for i in range(struct.unpack('>H', data[4:6])[0]):
    tag, _, offset, _ = struct.unpack('>4sIII', data[12 + 16 * i:28 + 16 * i])
    if tag == b'head':
        head_offset = offset
stored = struct.unpack('>I', data[head_offset + 8:head_offset + 12])[0]
zeroed = data[:head_offset + 8] + bytes(4) + data[head_offset + 12:]
zeroed += bytes(-len(zeroed) % 4)
total = sum(struct.unpack('>%dI' % (len(zeroed) // 4), zeroed)) & 0xFFFFFFFF
head, hhea, maxp = f['head'], f['hhea'], f['maxp']
def values():
    return [head.xMin, head.yMin, head.xMax, head.yMax, hhea.advanceWidthMax,
            hhea.minLeftSideBearing, hhea.minRightSideBearing, hhea.xMaxExtent,
            maxp.numGlyphs, maxp.maxPoints, maxp.maxContours]
ours = values()
hhea.recalc(f)
maxp.recalc(f)
names = {str(i): f['name'].getDebugName(i) for i in (1, 2, 4, 6)}
print(json.dumps({'tables': sorted(t for t in f.keys() if t != 'GlyphOrder'),
                  'adjustment': stored == (0xB1B0AFBA - total) & 0xFFFFFFFF,
                  'ours': ours, 'recalculated': values(),
                  'anyEmpty': any(glyf[n].numberOfContours == 0 for n in order),
                  'contours': [glyf[n].numberOfContours for n in order],
                  'unitsPerEm': head.unitsPerEm, 'macStyle': head.macStyle,
                  'ascender': hhea.ascent, 'descender': hhea.descent, 'lineGap': hhea.lineGap,
                  'names': names}))
)";

QJsonObject readWithFontTools(const QString& path, QString* error)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { "-c", QLatin1String(fontToolsScript), path });
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        *error = QString::fromLocal8Bit(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QVector<int> ints(const QJsonValue& array)
{
    QVector<int> out;
    for (const QJsonValue& v : array.toArray())
        out.append(v.toInt());
    return out;
}

QByteArray writeFont(const QTemporaryDir& dir, const QString& name, const QByteArray& font)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(font) != font.size())
        return QByteArray();
    return QFile::encodeName(file.fileName());
}

// 2048 per em, rounded as the subset rounds.
long toSubsetUnits(long value, long em)
{
    return long(std::floor(value * 2048.0 / em + 0.5));
}

}

class tst_QFontSubset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void subsetMatchesSource_data();
    void subsetMatchesSource();
    void failedGlyphIsEmpty();
    void addGlyph();
    void widthArray_data();
    void widthArray();
    void toUnicodeMap_data();
    void toUnicodeMap();
    void toUnicodeBlocks();
    void baseName();

private:
    QTemporaryDir m_dir;
};

void tst_QFontSubset::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), { "-c", "import fontTools" });
    QVERIFY2(python.waitForFinished(20000) && python.exitCode() == 0, "python3-fonttools is missing");
}

void tst_QFontSubset::subsetMatchesSource_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("macStyle");
    QTest::addColumn<bool>("sourceName");   // 'name' copied, else generated
    QTest::addColumn<QString>("family");

    const QString sphinx = QStringLiteral("Sphinx of black quartz, judge my vow.");
    const QStringList withOs2{ "OS/2", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name" };
    QTest::newRow("TrueType: DejaVu Sans") << TestFace::dejaVuSans() << sphinx << 0 << true << "DejaVu Sans";
    QTest::newRow("TrueType: DejaVu Sans Bold, Cyrillic")
        << TestFace::dejaVuSansBold() << QStringLiteral("Съешь же ещё этих булок") << 1 << true << "DejaVu Sans";
    QTest::newRow("CFF: Nimbus Roman") << urwOpenType + QStringLiteral("NimbusRoman-Regular.otf") << sphinx
                                       << 0 << true << "Nimbus Roman";
    QTest::newRow("CFF: Nimbus Roman Bold Italic")
        << urwOpenType + QStringLiteral("NimbusRoman-BoldItalic.otf") << sphinx << 3 << true << "Nimbus Roman";
    QTest::newRow("Type 1: Nimbus Roman") << urwType1 + QStringLiteral("NimbusRoman-Regular.t1") << sphinx
                                          << 0 << false << "Nimbus Roman";
    QTest::newRow("contours starting off-curve") << TestData::path("writer/offcurve-start.ttf")
                                                 << QStringLiteral("ao") << 0 << true << "OffCurveStart";
    QTest::newRow("BDF bitmap face, traced") << TestData::path("writer/tiny-16px.bdf")
                                             << QStringLiteral("Ax-A") << 0 << false << "Tiny Bits";
    QTest::newRow("only the missing glyph") << TestFace::dejaVuSans() << QString() << 0 << true << "DejaVu Sans";
}

void tst_QFontSubset::subsetMatchesSource()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(int, macStyle);
    QFETCH(bool, sourceName);
    QFETCH(QString, family);

    TestFace source(file);
    QVERIFY2(source.face(), qPrintable("cannot open " + file));
    FT_Face face = source.face();
    QFontSubset subset(face, 3, 42);
    QCOMPARE(subset.key().family, family.toLatin1());
    QCOMPARE(subset.key().style, 3);
    QCOMPARE(subset.type0Object(), 42);
    for (QChar c : text)
        subset.addGlyph(source.glyphFor(c.unicode()), c.unicode());
    const int count = subset.glyphCount();
    QCOMPARE(count, int(QSet<QChar>(text.begin(), text.end()).size()) + 1);

    QString error;
    const QByteArray font = subset.toTruetype(&error);
    QVERIFY2(!font.isEmpty(), qPrintable(error));
    QCOMPARE(subset.emSquareFixed(), 2048 * 64);
    QCOMPARE(subset.widths().size(), count);
    const QByteArray path = writeFont(m_dir, QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".ttf", font);
    QVERIFY(!path.isEmpty());

    // FreeType: the same pictures, the same advances.
    TestFace generated(QString::fromLocal8Bit(path));
    QVERIFY2(generated.face(), "FreeType cannot open the subset");
    QCOMPARE(int(generated.face()->num_glyphs), count);
    QCOMPARE(int(generated.face()->units_per_EM), 2048);
    const bool scalable = FT_IS_SCALABLE(face);
    const long sourceEm = scalable ? face->units_per_EM : face->available_sizes[0].y_ppem / 64;
    for (int i = 0; i < count; ++i) {
        const int sourceGlyph = subset.glyphIndices().at(i);
        Coverage expected;
        Coverage actual;
        QVERIFY(render(face, sourceGlyph, &expected));
        QVERIFY(render(generated.face(), i, &actual));
        const double shared = overlap(expected, actual);
        QVERIFY2(shared >= minOverlap, qPrintable(QStringLiteral("glyph %1 (source %2): overlap %3")
                                                      .arg(i).arg(sourceGlyph).arg(shared)));
        const long sourceAdvance = advanceInFontUnits(face, sourceGlyph);
        QCOMPARE(advanceInFontUnits(generated.face(), i), toSubsetUnits(sourceAdvance, sourceEm));
        QCOMPARE(long(subset.widths().at(i)), toSubsetUnits(sourceAdvance, sourceEm));
    }

    // fontTools: every table sound, the header values what the glyphs give.
    const QJsonObject read = readWithFontTools(QString::fromLocal8Bit(path), &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    QStringList tables;
    for (const QJsonValue& t : read.value("tables").toArray())
        tables << t.toString();
    const bool hasOs2 = FT_IS_SFNT(face) && FT_Get_Sfnt_Table(face, FT_SFNT_OS2);
    QStringList expectedTables{ "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name" };
    if (hasOs2)
        expectedTables.prepend("OS/2");
    QCOMPARE(tables, expectedTables);
    QVERIFY(read.value("adjustment").toBool());
    QCOMPARE(read.value("unitsPerEm").toInt(), 2048);
    QCOMPARE(read.value("macStyle").toInt(), macStyle);

    QVector<int> ours = ints(read.value("ours"));
    QVector<int> recalculated = ints(read.value("recalculated"));
    if (read.value("anyEmpty").toBool()) {
        // The head box takes in the zero box of glyphs without contours as well.
        for (int k : { 0, 1 })
            recalculated[k] = qMin(recalculated.at(k), 0);
        for (int k : { 2, 3 })
            recalculated[k] = qMax(recalculated.at(k), 0);
    }
    QCOMPARE(ours, recalculated);

    const long ascender = scalable ? face->ascender : face->size->metrics.ascender / 64;
    const long descender = scalable ? face->descender : face->size->metrics.descender / 64;
    QCOMPARE(long(read.value("ascender").toInt()), toSubsetUnits(ascender, sourceEm));
    QCOMPARE(long(read.value("descender").toInt()), -toSubsetUnits(-descender, sourceEm));

    const QJsonObject names = read.value("names").toObject();
    QCOMPARE(names.value("1").toString(), family);
    if (!sourceName) {
        QCOMPARE(names.value("2").toString(), QStringLiteral("Regular"));
        QCOMPARE(names.value("4").toString(), family);
        QCOMPARE(names.value("6").toString(), QString::fromLatin1(subset.baseName()));
    }
}

// A glyph FreeType refuses becomes an empty glyph, not a copy of the glyph before it.
void tst_QFontSubset::failedGlyphIsEmpty()
{
    TestFace source(TestData::path("writer/broken-glyph.ttf"));
    QVERIFY(source.face());
    QFontSubset subset(source.face(), 0, 1);
    subset.addGlyph(source.glyphFor('a'), 'a');
    subset.addGlyph(source.glyphFor('o'), 'o');
    const QByteArray path = writeFont(m_dir, QStringLiteral("broken.ttf"), subset.toTruetype());
    QVERIFY(!path.isEmpty());
    QString error;
    const QJsonObject read = readWithFontTools(QString::fromLocal8Bit(path), &error);
    QVERIFY2(!read.isEmpty(), qPrintable(error));
    QCOMPARE(ints(read.value("contours")), (QVector<int>{ 1, 1, 0 }));
    QCOMPARE(subset.widths().at(2), 0);
}

void tst_QFontSubset::addGlyph()
{
    TestFace source(TestFace::dejaVuSans());
    QVERIFY(source.face());
    QFontSubset subset(source.face(), 0, 1);
    QCOMPARE(subset.glyphIndices(), QVector<int>{ 0 });
    QCOMPARE(subset.unicodeValues(), QVector<int>{ 0 });
    const int a = source.glyphFor('A');
    QCOMPARE(subset.addGlyph(a, 'A'), 1);
    QCOMPARE(subset.addGlyph(a, 0x391), 1);   // the same glyph keeps its first value
    QCOMPARE(subset.addGlyph(source.glyphFor('B'), 'B'), 2);
    QCOMPARE(subset.addGlyph(-7, 'x'), 0);
    QCOMPARE(subset.addGlyph(int(source.face()->num_glyphs), 'y'), 0);
    QCOMPARE(subset.glyphIndices(), (QVector<int>{ 0, a, source.glyphFor('B') }));
    QCOMPARE(subset.unicodeValues(), (QVector<int>{ 0, 'A', 'B' }));
}

void tst_QFontSubset::widthArray_data()
{
    QTest::addColumn<QVector<int>>("widths");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("list, then a range of twelve")
        << QVector<int>{ 500, 250, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278, 278 }
        << QByteArray("/W [0 [500 250 ]\n2 13 278 \n]\n");
    QTest::newRow("all equal") << QVector<int>{ 600, 600, 600, 600 } << QByteArray("/DW 600 ");
    QTest::newRow("all zero is no default") << QVector<int>{ 0, 0, 0 } << QByteArray("/W [0 [0 0 0 ]\n]\n");
    QTest::newRow("ten equal from glyph 1: a range")
        << QVector<int>{ 1000, 488, 488, 488, 488, 488, 488, 488, 488, 488, 488 }
        << QByteArray("/W [0 [1000 ]\n1 10 488 \n]\n");
    QTest::newRow("nine equal: a list")
        << QVector<int>{ 1000, 488, 488, 488, 488, 488, 488, 488, 488, 488 }
        << QByteArray("/W [0 [1000 488 488 488 488 488 488 488 488 488 ]\n]\n");
    QTest::newRow("a short run stays in the list")
        << QVector<int>{ 500, 300, 300, 300, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250 }
        << QByteArray("/W [0 [500 300 300 300 ]\n4 14 250 \n]\n");
    QTest::newRow("a range ends where the widths change")
        << QVector<int>{ 100, 250, 250, 250, 250, 250, 250, 250, 250, 250, 250, 300, 400 }
        << QByteArray("/W [0 [100 ]\n1 10 250 \n11 [300 400 ]\n]\n");
}

void tst_QFontSubset::widthArray()
{
    QFETCH(QVector<int>, widths);
    QFETCH(QByteArray, text);
    QCOMPARE(QFontSubset::widthArrayOf(widths), text);
}

void tst_QFontSubset::toUnicodeMap_data()
{
    QTest::addColumn<QVector<int>>("unicode");
    QTest::addColumn<QByteArray>("ranges");   // the bfrange block

    QVector<int> acrossBlock(271, 0);
    for (int cid = 250; cid <= 270; ++cid)
        acrossBlock[cid] = 0x41 + cid - 250;
    QTest::newRow("a run over CIDs 250 to 270 is cut at 256")
        << acrossBlock
        << QByteArray("3 beginbfrange\n<0000> <0000> <0000>\n"
                      "<00FA> <00FF> [<0041> <0042> <0043> <0044> <0045> <0046> ]\n"
                      "<0100> <010E> <0047>\nendbfrange\n");
    QVector<int> acrossHighByte{ 0 };
    for (int i = 0; i < 20; ++i)
        acrossHighByte.append(0xF8 + i);
    QTest::newRow("twenty values from U+00F8 are cut at U+0100")
        << acrossHighByte
        << QByteArray("3 beginbfrange\n<0000> <0000> <0000>\n<0001> <0008> <00F8>\n"
                      "<0009> <0014> <0100>\nendbfrange\n");
    QTest::newRow("one glyph") << QVector<int>{ 0, 0x263A }
        << QByteArray("2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0001> <263A>\nendbfrange\n");
    QTest::newRow("glyphs without a value are skipped") << QVector<int>{ 0, 0x41, 0, 0x43 }
        << QByteArray("3 beginbfrange\n<0000> <0000> <0000>\n<0001> <0001> <0041>\n"
                      "<0003> <0003> <0043>\nendbfrange\n");
    QTest::newRow("a list, then ten consecutive values")
        << QVector<int>{ 0, 0x61, 0x7A, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39 }
        << QByteArray("3 beginbfrange\n<0000> <0000> <0000>\n<0001> <0002> [<0061> <007A> ]\n"
                      "<0003> <000C> <0030>\nendbfrange\n");
    QTest::newRow("only the missing glyph") << QVector<int>{ 0 }
        << QByteArray("1 beginbfrange\n<0000> <0000> <0000>\nendbfrange\n");
}

void tst_QFontSubset::toUnicodeMap()
{
    QFETCH(QVector<int>, unicode);
    QFETCH(QByteArray, ranges);
    const QByteArray head =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    const QByteArray tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    QCOMPARE(QFontSubset::toUnicodeMapOf(unicode), head + ranges + tail);
}

// 250 entries in all (the CID 0 entry included) are blocks of 100, 100 and 50.
void tst_QFontSubset::toUnicodeBlocks()
{
    QVector<int> unicode{ 0 };
    for (int i = 1; i <= 249; ++i)
        unicode << 0x4E00 + 3 * i << 0;   // each value alone between unmapped glyphs
    const QByteArray map = QFontSubset::toUnicodeMapOf(unicode);
    QVector<int> counts;
    int entries = 0;
    for (const QByteArray& line : map.split('\n')) {
        if (line.endsWith("beginbfrange"))
            counts << line.left(line.indexOf(' ')).toInt();
        else if (line.startsWith('<') && line.count('<') == 3)
            ++entries;
        else if (line == "endbfrange")
            QCOMPARE(entries, counts.last());
        if (line == "endbfrange")
            entries = 0;
    }
    QCOMPARE(counts, (QVector<int>{ 100, 100, 50 }));
}

void tst_QFontSubset::baseName()
{
    TestFace dejaVu(TestFace::dejaVuSans());
    TestFace bitmap(TestData::path("writer/tiny-16px.bdf"));
    QVERIFY(dejaVu.face() && bitmap.face());
    QCOMPARE(QFontSubset(dejaVu.face(), 0, 1).baseName(), QByteArray("DejaVuSans"));
    QVERIFY(!FT_Get_Postscript_Name(bitmap.face()));
    QCOMPARE(QFontSubset(bitmap.face(), 0, 1).baseName(), QByteArray("TinyBits"));
}

QTEST_APPLESS_MAIN(tst_QFontSubset)
#include "tst_QFontSubset.moc"
