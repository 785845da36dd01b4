/*
 * Checks how Document turns fonts, text runs, typed text, paths, images and form fields into
 * Shapes on its pages. Each test builds its own Document, adds the pages it needs, loads a font
 * before any text that names it by index, calls a factory, and reads the result back through
 * page() or currentShape(). Expected glyph ids come from a separate TestFace opened on the same
 * font file, and refused calls are checked through the messages a PdfErrorRecorder holds. The
 * tests share no state, but they do read real fonts from the system's directories.
 */
#include "DocPage.h"
#include "Document.h"
#include "ModelLimits.h"
#include "PdfErrorRecorder.h"
#include "PdfTextRun.h"
#include "TestFace.h"

#include <QtTest>

#include <climits>

using RunBox = std::array<float, 4>;
// The macro takes a single argument, so the comma in std::array<float, 4> needs the RunBox alias.
// Without these declarations the types could not be used as test data columns.
Q_DECLARE_METATYPE(RunBox)
Q_DECLARE_METATYPE(QPainterPath)

namespace {

// Fixed system directories. A font that is not installed there makes its rows fail, since nothing
// here skips them.
const QString kUrwType1 = QStringLiteral("/usr/share/fonts/type1/urw-base35/");
const QString kUrwOpenType = QStringLiteral("/usr/share/fonts/opentype/urw-base35/");

// Gives an empty array when the file cannot be opened, so a missing font shows up later, where the
// caller checks the index it got.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Registers a font from memory under the fixed name "TestFont" and style "F1" and returns its
// table index. registerFonts relies on those two strings.
int loadData(Document& doc, const QString& path)
{
    // This buffer ends with the function while the font stays in the document, so the entry must
    // not go on pointing into it.
    const QByteArray bytes = fileBytes(path);
    return doc.loadFontData(bytes.constData(), bytes.size(), "TestFont", "F1");
}

// Text, glyph ids and positions are parallel lists: entry i of each describes the same character.
// Code that walks one of them and indexes the others depends on the lengths being equal.
bool equalLengths(const Shape& s)
{
    return s.text().size() == s.glyphIds().size()
        && s.glyphIds().size() == s.glyphPositions().size();
}

// Builds one glyph of a run. A positive glyphIndex is a glyph id of the face; a negative one is a
// negated character code, so -97 means code 97 ('a'). The coordinates are in page space, not
// relative to the run's box.
PdfTextGlyph glyph(quint16 unicode, int glyphIndex, float x, float y)
{
    PdfTextGlyph g;
    g.unicode = unicode;
    g.glyphIndex = glyphIndex;
    g.x = x;
    g.y = y;
    return g;
}

} // namespace

// Qt Test calls a slot named X_data before X and then runs X once for each row it added. A
// column's type and name must match the QFETCH in X, or the test aborts.
class tst_DocumentFactories : public QObject
{
    Q_OBJECT

private slots:
    void registerFonts_data();
    void registerFonts();
    void unusableFontData();
    void fontLookups();
    void addTextRunGlyphIds_data();
    void addTextRunGlyphIds();
    void addTextRunGeometry();
    void addTextRunBoxAtIntLimits_data();
    void addTextRunBoxAtIntLimits();
    void addTextRunRefusesInvalidIndices_data();
    void addTextRunRefusesInvalidIndices();
    void addGlyphTextLaysOutLine();
    void addGlyphTextKeepsOnlyLaidOutText();
    void addGlyphTextEmpty();
    void addTextSplitsLines_data();
    void addTextSplitsLines();
    void addTextPixelSizeFromResolution_data();
    void addTextPixelSizeFromResolution();
    void addPathRectangle_data();
    void addPathRectangle();
    void addImageAndImageFile();
    void addFormShapeRenamed();
    void factoriesBoundFarBoxes_data();
    void factoriesBoundFarBoxes();
    void factoriesWithoutPages();
    void setCurrentShapeFontRederivesGlyphs();
    void setCurrentShapeFontRefusesInvalidIndex();
};

// The kind is 2 for the TrueType face and 1 for the faces with PostScript outlines, whether these
// come as plain Type 1 or as CFF inside an .otf file.
void tst_DocumentFactories::registerFonts_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("kind");

    QTest::newRow("DejaVu TrueType") << TestFace::dejaVuSans() << 2;
    QTest::newRow("URW Type 1 (.t1)") << kUrwType1 + "NimbusSans-Regular.t1" << 1;
    QTest::newRow("URW CFF (.otf)") << kUrwOpenType + "NimbusSans-Regular.otf" << 1;
    QTest::newRow("URW symbol font StandardSymbolsPS.t1") << kUrwType1 + "StandardSymbolsPS.t1" << 1;
}

void tst_DocumentFactories::registerFonts()
{
    QFETCH(QString, file);
    QFETCH(int, kind);
    Document doc(nullptr, 100, 100);
    // The return value is the index in the font table. The three loads below append in order and
    // so give 0, 1 and 2.
    QCOMPARE(loadData(doc, file), 0);
    QCOMPARE(doc.loadFontFile("Family", "Family", qPrintable(file)), 1);
    // The table does not look for duplicates.
    QCOMPARE(loadData(doc, file), 2);
    const QList<FontEntry> fonts = doc.fonts();
    QCOMPARE(fonts.size(), 3);
    QCOMPARE(fonts.at(0).kind, kind);
    QCOMPARE(fonts.at(0).name, QStringLiteral("TestFont"));
    QCOMPARE(fonts.at(0).style, QStringLiteral("F1"));
    // A font loaded from memory has no path, so its filePath repeats the name it was given. One
    // loaded from a file keeps the real path and has dataSize 0, as entry 1 shows.
    QCOMPARE(fonts.at(0).filePath, QStringLiteral("TestFont"));
    QCOMPARE(fonts.at(0).dataSize, int(QFileInfo(file).size()));
    // Entries 0 and 2 come from the same bytes, yet each has a face of its own.
    QVERIFY(fonts.at(0).face != fonts.at(2).face);
    QCOMPARE(fonts.at(1).filePath, file);
    QCOMPARE(fonts.at(1).dataSize, 0);
}

// A font that cannot be used gives -1 and leaves no entry behind, so the indices of fonts loaded
// later do not shift.
void tst_DocumentFactories::unusableFontData()
{
    Document doc(nullptr, 100, 100);
    // Enough bytes to get past a check for empty data, but in no font format.
    const QByteArray garbage(4096, 'x');
    QCOMPARE(doc.loadFontData(garbage.constData(), garbage.size(), "Bad", "F9"), -1);
    QCOMPARE(doc.loadFontData(nullptr, 0, "Bad", "F9"), -1);
    QCOMPARE(doc.loadFontFile("Missing", "Missing", "/nonexistent/font.ttf"), -1);
    QVERIFY(doc.fonts().isEmpty());
}

// findFont needs both the name and the path to match, while findFontByName goes by the name alone.
// Both give -1 when nothing fits.
void tst_DocumentFactories::fontLookups()
{
    Document doc(nullptr, 100, 100);
    const QByteArray path = TestFace::dejaVuSans().toUtf8();
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", path.constData());
    QCOMPARE(doc.findFont("DejaVu Sans", TestFace::dejaVuSans()), 0);
    QCOMPARE(doc.findFont("DejaVu Sans", "/other"), -1);
    QCOMPARE(doc.findFontByName("DejaVu Sans"), 0);
    QCOMPARE(doc.findFontByName("Nothing"), -1);
    QCOMPARE(doc.fontName(0), QStringLiteral("DejaVu Sans"));
    // In a table of one entry, -1 and 1 are the nearest indices outside the range on either side.
    // Both give an empty string.
    QCOMPARE(doc.fontName(-1), QString());
    QCOMPARE(doc.fontName(1), QString());
}

void tst_DocumentFactories::addTextRunGlyphIds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<quint16>("unicode");
    QTest::addColumn<int>("glyphIndex");
    QTest::addColumn<bool>("mapped"); // false: the id is the glyph index itself

    // A positive index is the glyph id already and goes into the shape as it is, without a lookup
    // by Unicode value.
    QTest::newRow("DejaVu glyph index kept") << TestFace::dejaVuSans() << quint16('A') << 36 << false;
    // The code and the Unicode value differ on purpose: code 97 alone would find the Latin 'a', so
    // the test passes only if the id is looked up by U+03B1.
    QTest::newRow("DejaVu code through Unicode map")
        << TestFace::dejaVuSans() << quint16(0x3B1) << -97 << true;
    // Here the code and the Unicode value agree: 66 is 'B'. The row shows that the lookup also
    // works in a face that is not TrueType.
    QTest::newRow("Type 1 code through Unicode map")
        << kUrwType1 + "NimbusSans-Regular.t1" << quint16('B') << -66 << true;
    QTest::newRow("CFF code through Unicode map")
        << kUrwOpenType + "NimbusSans-Regular.otf" << quint16('C') << -67 << true;
    // Symbol encoding: code 0x61 ('a') is alpha; the face maps it by its Unicode value.
    QTest::newRow("symbol font StandardSymbolsPS.t1")
        << kUrwType1 + "StandardSymbolsPS.t1" << quint16(0x3B1) << -0x61 << true;
}

// Each row puts two glyphs in a run: the one under test, and one with a positive index but no
// Unicode value. The expected id is either looked up in the reference face or is the given index
// itself.
void tst_DocumentFactories::addTextRunGlyphIds()
{
    QFETCH(QString, file);
    QFETCH(quint16, unicode);
    QFETCH(int, glyphIndex);
    QFETCH(bool, mapped);
    TestFace reference(file);
    const int expected = mapped ? reference.glyphFor(unicode) : glyphIndex;
    // Glyph 0 stands for a missing character. If the reference face lacked this one, both sides
    // could be 0 and the comparison would prove nothing.
    QVERIFY(expected > 0);

    Document doc(nullptr, 300, 300);
    doc.addPage(true, 300, 300);
    PdfTextRun run;
    run.fontIndex = loadData(doc, file);
    QCOMPARE(run.fontIndex, 0);
    run.append(glyph(unicode, glyphIndex, 10, 20));
    // A glyph without a Unicode value still takes a character.
    run.append(glyph(0, 3, 20, 20));
    doc.addTextRun(run, 0);
    // value(0) gives a default Shape when the list is empty, so a refused run fails in the
    // comparisons below and not in an out-of-range access.
    const Shape s = doc.page(0)->shapes().value(0);
    QCOMPARE(s.glyphIds().value(0), expected);
    QCOMPARE(s.glyphIds().value(1), 3);
    // The second glyph becomes U+FFFD. Leaving it out of the text would make the text shorter than
    // the glyph ids.
    QCOMPARE(s.text(), QString(QChar(unicode)) + QChar(QChar::ReplacementCharacter));
    QVERIFY(equalLengths(s));
}

// Follows one run through every conversion: box to rectangle, page coordinates to positions
// relative to it, font size, colour, matrix and face.
void tst_DocumentFactories::addTextRunGeometry()
{
    Document doc(nullptr, 300, 300);
    doc.addPage(true, 300, 300);
    doc.addPage(false, 300, 300);
    // Makes page 0 current while the run is sent to page 1, which shows that the page argument
    // decides and not the current page.
    doc.firstPage();
    PdfTextRun run;
    run.fontIndex = loadData(doc, TestFace::dejaVuSans());
    run.fontSize = 11.7f;
    // The corner and the size are rounded separately: 10.4, 20.5 becomes 10, 21, and 50.2 x 14.7
    // becomes 50 x 15. Rounding the right edge by itself (60.6 to 61) would give a width of 51.
    run.boundingBox = { { 10.4f, 20.5f, 60.6f, 35.2f } };
    run.matrix = { { 2, 0, 0, 2, 5, 6 } };
    run.red = 10;
    run.green = 20;
    run.blue = 30;
    // With the rectangle's corner at 10, 21 the two glyphs end up at positions 2.5, 10 and 12.5,
    // 10.
    run.append(glyph('H', -72, 12.5f, 31));
    run.append(glyph('i', -105, 22.5f, 31));
    doc.addTextRun(run, 1);
    QVERIFY(doc.page(0)->shapes().isEmpty());
    const Shape s = doc.page(1)->shapes().at(0);
    QCOMPARE(s.type(), int(Shape::Text));
    // The name is not the page index: the first shape on page 0 in addFormShapeRenamed is also
    // called "1".
    QCOMPARE(s.name(), QStringLiteral("1"));
    QCOMPARE(s.rect(), QRect(10, 21, 50, 15));
    QCOMPARE(s.baseRect(), s.rect());
    // The fraction is dropped, not rounded: 11.7 gives 11.
    QCOMPARE(s.fontSize(), 11.0);
    QCOMPARE(s.color(), QColor(10, 20, 30, 255));
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    QCOMPARE(s.matrix(), (Shape::Matrix { { 2, 0, 0, 2, 5, 6 } }));
    // Positions count from the rectangle's corner: corner + position is the run's origin.
    QCOMPARE(s.glyphPositions(),
             (QVector<QPointF> { QPointF(12.5f - 10, 31 - 21), QPointF(22.5f - 10, 31 - 21) }));
    // The shape refers to the very face held by the font table, not to one opened for it.
    QCOMPARE(s.face(), doc.fonts().at(0).face);
    QCOMPARE(s.text(), QStringLiteral("Hi"));
}

// A box is given as left, top, right and bottom in float. The expected corners are inclusive, as
// QRect counts them, so a width of 10 from 0 ends at 9 and a height of 12 ends at 11.
void tst_DocumentFactories::addTextRunBoxAtIntLimits_data()
{
    QTest::addColumn<RunBox>("box");
    QTest::addColumn<QRect>("rect");

    const int bound = int(ModelLimits::kMaxCoordinate);
    // 2.1e9 is exact in float; the far edges lie beyond the int range.
    QTest::newRow("right past the int range")
        << RunBox { { 2.1e9f, 0, 4.2e9f, 12 } } << QRect(QPoint(bound, 0), QPoint(bound, 11));
    // Both vertical edges lie below the bound and meet at -bound, while the horizontal ones stay 0
    // and 9. Each axis is limited without touching the other.
    QTest::newRow("bottom below the int range")
        << RunBox { { 0, -2.1e9f, 10, -4.2e9f } } << QRect(QPoint(0, -bound), QPoint(9, -bound));
    // Only the right edge is moved. The left one, at 16000000, is still inside the bound and keeps
    // its value.
    QTest::newRow("right edge across the bound")
        << RunBox { { 16e6f, 0, 17e6f, 12 } } << QRect(QPoint(16000000, 0), QPoint(bound, 11));
}

// A box from a file keeps its edges inside the coordinate bound instead of wrapping round.
void tst_DocumentFactories::addTextRunBoxAtIntLimits()
{
    QFETCH(RunBox, box);
    QFETCH(QRect, rect);
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    PdfTextRun run;
    run.fontIndex = loadData(doc, TestFace::dejaVuSans());
    run.fontSize = 12;
    run.boundingBox = box;
    // The glyph sits at the box's own corner, so it lies as far out as the box does.
    run.append(glyph('A', -65, box[0], box[1]));
    doc.addTextRun(run, 0);
    const Shape s = doc.page(0)->shapes().value(0);
    QCOMPARE(s.rect(), rect);
    QCOMPARE(s.baseRect(), rect);
}

// The table holds one font and the document two pages. So -1 and 1 are the nearest bad font
// indices, and 2 is the first page index past the end.
void tst_DocumentFactories::addTextRunRefusesInvalidIndices_data()
{
    QTest::addColumn<int>("fontIndex");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("message");

    QTest::newRow("font -1") << -1 << 0 << "Document::addTextRun: font index -1 out of range.";
    QTest::newRow("font past the table") << 1 << 0 << "Document::addTextRun: font index 1 out of range.";
    QTest::newRow("page past the pages") << 0 << 2 << "Document::addTextRun: page 2 out of range.";
}

void tst_DocumentFactories::addTextRunRefusesInvalidIndices()
{
    QFETCH(int, fontIndex);
    QFETCH(int, page);
    QFETCH(QString, message);
    // Created before the document so that it is in place before anything can be reported.
    PdfErrorRecorder recorder;
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    doc.addPage(false, 100, 100);
    loadData(doc, TestFace::dejaVuSans());
    PdfTextRun run;
    run.fontIndex = fontIndex;
    run.append(glyph('a', -97, 1, 1));
    doc.addTextRun(run, page);
    QVERIFY(doc.page(0)->shapes().isEmpty());
    QVERIFY(doc.page(1)->shapes().isEmpty());
    // The whole list is compared, so a second message, or one from the set-up above, would fail
    // the test as well.
    QCOMPARE(recorder.messages(), QStringList { message });
}

// Lays out "AV" twice: first with positions worked out from the font, then with positions supplied
// by the caller. The return value of the first call is the bottom row of the finished rectangle.
void tst_DocumentFactories::addGlyphTextLaysOutLine()
{
    Document doc(nullptr, 300, 200);
    doc.addPage(true, 300, 200);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    TestFace reference(TestFace::dejaVuSans());
    // The 0 is the font index and the 20 the size in pixels. Empty braces mean that no positions
    // are given, so the line is laid out from the face's metrics.
    const int bottom = doc.addGlyphText(QRect(QPoint(10, 20), QPoint(290, 60)), "AV", Qt::black, 0,
                                        20, {});
    const Shape s = doc.currentShape();
    QCOMPARE(s.glyphIds(), (QVector<int> { reference.glyphFor('A'), reference.glyphFor('V') }));
    QVERIFY(equalLengths(s));
    QVERIFY(s.isSelected());
    QCOMPARE(s.fontSize(), 20.0);
    // The last entry is the page height, 200.
    QCOMPARE(s.matrix(), (Shape::Matrix { { 1, 0, 0, 1, 0, 200 } }));
    QCOMPARE(s.glyphPositions().at(0).x(), 0.0);
    // A loose lower limit, since the exact advance depends on the face's metrics.
    QVERIFY(s.glyphPositions().at(1).x() > 8);
    // The baseline is the face's ascent at 20 pixels; the box ends at the lowest row.
    const qreal baseline = s.glyphPositions().at(0).y();
    QVERIFY(baseline >= 14 && baseline <= 20);
    QCOMPARE(s.rect().bottom(), bottom);
    // The given rectangle reached down to 60 and right to 290. The shape is fitted to its text
    // instead: the bottom lies between 31 and 45, and the right edge before 60.
    QVERIFY(bottom > 20 + 10 && bottom <= 20 + 25);
    QVERIFY(s.rect().right() < 60);

    // Positions given for the glyphs (a print job) place them and leave the text unselected.
    doc.addGlyphText(QRect(QPoint(10, 80), QPoint(290, 120)), "AV", Qt::black, 0, 20,
                     { QPointF(15, 0), QPointF(40, 0) });
    const Shape placed = doc.currentShape();
    QVERIFY(!placed.isSelected());
    // Given positions are on the page and stored ones count from the rectangle's left edge at 10:
    // 15 - 10 = 5 and 40 - 10 = 30.
    QCOMPARE(placed.glyphPositions().at(0).x(), 5.0);
    QCOMPARE(placed.glyphPositions().at(1).x(), 30.0);
}

void tst_DocumentFactories::addGlyphTextKeepsOnlyLaidOutText()
{
    Document doc(nullptr, 300, 200);
    doc.addPage(true, 300, 200);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    // Far too large to render: no glyph is laid out, so no text is kept either.
    doc.addGlyphText(QRect(0, 0, 100, 100), "big", Qt::black, 0, 100000, {});
    const Shape s = doc.currentShape();
    // Keeping "big" here would leave three characters beside no glyph ids and no positions.
    QCOMPARE(s.text(), QString());
    QVERIFY(equalLengths(s));
}

// An empty string still adds a shape, one without glyphs. The 0 returned therefore does not tell
// whether anything was added: factoriesWithoutPages gets the same 0 with no shape at all.
void tst_DocumentFactories::addGlyphTextEmpty()
{
    Document doc(nullptr, 300, 200);
    doc.addPage(true, 300, 200);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    QCOMPARE(doc.addGlyphText(QRect(10, 10, 100, 30), QString(), Qt::black, 0, 12, {}), 0);
    QCOMPARE(doc.currentPage()->shapes().size(), 1);
    QVERIFY(doc.currentShape().glyphIds().isEmpty());
}

// Every line that has text becomes a shape of its own. Empty lines, whether in the middle or after
// a final line feed, give none, so an empty text adds nothing.
void tst_DocumentFactories::addTextSplitsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("two lines") << "ab\ncd" << QStringList { "ab", "cd" };
    QTest::newRow("empty line between") << "ab\n\ncd" << QStringList { "ab", "cd" };
    QTest::newRow("trailing line feed") << "ab\n" << QStringList { "ab" };
    // Only the line feed separates lines. The carriage return stays in the first shape's text as a
    // character with its own glyph id and position.
    QTest::newRow("carriage return stays") << "ab\r\ncd" << QStringList { "ab\r", "cd" };
    QTest::newRow("empty text") << "" << QStringList {};
}

void tst_DocumentFactories::addTextSplitsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Document doc(nullptr, 300, 300);
    doc.addPage(true, 300, 300);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    doc.addText(QRect(QPoint(10, 10), QPoint(200, 29)), text, Qt::black, 0, 12);
    // A copy of the list, so it stays as it was whatever happens to the page later.
    const QList<Shape> shapes = doc.currentPage()->shapes();
    QStringList texts;
    for (const Shape& s : shapes) {
        texts << s.text();
        QVERIFY(equalLengths(s));
        QVERIFY(s.isSelected());
    }
    QCOMPARE(texts, lines);
    // Three of the rows get here, among them the one with an empty line between. Its second shape
    // has the same offset as in the plain two-line row, so the empty line takes up no height.
    if (shapes.size() == 2) {
        // The second line starts a quarter pixel size (3) below the first one's glyphs.
        QCOMPARE(shapes.at(0).rect().top(), 10);
        QCOMPARE(shapes.at(1).rect().top(), shapes.at(0).rect().bottom() + 3);
    }
}

// Pixels are points times resolution divided by 72, rounded to a whole number: 12 * 96 / 72 = 16,
// and 10 * 96 / 72 = 13.33, which gives 13.
void tst_DocumentFactories::addTextPixelSizeFromResolution_data()
{
    QTest::addColumn<int>("resolution");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("pixels");

    QTest::newRow("72 dpi document") << 72 << 12 << 12.0;
    QTest::newRow("96 dpi document") << 96 << 12 << 16.0;
    QTest::newRow("96 dpi, rounded") << 96 << 10 << 13.0;
}

void tst_DocumentFactories::addTextPixelSizeFromResolution()
{
    QFETCH(int, resolution);
    QFETCH(int, points);
    QFETCH(double, pixels);
    Document doc(nullptr, 300, 300);
    doc.setResolution(resolution);
    doc.addPage(true, 300, 300);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    doc.addText(QRect(10, 10, 200, 20), "x", Qt::black, 0, points);
    // The shape holds the size in pixels, although addText takes it in points.
    QCOMPARE(doc.currentShape().fontSize(), pixels);
}

// The rectangle is the path's extent grown by 6 on every side.
void tst_DocumentFactories::addPathRectangle_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<QRect>("rect");

    QPainterPath cubic;
    cubic.moveTo(10, 20);
    cubic.cubicTo(30, 20, 10, 60, 30, 60);
    // 10 - 6 = 4 and 20 - 6 = 14 at the top left, 30 + 6 = 36 and 60 + 6 = 66 at the bottom right.
    QTest::newRow("control points 10-30 x 20-60") << cubic << QRect(QPoint(4, 14), QPoint(36, 66));
    // A file's coordinates past the int range: the box stops at the coordinate bound.
    const int bound = int(ModelLimits::kMaxCoordinate);
    QPainterPath far;
    far.moveTo(2.147e9, 0);
    far.lineTo(2.2e9, 10);
    // Both x values lie past the bound and fall onto it. The y range 0 to 10 is in reach and just
    // gets the margin: -6 to 16.
    QTest::newRow("right past the int range") << far << QRect(QPoint(bound, -6), QPoint(bound, 16));
    QPainterPath across;
    across.moveTo(16e6, 0);
    across.lineTo(17e6, 10);
    // The left edge is 16000000 - 6 = 15999994, still inside the bound, so only the right edge is
    // cut.
    QTest::newRow("right edge across the bound")
        << across << QRect(QPoint(15999994, -6), QPoint(bound, 16));
}

void tst_DocumentFactories::addPathRectangle()
{
    QFETCH(QPainterPath, path);
    QFETCH(QRect, rect);
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    // No page is named here (-1), and the shape lands on the document's single page.
    doc.addPath(path, QBrush(Qt::green), QPen(Qt::red, 1), -1);
    const Shape s = doc.page(0)->shapes().value(0);
    QCOMPARE(s.type(), int(Shape::Path));
    QCOMPARE(s.rect(), rect);
    // Only the rectangle is limited. The path itself keeps its coordinates, even those past the
    // int range.
    QCOMPARE(s.basePath(), path);
    QCOMPARE(s.pen(), QPen(Qt::red, 1));
}

// Compares the two ways to add an image under zoom: addImage takes a rectangle in page units for a
// given page, while addImageFile takes a corner in displayed units for the current page.
void tst_DocumentFactories::addImageAndImageFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath("pixels.bin"); // the format comes from the contents
    QImage pixels(6, 4, QImage::Format_RGB32);
    pixels.fill(Qt::magenta);
    QVERIFY(pixels.save(file, "png"));

    Document doc(nullptr, 200, 200);
    doc.addPage(true, 200, 200);
    doc.addPage(false, 200, 200);
    doc.firstPage();
    // Brings the scale to 2, as the numbers further down show. At scale 1 the displayed and the
    // page rectangle would be equal and could be mixed up unnoticed.
    doc.zoomBy(1.0);
    // Set up after the pages and the zoom, so that it counts only the signals of the two
    // additions.
    QSignalSpy reload(&doc, &Document::needReloadDoc);

    doc.addImage(QRect(5, 5, 20, 10), pixels, 1);
    const Shape imported = doc.page(1)->shapes().at(0);
    QCOMPARE(imported.rect(), QRect(5, 5, 20, 10)); // page units, no zoom applied
    QCOMPARE(imported.image(), pixels);

    // The image tool's rectangle: top-left displayed, size in page units.
    doc.addImageFile(QRect(40, 60, 30, 20), file);
    const Shape placed = doc.currentShape();
    QCOMPARE(placed.image().size(), QSize(6, 4));
    // The corner stays where it was given and the size is doubled, 30 x 20 to 60 x 40. In page
    // units the corner is halved to 20, 30 and the size stays as given.
    QCOMPARE(placed.rect(), QRect(40, 60, 60, 40));
    QCOMPARE(placed.baseRect(), QRect(20, 30, 30, 20));

    QCOMPARE(reload.count(), 2);
    // The signal carries the index of the page that changed: 1 for the import, 0 for the image on
    // the current page.
    QCOMPARE(reload.at(0).at(0).toInt(), 1);
    QCOMPARE(reload.at(1).at(0).toInt(), 0);
}

// The document gives the shape a name of its own, but the field's name in its properties must come
// through unchanged.
void tst_DocumentFactories::addFormShapeRenamed()
{
    Document doc(nullptr, 200, 200);
    doc.addPage(true, 200, 200);
    Shape field(Shape::TextField, QColor(), QString(), QRect(1, 2, 30, 10));
    field.setIsField(true);
    field.fieldProperties().name = QStringLiteral("Name");
    doc.addFormShape(field, -1);
    const Shape s = doc.page(0)->shapes().value(0);
    QCOMPARE(s.name(), QStringLiteral("1"));
    QCOMPARE(s.fieldProperties().name, QStringLiteral("Name"));
}

void tst_DocumentFactories::factoriesBoundFarBoxes_data()
{
    QTest::addColumn<QString>("factory");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("shapes");

    // These corners fit in an int, but doubling them for a zoom would not. The test passes only if
    // they are pulled in when the object is added.
    const QRect farEnd(QPoint(2000000000, -2100000000), QPoint(2100000000, -2000000000));
    // The top is 40 below the largest int, so a line of 24-pixel text set there already comes
    // close to the end of the range.
    const QRect nearIntMax(QPoint(0, INT_MAX - 40), QPoint(300, INT_MAX - 10));
    QTest::newRow("addImage") << "addImage" << farEnd << 1;
    QTest::newRow("addImageFile") << "addImageFile" << farEnd << 1;
    QTest::newRow("addFormShape") << "addFormShape" << farEnd << 1;
    QTest::newRow("addGlyphText") << "addGlyphText" << nearIntMax << 1;
    // The second line's top lies below the first line's bottom, past the end of int.
    QTest::newRow("addText, two lines at the end of int") << "addText" << nearIntMax << 2;
}

// Every factory keeps its object's corners inside the coordinate bound, so widths,
// heights and zoomed corners never overflow int.
void tst_DocumentFactories::factoriesBoundFarBoxes()
{
    // The row names the factory as a string, and the chain below picks the call. All of them work
    // on the same document with one page and one font.
    QFETCH(QString, factory);
    QFETCH(QRect, rect);
    QFETCH(int, shapes);
    QTemporaryDir dir;
    const QString file = dir.filePath("pixel.png");
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(Qt::red);
    // addImageFile reads from disk, so it needs a real picture there. An unreadable file would
    // leave the bound untested.
    QVERIFY(pixel.save(file, "png"));
    Document doc(nullptr, 100, 100);
    doc.addPage(true, 100, 100);
    QCOMPARE(doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans())), 0);
    if (factory == "addImage") {
        doc.addImage(rect, pixel, 0);
    } else if (factory == "addImageFile") {
        doc.addImageFile(rect, file);
    } else if (factory == "addFormShape") {
        Shape field(Shape::CheckBox, QColor(), QString(), rect);
        field.setIsField(true);
        doc.addFormShape(field, 0);
    } else if (factory == "addGlyphText") {
        doc.addGlyphText(rect, "far", Qt::black, 0, 24, {});
    } else {
        doc.addText(rect, "far\naway", Qt::black, 0, 24);
    }
    const QList<Shape>& added = doc.currentPage()->shapes();
    QCOMPARE(added.size(), shapes);
    // Compared in 64 bits because the absolute value of the smallest int does not fit in an int.
    const qint64 bound = ModelLimits::kMaxCoordinate;
    for (const Shape& s : added) {
        // Both rectangles count: rect() is the displayed one, baseRect() the one in page units.
        for (const QRect& r : { s.rect(), s.baseRect() }) {
            for (const QPoint& corner : { r.topLeft(), r.bottomRight() }) {
                QVERIFY2(qAbs(qint64(corner.x())) <= bound && qAbs(qint64(corner.y())) <= bound,
                         qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
            }
        }
    }
}

// Without a page the factories do nothing and report nothing, unlike addTextRun with a page index
// out of range. None of them creates a page to put the object on.
void tst_DocumentFactories::factoriesWithoutPages()
{
    PdfErrorRecorder recorder;
    Document doc(nullptr, 100, 100);
    // The font table does not depend on pages. With a font loaded, the missing page is the one
    // reason left for the text calls to do nothing.
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    QPainterPath path;
    path.addRect(0, 0, 4, 4);
    doc.addPath(path, QBrush(), QPen(), -1);
    doc.addImage(QRect(0, 0, 4, 4), QImage(), -1);
    doc.addText(QRect(0, 0, 50, 20), "x", Qt::black, 0, 12);
    QCOMPARE(doc.addGlyphText(QRect(0, 0, 50, 20), "x", Qt::black, 0, 12, {}), 0);
    QCOMPARE(doc.pageCount(), 0);
    QVERIFY(recorder.messages().isEmpty());
}

// Changing the font must look up every glyph id again and lay the line out anew, since ids and
// advances of one face mean nothing in another.
void tst_DocumentFactories::setCurrentShapeFontRederivesGlyphs()
{
    Document doc(nullptr, 300, 200);
    doc.addPage(true, 300, 200);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    const QString mono = TestFace::dejaVuFolder() + "/DejaVuSansMono.ttf";
    QCOMPARE(doc.loadFontFile("DejaVu Sans Mono", "DejaVu Sans Mono", qPrintable(mono)), 1);
    // "W", "i" and "l" differ widely in width in the proportional face, so equal steps afterwards
    // can only come from the new face's advances.
    doc.addText(QRect(10, 10, 250, 30), "Wil", Qt::black, 0, 20);
    // A copy, which keeps the old layout for the comparisons after the change.
    const Shape before = doc.currentShape();

    doc.setCurrentShapeFont(1);
    const Shape after = doc.currentShape();
    TestFace reference(mono);
    QCOMPARE(after.glyphIds(), (QVector<int> { reference.glyphFor('W'), reference.glyphFor('i'),
                                               reference.glyphFor('l') }));
    QVERIFY(equalLengths(after));
    QCOMPARE(after.fontIndex(), 1);
    QCOMPARE(after.face(), doc.fonts().at(1).face);
    // A monospaced face advances every glyph equally, from the same start and baseline.
    const QVector<QPointF> p = after.glyphPositions();
    QCOMPARE(p.at(0), before.glyphPositions().at(0));
    // The step from W to i must equal the step from i to l. The small tolerance is for
    // floating-point rounding.
    QVERIFY(qAbs((p.at(1).x() - p.at(0).x()) - (p.at(2).x() - p.at(1).x())) < 1e-3);
    QCOMPARE(p.at(2).y(), before.glyphPositions().at(2).y());
    QVERIFY(after.isDirty());
}

void tst_DocumentFactories::setCurrentShapeFontRefusesInvalidIndex()
{
    PdfErrorRecorder recorder;
    Document doc(nullptr, 300, 200);
    doc.addPage(true, 300, 200);
    doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans()));
    doc.addText(QRect(10, 10, 250, 30), "ab", Qt::black, 0, 20);
    const Shape before = doc.currentShape();
    doc.setCurrentShapeFont(3);
    // The refused change must leave the whole shape equal to the copy taken before, not just its
    // font index.
    QCOMPARE(doc.currentShape(), before);
    QCOMPARE(recorder.messages(),
             QStringList { "Document::setCurrentShapeFont: font index 3 out of range." });
}

QTEST_MAIN(tst_DocumentFactories)
#include "tst_DocumentFactories.moc"
