/*
 * Checks that a shape keeps two versions of its geometry, base values at zoom 1 and displayed
 * values at the current zoom, and which calls change one, the other or both. The rows give exact
 * integer corners, so rounding and saturation are part of what is fixed here. Equality is tested
 * by applying a table of single changes to one fully filled shape, which works only if each change
 * leaves the other members as they were. Text is rendered with a real font face into the shape's
 * own image and judged by its size, its colour and the extent of its ink.
 */
#include "RecordMutations.h"
#include "Shape.h"
#include "TestFace.h"

#include <QtTest>

#include <climits>
#include <cmath>

// Lets a QPainterPath be used as a column type in addColumn() and QFETCH. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(QPainterPath)

namespace {

// Both corners are inclusive: corners(0, 0, 99, 49) is 100 by 50, and a right edge of -1 with a
// left edge of 0 is an empty rectangle.
QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Bounding box of the pixels with any coverage.
QRect inkBox(const QImage& image)
{
    // Starts as a null rectangle, and uniting it with a pixel gives just that pixel. With no ink
    // it stays null, so isValid() tells whether anything was drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

// One glyph for each character, 15 apart from x 2 on a baseline at y 30, so "HIH" stands at 2, 17
// and 32. The spacing is fixed and ignores the font's own widths. The TestFace must outlive the
// shape, which is given its face.
Shape textShape(const TestFace& f, const QString& text, const QRect& rect)
{
    Shape s(Shape::Text, QColor(200, 30, 40), text, rect);
    QVector<int> ids;
    QVector<QPointF> positions;
    double x = 2;
    for (QChar c : text) {
        ids.append(f.glyphFor(c.unicode()));
        positions.append(QPointF(x, 30));
        x += 15;
    }
    s.setGlyphIds(ids);
    s.setGlyphPositions(positions);
    s.setFontSize(24);
    s.setMatrix(1, 0, 0, 1, 0, 0);
    s.setFace(f.face());
    return s;
}

// A shape with every member set to something other than its default.
Shape populatedShape()
{
    Shape s(Shape::Text, QColor(10, 20, 30), QStringLiteral("ab"), corners(5, 6, 40, 30));
    s.setName(QStringLiteral("7"));
    // Two glyphs and two positions, so that a change can touch one entry and leave the length of
    // the list alone.
    s.setGlyphIds({ 36, 37 });
    s.setGlyphPositions({ QPointF(1, 20), QPointF(9, 20) });
    s.setFontSize(12);
    s.setFontIndex(2);
    s.setMatrix(1, 0, 0, 1, 0, 792);
    QPainterPath path;
    path.addRect(1, 2, 3, 4);
    s.setPath(path);
    s.setPen(QPen(Qt::green, 2));
    s.setBrush(QBrush(Qt::yellow));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    s.setImage(image);
    s.fieldProperties() = defaultFieldProperties();
    // The mutation inside the field properties needs an action at index 0.
    s.fieldProperties().actions.push_back(pdf_action_t());
    // At zoom 1.5 the displayed rectangle and path differ from the base ones, so a copy or
    // comparison that mixes them up is noticed.
    s.setZoom(1.5, false, true);
    // Has to come last, as setZoom() marks the shape dirty. The "dirty" mutation sets the flag to
    // true and would change nothing if it already were.
    s.setDirty(false);
    return s;
}

QPainterPath movedPath(const QPainterPath& path)
{
    return path.translated(1, 0);
}

// Each entry changes one member of populatedShape() and leaves the rest as they were. A member
// added to Shape is covered only once it has an entry here and a value other than its default
// there.
const std::vector<Mutation<Shape>>& shapeMutations()
{
    // The shape only keeps and compares the handle; it is never used as a face here.
    static char faceStandIn;
    // Static, so the lambdas below can use it without a capture and still convert to plain
    // functions.
    static FT_FaceRec_* const otherFace = reinterpret_cast<FT_FaceRec_*>(&faceStandIn);
    static const std::vector<Mutation<Shape>> m = {
        { "glyph positions", [](Shape& s) { s.setGlyphPositions({ QPointF(1, 20) }); } },
        { "glyph position inside list",
          [](Shape& s) {
              // Keeps the length and moves one point by half a unit, so a comparison of list sizes
              // alone would miss it.
              QVector<QPointF> p = s.glyphPositions();
              p[1].rx() += 0.5;
              s.setGlyphPositions(p);
          } },
        { "glyph ids", [](Shape& s) { s.setGlyphIds({ 36, 38 }); } },
        { "colour", [](Shape& s) { s.setColor(QColor(10, 20, 31)); } },
        { "text", [](Shape& s) { s.setText(QStringLiteral("aB")); } },
        { "is field", [](Shape& s) { s.setIsField(true); } },
        { "field properties", [](Shape& s) { s.fieldProperties().borderWidth = 3; } },
        { "action inside field properties",
          [](Shape& s) { s.fieldProperties().actions[0].page = 4; } },
        { "selected", [](Shape& s) { s.setSelected(true); } },
        { "zoom",
          [](Shape& s) {
              // Zooming also rescales the rectangle and path and sets the dirty flag. All three
              // are put back, which leaves the zoom as the only difference.
              const QRect shown = s.rect();
              const QPainterPath shownPath = s.path();
              s.setZoomFromBase(2.0);
              s.setDisplayRect(shown);
              s.setDisplayPath(shownPath);
              s.setDirty(false);
          } },
        { "type", [](Shape& s) { s.setType(Shape::Image); } },
        { "brush", [](Shape& s) { s.setBrush(QBrush(Qt::cyan)); } },
        { "pen", [](Shape& s) { s.setPen(QPen(Qt::green, 3)); } },
        { "name", [](Shape& s) { s.setName(QStringLiteral("8")); } },
        { "image pixel",
          [](Shape& s) {
              // setPixel() detaches this copy from the image it shares data with, so the shape's
              // image changes only through setImage().
              QImage image = s.image();
              image.setPixel(0, 0, qRgba(0, 0, 255, 255));
              s.setImage(image);
          } },
        { "font size", [](Shape& s) { s.setFontSize(13); } },
        { "displayed path", [](Shape& s) { s.setDisplayPath(movedPath(s.path())); } },
        { "base path",
          [](Shape& s) {
              // The displayed path is restored so that only the base path differs, whatever
              // setPath() does to the displayed one.
              const QPainterPath shown = s.path();
              s.setPath(movedPath(s.basePath()));
              s.setDisplayPath(shown);
          } },
        { "font index", [](Shape& s) { s.setFontIndex(3); } },
        { "face", [](Shape& s) { s.setFace(otherFace); } },
        { "matrix", [](Shape& s) { s.setMatrix(1, 0, 0, 1, 0, 791); } },
        { "dirty", [](Shape& s) { s.setDirty(true); } },
        { "displayed rectangle", [](Shape& s) { s.setDisplayRect(s.rect().adjusted(0, 0, 1, 0)); } },
        { "base rectangle", [](Shape& s) { s.setBaseRect(s.baseRect().adjusted(0, 1, 0, 0)); } },
    };
    return m;
}

} // namespace

class tst_Shape : public QObject
{
    Q_OBJECT

private slots:
    void defaultShape();
    void typeNames_data();
    void typeNames();
    void geometry_data();
    void geometry();
    void zeroZoomChangesNothing();
    void sameZoomKeepsRectangles();
    void handles_data();
    void handles();
    void pathDisplay_data();
    void pathDisplay();
    void emptyBasePathTakesDisplayed();
    void fontSizeStep_data();
    void fontSizeStep();
    void fontSizeStepLeavesOtherKinds();
    void resizeFontSize_data();
    void resizeFontSize();
    void copiesAreEqual();
    void copyAndEquality_data();
    void copyAndEquality();
    void renderTextScalesWithZoom();
    void renderTextRefusesHostileValues_data();
    void renderTextRefusesHostileValues();
};

// An unset shape has type 0, an empty rectangle and zoom 1. It starts dirty, which is the state
// that renderText() clears.
void tst_Shape::defaultShape()
{
    const Shape s;
    QCOMPARE(s.type(), 0);
    QVERIFY(!s.color().isValid());
    QVERIFY(s.text().isEmpty());
    QCOMPARE(s.rect(), corners(0, 0, -1, -1));
    QCOMPARE(s.baseRect(), corners(0, 0, -1, -1));
    QCOMPARE(s.zoom(), 1.0);
    QVERIFY(s.isDirty());
    QVERIFY(!s.isField());
    QVERIFY(!s.isSelected());
    QVERIFY(s.image().isNull());
    QVERIFY(s.fieldProperties() == FieldProperties());
}

void tst_Shape::typeNames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    const char* names[] = { "Path", "Text", "Image", "CheckBox", "RadioBox", "ComboBox",
                            "ListBox", "TextField", "PushButton", "Link", "Signature" };
    // Types count from 1, so names[0] belongs to type 1 and "Signature" to type 11. The values on
    // either side of that range must give an empty name.
    for (int i = 0; i < 11; ++i)
        QTest::newRow(names[i]) << i + 1 << QString(names[i]);
    QTest::newRow("none") << 0 << QString();
    QTest::newRow("past the last") << 12 << QString();
    QTest::newRow("negative") << -1 << QString();
}

void tst_Shape::typeNames()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QCOMPARE(Shape::typeName(type), name);
}

// mode: 0 absolute from zoom 1, 1 placing, 2 relative, 3 from base.
void tst_Shape::geometry_data()
{
    // The rows give the starting rectangle, the call to make and the zoom to pass, then the zoom,
    // displayed rectangle and base rectangle that must result.
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("resultZoom");
    QTest::addColumn<QRect>("displayed");
    QTest::addColumn<QRect>("base");

    // Corners are scaled one by one and halves go up: at 1.5 the right edge 109 gives 163.5 and so
    // 164, and the bottom 69 gives 103.5 and so 104.
    const QRect r = corners(10, 20, 109, 69);
    QTest::newRow("from zoom 1 at 1.5") << r << 0 << 1.5 << 1.5 << corners(15, 30, 164, 104) << r;
    QTest::newRow("from zoom 1 at 0.6") << r << 0 << 0.6 << 0.6 << corners(6, 12, 65, 41) << r;
    QTest::newRow("from zoom 1 at 2") << r << 0 << 2.0 << 2.0 << corners(20, 40, 218, 138) << r;
    // Placing reads the position as displayed and the size as base. At zoom 2 the corner 100, 60
    // becomes 50, 30 in the base, the size stays 30 by 30 there, and the displayed box grows to 60
    // by 60 from its old corner.
    QTest::newRow("placing at zoom 2") << corners(100, 60, 129, 89) << 1 << 2.0 << 2.0
                                       << corners(100, 60, 159, 119) << corners(50, 30, 79, 59);
    QTest::newRow("placing at zoom 0.5") << corners(25, 15, 124, 64) << 1 << 0.5 << 0.5
                                         << corners(25, 15, 74, 39) << corners(50, 30, 149, 79);
    // 5 / 2 = 2.5 gives 3 and 3 / 2 = 1.5 gives 2. The base box then keeps its 10 by 10 and ends
    // at 12, 11.
    QTest::newRow("placing halves up") << corners(5, 3, 14, 12) << 1 << 2.0 << 2.0
                                       << corners(5, 3, 24, 22) << corners(3, 2, 12, 11);
    // A relative zoom is added to the current one, 1 + 0.5, and the base rectangle stays.
    QTest::newRow("relative step") << r << 2 << 0.5 << 1.5 << corners(15, 30, 164, 104) << r;
    QTest::newRow("from base") << r << 3 << 0.6 << 0.6 << corners(6, 12, 65, 41) << r;
    // Up means toward the larger number for negative values too: -2.5 gives -2 and -1.5 gives -1.
    QTest::newRow("negative corners halves up") << corners(-5, -3, 4, 2) << 0 << 0.5 << 0.5
                                                << corners(-2, -1, 2, 1) << corners(-5, -3, 4, 2);
    // Four times 1000000000 does not fit an int, so the scaled corners must stop at INT_MAX and
    // not wrap round to negative values.
    const QRect far = corners(1000000000, 1000000000, 1000000010, 1000000010);
    QTest::newRow("far corners saturate") << far << 0 << 4.0 << 4.0
                                          << corners(INT_MAX, INT_MAX, INT_MAX, INT_MAX) << far;
    // The corner stays where it was placed and only the size of 11 is scaled, to 44. That puts the
    // last pixel at 1000000043, which still fits.
    QTest::newRow("placing far corners") << far << 1 << 4.0 << 4.0
                                         << corners(1000000000, 1000000000, 1000000043, 1000000043)
                                                   << corners(250000000, 250000000, 250000010, 250000010);
}

void tst_Shape::geometry()
{
    QFETCH(QRect, rect);
    QFETCH(int, mode);
    QFETCH(double, zoom);
    QFETCH(double, resultZoom);
    QFETCH(QRect, displayed);
    QFETCH(QRect, base);

    Shape s(Shape::Image, QColor(), QString(), rect);
    // A new shape is dirty already. Clearing the flag lets the last check show that the zoom call
    // sets it.
    s.setDirty(false);
    // The second argument makes the zoom relative. With it false, the third chooses between
    // scaling the base rectangle, when true, and placing the displayed one, when false.
    switch (mode) {
    case 0: s.setZoom(zoom, false, true); break;
    case 1: s.setZoom(zoom, false, false); break;
    case 2: s.setZoom(zoom, true, false); break;
    default: s.setZoomFromBase(zoom); break;
    }
    QCOMPARE(s.zoom(), resultZoom);
    QCOMPARE(s.rect(), displayed);
    QCOMPARE(s.baseRect(), base);
    QVERIFY(s.isDirty());
}

void tst_Shape::zeroZoomChangesNothing()
{
    Shape s(Shape::Path, QColor(), QString(), corners(10, 20, 109, 69));
    // Starts away from zoom 1, so a zero that reset the zoom would be noticed as well.
    s.setZoom(2, false, true);
    s.setDirty(false);
    const Shape before = s;
    s.setZoom(0, false, true);
    // The comparison includes the dirty flag, so neither zero call may even mark the shape as
    // changed.
    s.setZoom(0, true, true);
    QVERIFY(s == before);
}

void tst_Shape::sameZoomKeepsRectangles()
{
    Shape s(Shape::Path, QColor(), QString(), corners(10, 20, 109, 69));
    QPainterPath p;
    p.moveTo(0, 0);
    p.lineTo(10, 10);
    s.setPath(p);
    // The displayed rectangle and path are set apart from the base on purpose, to show which of
    // them a zoom to the present value recomputes.
    s.setDisplayRect(corners(1, 2, 3, 4));
    s.setDisplayPath(QPainterPath());
    s.setDirty(false);
    // With the zoom unchanged the rectangles are left alone, even where they disagree, but the
    // path is still rebuilt and the shape becomes dirty.
    s.setZoom(1.0, false, true);
    QCOMPARE(s.rect(), corners(1, 2, 3, 4));
    QCOMPARE(s.baseRect(), corners(10, 20, 109, 69));
    QCOMPARE(s.path(), p); // rebuilt from the base path
    QVERIFY(s.isDirty());
}

void tst_Shape::handles_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QVector<QRect>>("handles"); // BR, BL, TL, TR, RM, LM, BM, TM

    const QRect seven = corners(0, 0, 6, 6);
    // A box exactly as large as a handle, so all eight fall on the same square.
    QTest::newRow("7 by 7: all coincide") << seven << QVector<QRect>(8, seven);
    // Handles keep their size and hang on the edge they belong to: the right ones end at 3 and
    // start at -3, outside the box. The middle is (0 + 3) / 2 = 1, so a middle handle runs from -2
    // to 4.
    QTest::newRow("4 by 4 reaches beyond")
        << corners(0, 0, 3, 3)
        << QVector<QRect> { corners(-3, -3, 3, 3), corners(0, -3, 6, 3), corners(0, 0, 6, 6),
                            corners(-3, 0, 3, 6), corners(-3, -2, 3, 4), corners(0, -2, 6, 4),
                            corners(-2, -3, 4, 3), corners(-2, 0, 4, 6) };
    // The middles are (10 + 109) / 2 = 59 and (20 + 69) / 2 = 44, each with 3 pixels on either
    // side.
    QTest::newRow("100 by 50")
        << corners(10, 20, 109, 69)
        << QVector<QRect> { corners(103, 63, 109, 69), corners(10, 63, 16, 69),
                            corners(10, 20, 16, 26), corners(103, 20, 109, 26),
                            corners(103, 41, 109, 47), corners(10, 41, 16, 47),
                            corners(56, 63, 62, 69), corners(56, 20, 62, 26) };
    // (-9 + 0) / 2 is -4.5 and becomes -4, so the handle runs from -7 to -1. Rounding down would
    // move it by one.
    QTest::newRow("middles truncate toward zero")
        << corners(-9, -9, 0, 0)
        << QVector<QRect> { corners(-6, -6, 0, 0), corners(-9, -6, -3, 0), corners(-9, -9, -3, -3),
                            corners(-6, -9, 0, -3), corners(-6, -7, 0, -1), corners(-9, -7, -3, -1),
                            corners(-7, -6, -1, 0), corners(-7, -9, -1, -3) };
    // A rectangle from a file far out: left + right is beyond the int range.
    const int k = 2000000000;
    // The sum of left and right is 4000000099, so the middle has to be worked out in a wider type.
    // It is k + 49, which gives a handle from k + 46 to k + 52.
    QTest::newRow("100 by 50 far out")
        << corners(k, k, k + 99, k + 49)
        << QVector<QRect> { corners(k + 93, k + 43, k + 99, k + 49),
                            corners(k, k + 43, k + 6, k + 49),
                            corners(k, k, k + 6, k + 6),
                            corners(k + 93, k, k + 99, k + 6),
                            corners(k + 93, k + 21, k + 99, k + 27),
                            corners(k, k + 21, k + 6, k + 27),
                            corners(k + 46, k + 43, k + 52, k + 49),
                            corners(k + 46, k, k + 52, k + 6) };
}

void tst_Shape::handles()
{
    QFETCH(QRect, rect);
    QFETCH(QVector<QRect>, handles);
    Shape s(Shape::Image, QColor(), QString(), rect);
    // The order must be the one named at the column, as the two lists are compared entry by entry.
    const QVector<QRect> actual { s.handleBottomRight(), s.handleBottomLeft(), s.handleTopLeft(),
                                  s.handleTopRight(), s.handleRightMiddle(), s.handleLeftMiddle(),
                                  s.handleBottomMiddle(), s.handleTopMiddle() };
    QCOMPARE(actual, handles);
    for (const QRect& h : actual)
        QCOMPARE(h.size(), QSize(Shape::HandleSize, Shape::HandleSize));
}

void tst_Shape::pathDisplay_data()
{
    QTest::addColumn<QPainterPath>("base");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPainterPath>("displayed");

    QPainterPath open;
    open.moveTo(0, 0);
    open.lineTo(10, 0);
    open.lineTo(10, 10);
    QPainterPath openAt2;
    openAt2.moveTo(0, 0);
    openAt2.lineTo(20, 0);
    openAt2.lineTo(20, 20);
    // Guards against a closing line being added when the path is scaled.
    QTest::newRow("open polyline stays open") << open << 2.0 << openAt2;

    // A new QPainterPath fills by the odd-even rule, so scaling that builds a new path has to
    // carry the winding rule over.
    QPainterPath winding = open;
    winding.closeSubpath();
    winding.setFillRule(Qt::WindingFill);
    QPainterPath windingAt2 = openAt2;
    windingAt2.closeSubpath();
    windingAt2.setFillRule(Qt::WindingFill);
    QTest::newRow("nonzero fill keeps its rule") << winding << 2.0 << windingAt2;

    // The move between the two lines must stay a move. Turned into a line, it would join them into
    // one stroke.
    QPainterPath two;
    two.moveTo(0, 0);
    two.lineTo(4, 0);
    two.moveTo(0, 8);
    two.lineTo(4, 8);
    QPainterPath twoAtHalf;
    twoAtHalf.moveTo(0, 0);
    twoAtHalf.lineTo(2, 0);
    twoAtHalf.moveTo(0, 4);
    twoAtHalf.lineTo(2, 4);
    QTest::newRow("two open subpaths stay open") << two << 0.5 << twoAtHalf;

    QPainterPath curve;
    curve.moveTo(1, 1);
    curve.cubicTo(2, 3, 4, 5, 6, 7);
    QPainterPath curveAt3;
    curveAt3.moveTo(3, 3);
    curveAt3.cubicTo(6, 9, 12, 15, 18, 21);
    QTest::newRow("curve control points scale") << curve << 3.0 << curveAt3;
}

void tst_Shape::pathDisplay()
{
    QFETCH(QPainterPath, base);
    QFETCH(double, zoom);
    QFETCH(QPainterPath, displayed);
    Shape s(Shape::Path, QColor(), QString(), corners(0, 0, 20, 20));
    s.setPath(base);
    s.setZoom(zoom, false, true);
    // The element count and the fill rule are compared first, so a failure says which of them went
    // wrong before the whole path is compared.
    QCOMPARE(s.path().elementCount(), displayed.elementCount());
    QCOMPARE(s.path().fillRule(), displayed.fillRule());
    QCOMPARE(s.path(), displayed);
    QCOMPARE(s.basePath(), base); // what the writer gets is untouched
    // Back at zoom 1 the path equals the base again, since it is worked out from the base and not
    // from the last displayed path.
    s.setZoomFromBase(1.0);
    QCOMPARE(s.path(), base);
}

void tst_Shape::emptyBasePathTakesDisplayed()
{
    Shape s(Shape::Path, QColor(), QString(), corners(0, 0, 20, 20));
    QPainterPath p;
    p.moveTo(1, 2);
    p.lineTo(3, 4);
    // Only the displayed path is set. With the base path empty, rebuildPath() takes it over as the
    // base, and later zooming starts from there.
    s.setDisplayPath(p);
    s.rebuildPath();
    QCOMPARE(s.basePath(), p);
    s.setZoom(2.0, false, true);
    QPainterPath at2;
    at2.moveTo(2, 4);
    at2.lineTo(6, 8);
    QCOMPARE(s.path(), at2);
}

void tst_Shape::fontSizeStep_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QSize>("baseSize");
    QTest::addColumn<QSize>("newBaseSize");
    QTest::addColumn<QSize>("newDisplayedSize");
    QTest::addColumn<double>("factor");
    // A step is a tenth up or down, and only the sign of the direction counts: 5 and 0 both give
    // one step up, and -3 gives one step down.
    QTest::newRow("up at zoom 1") << 1 << 1.0 << QSize(100, 40) << QSize(110, 44) << QSize(110, 44) << 1.1;
    QTest::newRow("zero counts as up") << 0 << 1.0 << QSize(100, 40) << QSize(110, 44) << QSize(110, 44) << 1.1;
    QTest::newRow("down at zoom 1") << -1 << 1.0 << QSize(100, 40) << QSize(90, 36) << QSize(90, 36) << 0.9;
    QTest::newRow("up at zoom 2") << 5 << 2.0 << QSize(100, 40) << QSize(110, 44) << QSize(220, 88) << 1.1;
    // 15 * 0.9 = 13.5 gives 14 and 25 * 0.9 = 22.5 gives 23. The displayed height comes from the
    // rounded base, 23 * 1.5 = 34.5 and so 35. Scaling the unrounded 22.5 would give 34.
    QTest::newRow("down halves up at zoom 1.5") << -3 << 1.5 << QSize(15, 25) << QSize(14, 23) << QSize(21, 35) << 0.9;
}

void tst_Shape::fontSizeStep()
{
    QFETCH(int, direction);
    QFETCH(double, zoom);
    QFETCH(QSize, baseSize);
    QFETCH(QSize, newBaseSize);
    QFETCH(QSize, newDisplayedSize);
    QFETCH(double, factor);

    Shape s(Shape::Text, Qt::black, "ab", QRect(QPoint(10, 20), baseSize));
    s.setZoom(zoom, false, true);
    // Six different values, so a swapped or wrongly scaled entry shows. The last two are the
    // translation, which a step must not touch.
    s.setMatrix(2, 0.5, -0.5, 3, 7, 9);
    s.setGlyphPositions({ QPointF(0, 10), QPointF(10, 20) });
    s.setFontSize(12);
    s.setDirty(false);
    // The displayed corner stays fixed and the box grows or shrinks from there.
    const QPoint displayedTopLeft = s.rect().topLeft();

    s.stepFontSize(direction);
    QCOMPARE(s.baseRect(), QRect(QPoint(10, 20), newBaseSize));
    QCOMPARE(s.rect(), QRect(displayedTopLeft, newDisplayedSize));
    const Shape::Matrix m = s.matrix();
    QCOMPARE(m[0], float(2 * factor));
    QCOMPARE(m[1], float(0.5 * factor));
    QCOMPARE(m[2], float(-0.5 * factor));
    QCOMPARE(m[3], float(3 * factor));
    QCOMPARE(m[4], 7.0f);
    QCOMPARE(m[5], 9.0f);
    QCOMPARE(s.glyphPositions().at(1).x(), double(float(10 * factor)));
    QCOMPARE(s.glyphPositions().at(1).y(), double(float(20 * factor)));
    // The step is carried by the matrix and the glyph positions. If the font size changed as well,
    // the text would be scaled twice.
    QCOMPARE(s.fontSize(), 12.0);
    QVERIFY(s.isDirty());
}

// For a shape that is not text the step does nothing at all and leaves the dirty flag clear.
void tst_Shape::fontSizeStepLeavesOtherKinds()
{
    Shape s(Shape::Path, Qt::black, QString(), corners(0, 0, 99, 39));
    s.setDirty(false);
    const Shape before = s;
    s.stepFontSize(1);
    QVERIFY(s == before);
}

void tst_Shape::resizeFontSize_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("adjust");
    QTest::addColumn<float>("a");
    QTest::addColumn<float>("d");
    QTest::addColumn<float>("newA");
    QTest::addColumn<float>("newD");
    QTest::addColumn<bool>("dirty");
    // The shape starts at size 12, and the difference to the new size is added to the first and
    // fourth matrix entries.
    QTest::newRow("same size changes nothing") << 12 << true << 1.5f << 2.0f << 1.5f << 2.0f << false;
    // The difference is -2: 1.5 - 2 is negative and is replaced by 1, while 3 - 2 gives 1 by
    // itself.
    QTest::newRow("smaller: negative becomes 1") << 10 << true << 1.5f << 3.0f << 1.0f << 1.0f << true;
    QTest::newRow("larger adds the difference") << 14 << true << 1.0f << 0.0f << 3.0f << 2.0f << true;
    // Only a result below zero is replaced: 2 - 2 stays 0 and 2.5 - 2 stays 0.5.
    QTest::newRow("exactly zero stays zero") << 10 << true << 2.0f << 2.5f << 0.0f << 0.5f << true;
    // The new size is stored, but with the matrix left alone the shape is not marked dirty.
    QTest::newRow("without adjusting the matrix") << 10 << false << 1.5f << 3.0f << 1.5f << 3.0f << false;
}

void tst_Shape::resizeFontSize()
{
    QFETCH(int, size);
    QFETCH(bool, adjust);
    QFETCH(float, a);
    QFETCH(float, d);
    QFETCH(float, newA);
    QFETCH(float, newD);
    QFETCH(bool, dirty);
    Shape s(Shape::Text, Qt::black, "x", corners(0, 0, 9, 9));
    s.setFontSize(12);
    s.setMatrix(a, 0.25f, 0.75f, d, 0, 0);
    s.setDirty(false);
    s.resizeFontSize(size, adjust);
    QCOMPARE(s.fontSize(), double(size));
    QCOMPARE(s.matrix()[0], newA);
    QCOMPARE(s.matrix()[3], newD);
    QCOMPARE(s.matrix()[1], 0.25f);
    QCOMPARE(s.matrix()[2], 0.75f);
    QCOMPARE(s.isDirty(), dirty);
}

void tst_Shape::copiesAreEqual()
{
    Shape s(Shape::CheckBox, Qt::red, QString(), corners(1, 2, 30, 31));
    s.setName("CheckBox1");
    s.setIsField(true);
    s.fieldProperties() = defaultFieldProperties();
    s.fieldProperties().actions.push_back(pdf_action_t());
    Shape copy = s;
    QVERIFY(copy == s);
    // Changing the copy's action must not reach the original, so the list of actions may not be
    // shared between them.
    copy.fieldProperties().actions[0].page = 3;
    QVERIFY(copy != s);
    QCOMPARE(s.fieldProperties().actions[0].page, -1);
    copy = s;
    copy.setZoom(2, false, true);
    QVERIFY(copy != s);
    // The shape must also come back equal from a QVariant.
    QVERIFY(QVariant::fromValue(s).value<Shape>() == s);
}

void tst_Shape::copyAndEquality_data()
{
    addMutationRows(shapeMutations());
}

void tst_Shape::copyAndEquality()
{
    QFETCH(int, which);
    // populatedShape() builds a new shape for each row, so one mutation does not carry over into
    // the next.
    checkMutation(populatedShape(), shapeMutations(), which);
}

void tst_Shape::renderTextScalesWithZoom()
{
    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    Shape s = textShape(f, "HIH", corners(0, 0, 99, 49));

    s.renderText();
    QVERIFY(!s.isDirty());
    const QImage at1 = s.image();
    // The image has the size of the displayed rectangle, here equal to the base because the zoom
    // is 1.
    QCOMPARE(at1.size(), QSize(100, 50));
    QCOMPARE(at1.format(), QImage::Format_ARGB32_Premultiplied); // painted as it is
    const QRect ink1 = inkBox(at1);
    QVERIFY(ink1.isValid());
    // H at 24 px stands about 17 px above the baseline at y 30.
    QVERIFY2(qAbs(ink1.bottom() - 29) <= 1, qPrintable(QString::number(ink1.bottom())));
    QVERIFY(qAbs(ink1.height() - 18) <= 2);

    // Only fully covered pixels must have the exact text colour. Edge pixels are stored
    // premultiplied, and converting them back can round.
    int opaque = 0;
    for (int y = 0; y < at1.height(); ++y)
        for (int x = 0; x < at1.width(); ++x) {
            const QRgb p = at1.pixel(x, y);
            if (qAlpha(p) == 255) {
                ++opaque;
                QCOMPARE(QColor(p).rgb() & 0xFFFFFF, QColor(200, 30, 40).rgb() & 0xFFFFFF);
            }
        }
    // Without this the colour check would also pass on an image with no opaque pixel.
    QVERIFY(opaque > 50);

    // Zooming only marks the shape dirty here. The image is rendered again by the renderText()
    // call that follows.
    s.setZoomFromBase(2.0);
    QVERIFY(s.isDirty());
    s.renderText();
    const QImage at2 = s.image();
    // Corners scale, so 0..99 becomes 0..198.
    QCOMPARE(at2.size(), QSize(199, 99));
    const QRect ink2 = inkBox(at2);
    // The rendering is new and not an enlarged copy, so edges may differ by a pixel or two from an
    // exact doubling.
    QVERIFY2(qAbs(ink2.width() - 2 * ink1.width()) <= 2,
             qPrintable(QString("%1 vs %2").arg(ink2.width()).arg(ink1.width())));
    QVERIFY(qAbs(ink2.height() - 2 * ink1.height()) <= 2);
    // The left edge doubles as well, so the glyph positions follow the zoom and not just the glyph
    // size.
    QVERIFY(qAbs(ink2.left() - 2 * ink1.left()) <= 2);
}

void tst_Shape::renderTextRefusesHostileValues_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<float>("scale");
    QTest::addColumn<double>("positionX");
    QTest::addColumn<int>("glyphId");
    QTest::addColumn<bool>("nullImage");

    // 9000 by 9000 is 81 million pixels, so no image may be made. In the rows with a null image
    // the size is refused, in the others only the glyph.
    QTest::newRow("image above 64 million pixels") << corners(0, 0, 8999, 8999) << 24 << 1.0f << 2.0 << -1 << true;
    QTest::newRow("empty rectangle") << corners(0, 0, -1, 9) << 24 << 1.0f << 2.0 << -1 << true;
    QTest::newRow("font size from a file") << corners(0, 0, 99, 49) << 2000000000 << 1.0f << 2.0 << -1 << false;
    QTest::newRow("matrix from a file") << corners(0, 0, 99, 49) << 24 << 1e30f << 2.0 << -1 << false;
    // Comparisons with NaN are false, so a test for "too large" alone would let it through.
    QTest::newRow("nan matrix") << corners(0, 0, 99, 49) << 24 << std::nanf("") << 2.0 << -1 << false;
    // Far more than an int can hold, so the position has to be checked before it is converted to a
    // pixel.
    QTest::newRow("position far away") << corners(0, 0, 99, 49) << 24 << 1.0f << 1e15 << -1 << false;
    QTest::newRow("glyph id past the font") << corners(0, 0, 99, 49) << 24 << 1.0f << 2.0 << 1000000 << false;
}

void tst_Shape::renderTextRefusesHostileValues()
{
    QFETCH(QRect, rect);
    QFETCH(int, fontSize);
    QFETCH(float, scale);
    QFETCH(double, positionX);
    QFETCH(int, glyphId);
    QFETCH(bool, nullImage);

    TestFace f(TestFace::dejaVuSans());
    QVERIFY(f.face());
    Shape s = textShape(f, "H", rect);
    s.setFontSize(fontSize);
    s.setMatrix(scale, 0, 0, scale, 0, 0);
    s.setGlyphPositions({ QPointF(positionX, 30) });
    // -1 keeps the glyph that textShape() looked up.
    if (glyphId >= 0)
        s.setGlyphIds({ glyphId });
    s.renderText();
    // A refused shape counts as rendered too, so it is not dirty afterwards.
    QVERIFY(!s.isDirty());
    QCOMPARE(s.image().isNull(), nullImage);
    // Where an image was made it must be fully transparent, with the bad glyph left out.
    if (!nullImage)
        QVERIFY(!inkBox(s.image()).isValid());
}

QTEST_MAIN(tst_Shape)
#include "tst_Shape.moc"
