/*
 * Plays mouse gestures on a DocPage and checks the shapes, undo stack, selection, cursor and
 * signals they leave behind. Most tests build a ShownPage from shapeAtBase shapes, send events
 * through the PageEvents helpers, then compare against literal rectangles. Shapes carry two
 * rectangles, baseRect() in page units and rect() in displayed pixels, so rows at zoom 2 reveal
 * rounding or mix-ups between the two. Tests that undo keep a copy of the shapes taken before the
 * gesture, because the page changes its own in place. Rows come from the _data slot paired by name
 * with each data-driven test.
 */
#include "DocPage.h"
#include "Document.h"
#include "FieldProperties.h"
#include "ModelLimits.h"
#include "PageEvents.h"
#include "RecordingPropertiesEditor.h"
#include "TestFace.h"

#include <QtTest>

using namespace PageEvents;

namespace {

// Both corners are inclusive, as QRect stores them, so the width is r - l + 1: corners(20, 20, 59,
// 49) equals QRect(20, 20, 40, 30). The expected values read as edges, which makes a moved or
// dragged edge visible in the row.
QRect corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Equal but for the dirty flag, which every zoom and undo sets so text renders again.
bool sameShape(Shape a, Shape b)
{
    // The arguments are copies, so clearing the flag here leaves the page's own shapes as they
    // were.
    a.setDirty(false);
    b.setDirty(false);
    return a == b;
}

// Builds a black shape from a zoom-1 rectangle. A path also needs an outline, inset by 5 on each
// side: for QRect(20, 20, 40, 30) it runs from 25, 25 to 55, 45. The box and the outline therefore
// differ, and a test can tell whether both were moved.
Shape shapeAtBase(int type, const QRect& base)
{
    Shape s(type, QColor(0, 0, 0), QString(), base);
    if (type == Shape::Path) {
        QPainterPath path;
        path.addRect(QRectF(base).adjusted(5, 5, -5, -5));
        s.setPath(path);
    }
    return s;
}

// A shown page holding the shapes, given in page units, at the zoom.
struct ShownPage
{
    // Shapes go in before the zoom is set, so their rectangles count as page units and the zoom
    // then derives the displayed ones. The widget grows by the same factor, 600 x 600 at zoom 2,
    // so that points given in displayed pixels still fall on it.
    ShownPage(const QVector<Shape>& shapes, double zoom)
        : page(nullptr, 300, 300)
    {
        for (const Shape& s : shapes)
            page.addShape(s);
        page.setZoom(zoom, false);
        page.setGeometry(0, 0, int(300 * zoom), int(300 * zoom));
        page.show();
        // Tests start with no current shape, so a later currentIndex() of 0 is the gesture's
        // doing.
        page.setCurrentIndex(-1);
    }
    DocPage page;
};

// One character per shape in page order, so "11100" means the first three of five are selected. A
// failed comparison then shows at once which shapes differ.
QString selectedFlags(const DocPage& page)
{
    QString flags;
    for (const Shape& s : page.shapes())
        flags += s.isSelected() ? '1' : '0';
    return flags;
}

} // namespace

// Qt Test finds the tests through the private slots and runs them in the order declared. A slot
// ending in _data fills the table for the slot of the same name and is not run as a test itself.
class tst_PageGestures : public QObject
{
    Q_OBJECT

private slots:
    void handleGestures_data();
    void handleGestures();
    void setShapeRectBoundsCorners_data();
    void setShapeRectBoundsCorners();
    void pathMovesWithItsBox_data();
    void pathMovesWithItsBox();
    void hoverCursors_data();
    void hoverCursors();
    void rubberBand_data();
    void rubberBand();
    void dragSelectionMovesAllOfIt();
    void typedLinesMoveTogetherAndComeBack();
    void pressOnUnselectedShapeDropsSelection();
    void lockedFieldsOnlyDrawBands();
    void toolClick_data();
    void toolClick();
    void toolClickWithoutEditor();
    void rightClickDropsTool();
    void textAndImageToolsReportTheClick_data();
    void textAndImageToolsReportTheClick();
    void toolEscape();
    void importingPageRefusesGestures();
};

void tst_PageGestures::handleGestures_data()
{
    // Names and types must match the QFETCH calls in handleGestures(), and the values of a row
    // follow this column order. Shape types are cast to int in the rows for that reason.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QRect>("base");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("displayed");
    QTest::addColumn<QRect>("baseAfter");
    QTest::addColumn<int>("records");

    // 40 x 30 page units at 20, 20: displayed 20..59 x 20..49 at zoom 1, 40..118 x 40..98 at 2.
    const QRect box(20, 20, 40, 30);
    QTest::newRow("image, bottom-right handle +20 +10")
        << int(Shape::Image) << 1.0 << box << QPoint(57, 47) << QPoint(77, 57)
        << corners(20, 20, 79, 59) << corners(20, 20, 79, 59) << 1;
    // Sizes are divided by the zoom and truncated. The drag makes the display 40..138 x 40..108,
    // that is 99 x 69 pixels; halved, this gives 49 x 34 units, hence 20..68 x 20..53.
    QTest::newRow("image, bottom-right handle +20 +10 at zoom 2")
        << int(Shape::Image) << 2.0 << box << QPoint(116, 96) << QPoint(136, 106)
        << corners(40, 40, 138, 108) << corners(20, 20, 68, 53) << 1;
    // The left edge goes from 20 to 70, past the right edge at 59. The width stops at 15 instead
    // of turning negative, so the shape ends up at 70..84.
    QTest::newRow("image, left-middle handle 50 right: 15 wide, right edge pushed")
        << int(Shape::Image) << 1.0 << box << QPoint(20, 34) << QPoint(70, 34)
        << corners(70, 20, 84, 49) << corners(70, 20, 84, 49) << 1;
    // The minimum of 15 holds in displayed pixels: 140..154 on screen, and 15 / 2 truncated to 7
    // units gives 70..76. The height keeps its 20..49, since this handle does not touch it;
    // recomputing it from 59 pixels would give 29 units and lose one.
    QTest::newRow("image, left-middle handle 100 right at zoom 2")
        << int(Shape::Image) << 2.0 << box << QPoint(40, 69) << QPoint(140, 69)
        << corners(140, 40, 154, 98) << corners(70, 20, 76, 49) << 1;
    QTest::newRow("image moved by its middle")
        << int(Shape::Image) << 1.0 << box << QPoint(40, 35) << QPoint(50, 40)
        << corners(30, 25, 69, 54) << corners(30, 25, 69, 54) << 1;
    // Moving keeps the zoom-1 size: 79 displayed pixels would truncate to 39 units.
    QTest::newRow("image moved at zoom 2 keeps its size")
        << int(Shape::Image) << 2.0 << box << QPoint(80, 70) << QPoint(100, 80)
        << corners(60, 50, 138, 108) << corners(30, 25, 69, 54) << 1;
    // In so small a shape the handles overlap, and even its top-left pixel counts as the
    // bottom-right handle. The right and bottom edges go from 24 to 34 while the top-left corner
    // stays.
    QTest::newRow("image 5 x 5: the bottom-right handle wins")
        << int(Shape::Image) << 1.0 << QRect(20, 20, 5, 5) << QPoint(20, 20) << QPoint(30, 30)
        << corners(20, 20, 34, 34) << corners(20, 20, 34, 34) << 1;
    // Displayed at 40..48, the shape grows to 40..58, 19 pixels; halved and truncated that is 9
    // units, 20..28.
    QTest::newRow("image 5 x 5 at zoom 2: the bottom-right handle wins")
        << int(Shape::Image) << 2.0 << QRect(20, 20, 5, 5) << QPoint(42, 42) << QPoint(52, 52)
        << corners(40, 40, 58, 58) << corners(20, 20, 28, 28) << 1;
    QTest::newRow("check box, top-middle handle 10 up")
        << int(Shape::CheckBox) << 1.0 << box << QPoint(39, 22) << QPoint(39, 12)
        << corners(20, 10, 59, 49) << corners(20, 10, 59, 49) << 1;
    // A text is moved, not resized, by its top-left handle: the box shifts by 10, 5 and stays 40 x
    // 30.
    QTest::newRow("text, top-left handle moves it")
        << int(Shape::Text) << 1.0 << box << QPoint(22, 22) << QPoint(32, 27)
        << corners(30, 25, 69, 54) << corners(30, 25, 69, 54) << 1;
    QTest::newRow("text, top-left handle at zoom 2")
        << int(Shape::Text) << 2.0 << box << QPoint(42, 42) << QPoint(62, 52)
        << corners(60, 50, 138, 108) << corners(30, 25, 69, 54) << 1;
    // For a text this handle does nothing: no change and no undo record. The test still expects
    // the press to make the shape current and the gesture to emit reloadDoc once.
    QTest::newRow("text, bottom-right handle leaves it")
        << int(Shape::Text) << 1.0 << box << QPoint(57, 47) << QPoint(77, 57)
        << corners(20, 20, 59, 49) << corners(20, 20, 59, 49) << 0;
    QTest::newRow("path, bottom-right handle at zoom 2 leaves it")
        << int(Shape::Path) << 2.0 << box << QPoint(116, 96) << QPoint(136, 106)
        << corners(40, 40, 118, 98) << corners(20, 20, 59, 49) << 0;
    QTest::newRow("path, top-left handle moves it")
        << int(Shape::Path) << 1.0 << box << QPoint(22, 22) << QPoint(32, 27)
        << corners(30, 25, 69, 54) << corners(30, 25, 69, 54) << 1;
}

// Press, one move and the release; one record per shape the drag changed, and undo
// brings the shape back whole.
void tst_PageGestures::handleGestures()
{
    QFETCH(int, type);
    QFETCH(double, zoom);
    QFETCH(QRect, base);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, displayed);
    QFETCH(QRect, baseAfter);
    QFETCH(int, records);
    ShownPage shown({ shapeAtBase(type, base) }, zoom);
    DocPage& page = shown.page;
    // Must be a copy, since the drag changes the page's shape and the undo is compared with this
    // state.
    const Shape before = page.shapes().at(0);
    QSignalSpy reload(&page, &DocPage::reloadDoc);

    drag(&page, from, to);
    const Shape& after = page.shapes().at(0);
    QCOMPARE(after.rect(), displayed);
    QCOMPARE(after.baseRect(), baseAfter);
    QCOMPARE(page.undoStack().size(), records);
    QCOMPARE(reload.count(), 1);
    QCOMPARE(page.currentIndex(), 0);
    // The release has to end the drag, or later pointer moves would still carry a shape along.
    QCOMPARE(page.dragIndex(), -1);

    // In the rows with 0 records this runs on an empty stack and must change nothing.
    page.undo();
    QVERIFY(sameShape(page.shapes().at(0), before));
}

void tst_PageGestures::setShapeRectBoundsCorners_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("rect");

    // Each coordinate still fits a 32-bit int, whose limit is 2147483647, but doubling one for
    // zoom 2 would not.
    const QRect far(QPoint(2000000000, -2100000000), QPoint(2140000000, -2000000000));
    // From -2100000000 to 2100000000 the width is 4200000001, more than an int can hold, so
    // anything that computes it in int overflows although both corners are valid.
    const QRect wide(QPoint(-2100000000, 0), QPoint(2100000000, 10));
    for (int type : { Shape::Image, Shape::Text, Shape::Path, Shape::TextField }) {
        const QByteArray kind = Shape::typeName(type).toLatin1();
        QTest::newRow(kind + " far away") << type << far;
        QTest::newRow(kind + " wider than int") << type << wide;
    }
}

// Whatever rectangle it is given, the shape's corners stay inside the coordinate bound at
// zoom 1 and at the page's zoom, so nothing derived from them overflows.
void tst_PageGestures::setShapeRectBoundsCorners()
{
    QFETCH(int, type);
    QFETCH(QRect, rect);
    ShownPage shown({ shapeAtBase(type, QRect(20, 20, 40, 30)) }, 2.0);
    shown.page.setShapeRect(QStringLiteral("1"), rect, true);
    const Shape& s = shown.page.shapes().at(0);
    // A 64-bit bound makes the sums below 64-bit too, and the coordinates are widened before qAbs,
    // because the absolute value of the smallest int does not fit an int.
    const qint64 bound = ModelLimits::kMaxCoordinate;
    for (const QPoint& c : { s.baseRect().topLeft(), s.baseRect().bottomRight() })
        QVERIFY2(qAbs(qint64(c.x())) <= bound && qAbs(qint64(c.y())) <= bound,
                 qPrintable(QStringLiteral("%1, %2").arg(c.x()).arg(c.y())));
    // Displayed corners are about twice the base ones at zoom 2, so the limit is doubled, with a
    // margin of 80 pixels.
    for (const QPoint& c : { s.rect().topLeft(), s.rect().bottomRight() })
        QVERIFY2(qAbs(qint64(c.x())) <= 2 * bound + 80 && qAbs(qint64(c.y())) <= 2 * bound + 80,
                 qPrintable(QStringLiteral("%1, %2").arg(c.x()).arg(c.y())));
}

void tst_PageGestures::pathMovesWithItsBox_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // The shift is in floating point because a path keeps fractions that an integer rectangle
    // cannot: 15 pixels at zoom 2 are 7.5 page units.
    QTest::addColumn<QPointF>("baseShift");

    QTest::newRow("zoom 1") << 1.0 << QPoint(40, 35) << QPoint(50, 40) << QPointF(10, 5);
    QTest::newRow("zoom 2") << 2.0 << QPoint(80, 70) << QPoint(95, 80) << QPointF(7.5, 5);
}

void tst_PageGestures::pathMovesWithItsBox()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPointF, baseShift);
    ShownPage shown({ shapeAtBase(Shape::Path, QRect(20, 20, 40, 30)) }, zoom);
    const Shape before = shown.page.shapes().at(0);
    drag(&shown.page, from, to);
    const Shape& after = shown.page.shapes().at(0);
    // The base outline must shift by the drag divided by the zoom, the displayed one by the full
    // pixel distance. Were only one of them moved, the outline would part from its box or jump
    // back at the next zoom.
    QCOMPARE(after.basePath().boundingRect(), before.basePath().boundingRect().translated(baseShift));
    QCOMPARE(after.path().boundingRect(), before.path().boundingRect().translated(to - from));
}

void tst_PageGestures::hoverCursors_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("cursor");

    // An image at 20..59 x 20..49, a text 100 to the right, a path 200 to the right.
    QTest::newRow("image bottom-right") << QPoint(57, 47) << int(Qt::SizeFDiagCursor);
    // The points lie inside the handles, a few pixels in from the edges of 20..59 x 20..49.
    // Opposite handles share a cursor, so the two diagonals and the two axes each appear twice.
    QTest::newRow("image bottom-middle") << QPoint(39, 47) << int(Qt::SizeVerCursor);
    QTest::newRow("image bottom-left") << QPoint(22, 47) << int(Qt::SizeBDiagCursor);
    QTest::newRow("image top-left") << QPoint(22, 22) << int(Qt::SizeFDiagCursor);
    QTest::newRow("image top-middle") << QPoint(39, 22) << int(Qt::SizeVerCursor);
    QTest::newRow("image top-right") << QPoint(57, 22) << int(Qt::SizeBDiagCursor);
    QTest::newRow("image right-middle") << QPoint(57, 34) << int(Qt::SizeHorCursor);
    QTest::newRow("image left-middle") << QPoint(22, 34) << int(Qt::SizeHorCursor);
    QTest::newRow("image inside") << QPoint(40, 35) << int(Qt::ArrowCursor);
    // Handles that do not resize must not promise it: texts and paths keep the arrow, even at the
    // path's top-left handle, where a drag would move it.
    QTest::newRow("text bottom-right") << QPoint(157, 47) << int(Qt::ArrowCursor);
    QTest::newRow("path top-left") << QPoint(222, 22) << int(Qt::ArrowCursor);
    QTest::newRow("empty page") << QPoint(150, 200) << int(Qt::ArrowCursor);
}

void tst_PageGestures::hoverCursors()
{
    QFETCH(QPoint, point);
    QFETCH(int, cursor);
    ShownPage shown({ shapeAtBase(Shape::Image, QRect(20, 20, 40, 30)),
                      shapeAtBase(Shape::Text, QRect(120, 20, 40, 30)),
                      shapeAtBase(Shape::Path, QRect(220, 20, 40, 30)) },
                    1.0);
    DocPage& page = shown.page;
    // First over a resize handle, so every row shows what the pointer changes.
    moveTo(&page, QPoint(57, 47), Qt::NoButton);
    QCOMPARE(page.cursor().shape(), Qt::SizeFDiagCursor);
    // No button is held, so this is plain hovering. Starting from the diagonal cursor, the rows
    // that expect the arrow fail if the page merely leaves the old cursor in place.
    moveTo(&page, point, Qt::NoButton);
    QCOMPARE(int(page.cursor().shape()), cursor);
    QCOMPARE(page.hoverIndex(), page.shapeAt(point));
}

void tst_PageGestures::rubberBand_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("multi");

    // Three boxes at 10..29, 60..79 in page units, one larger at 100..149, and a
    // one-unit shape at 201, 201.
    QTest::newRow("band over three") << 1.0 << QPoint(5, 5) << QPoint(85, 85) << "11100" << true;
    QTest::newRow("band drawn up and to the left")
        << 1.0 << QPoint(85, 85) << QPoint(5, 5) << "11100" << true;
    // The band is drawn in displayed pixels: 10..170 at zoom 2 covers 5..85 in page units, the
    // same area as the first row.
    QTest::newRow("band over three at zoom 2")
        << 2.0 << QPoint(10, 10) << QPoint(170, 170) << "11100" << true;
    // The band 55..120 reaches into the box at 100..149 without enclosing it, and the three small
    // boxes lie partly or wholly outside, so nothing is selected.
    QTest::newRow("band cutting the large box selects only whole ones")
        << 1.0 << QPoint(55, 55) << QPoint(120, 120) << "00000" << false;
    // The band covers 200..201 both ways, just enough to enclose the one-unit shape at 201, 201. A
    // single selected shape does not count as a multi-selection.
    QTest::newRow("click on empty space: a 2 x 2 band")
        << 1.0 << QPoint(200, 200) << QPoint(200, 200) << "00001" << false;
}

void tst_PageGestures::rubberBand()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, selected);
    QFETCH(bool, multi);
    ShownPage shown({ shapeAtBase(Shape::Image, QRect(10, 10, 20, 20)),
                      shapeAtBase(Shape::Image, QRect(60, 10, 20, 20)),
                      shapeAtBase(Shape::Image, QRect(10, 60, 20, 20)),
                      shapeAtBase(Shape::Image, QRect(100, 100, 50, 50)),
                      shapeAtBase(Shape::Image, QRect(201, 201, 1, 1)) },
                    zoom);
    DocPage& page = shown.page;
    page.selectAllShapes(); // a band replaces what was selected
    QSignalSpy reload(&page, &DocPage::reloadDoc);
    press(&page, from);
    QVERIFY(page.isRubberBandActive());
    QCOMPARE(page.currentIndex(), -1);
    // The click row sends press and release with no move between them, so the band must also work
    // when it was never dragged.
    if (to != from)
        moveTo(&page, to);
    release(&page, to);
    QVERIFY(!page.isRubberBandActive());
    QCOMPARE(selectedFlags(page), selected);
    QCOMPARE(page.isMultiSelection(), multi);
    QCOMPARE(page.selection().size(), selected.count('1'));
    // The selection is kept as undo records. The shape copies in them must have the selected flag
    // cleared, although the page's own shapes are selected, so that putting one back does not
    // bring a selection with it.
    for (const UndoRecord& r : page.selection())
        QVERIFY(!r.shape.isSelected());
    // Selecting changes no shape, so there is nothing to undo.
    QVERIFY(page.undoStack().isEmpty());
    QCOMPARE(reload.count(), 1);
}

// Every drag of a selection pushes a record for each shape it moved, also the second drag
// of the same selection, and undo takes them back one by one.
void tst_PageGestures::dragSelectionMovesAllOfIt()
{
    ShownPage shown({ shapeAtBase(Shape::Image, QRect(10, 10, 20, 20)),
                      shapeAtBase(Shape::CheckBox, QRect(60, 10, 20, 20)),
                      shapeAtBase(Shape::Text, QRect(10, 60, 20, 20)),
                      shapeAtBase(Shape::Image, QRect(200, 200, 20, 20)) },
                    1.0);
    DocPage& page = shown.page;
    const QList<Shape> original = page.shapes();
    // The band 5..85 encloses the first three shapes; the fourth, at 200, 200, is the control that
    // must never move.
    drag(&page, QPoint(5, 5), QPoint(85, 85));
    QCOMPARE(selectedFlags(page), QStringLiteral("1110"));

    drag(&page, QPoint(70, 20), QPoint(80, 25)); // inside the check box, off its handles
    QCOMPARE(page.undoStack().size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(page.shapes().at(i).rect().topLeft(), original.at(i).rect().topLeft() + QPoint(10, 5));
    QCOMPARE(page.shapes().at(3).rect(), original.at(3).rect());
    QCOMPARE(selectedFlags(page), QStringLiteral("1110"));

    // The check box now lies at 70..89 x 15..34, so the press hits it near its middle again. A
    // move of a single pixel is enough for three more records.
    drag(&page, QPoint(80, 25), QPoint(81, 25));
    QCOMPARE(page.undoStack().size(), 6);

    // These three undos take back only the second drag, which leaves the shapes at the 10, 5
    // offset of the first.
    for (int undone = 0; undone < 3; ++undone)
        page.undo();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(page.shapes().at(i).rect().topLeft(), original.at(i).rect().topLeft() + QPoint(10, 5));
    // Records come off in reverse page order, one shape at a time: the text is back in place while
    // the check box is still shifted.
    page.undo();
    QCOMPARE(page.shapes().at(2).rect(), original.at(2).rect());
    QCOMPARE(page.shapes().at(1).rect().topLeft(), original.at(1).rect().topLeft() + QPoint(10, 5));
    page.undo();
    page.undo();
    for (int i = 0; i < 4; ++i) {
        Shape expected = original.at(i);
        expected.setSelected(i < 3); // undo leaves the selection as it is
        QVERIFY2(sameShape(page.shapes().at(i), expected), qPrintable(QString::number(i)));
    }
    QVERIFY(page.undoStack().isEmpty());
}

// Typed text arrives as one selected object per line; dragging one line moves them all,
// and undo must bring every line back, not only the one under the pointer.
void tst_PageGestures::typedLinesMoveTogetherAndComeBack()
{
    Document doc(nullptr, 400, 300);
    doc.show();
    doc.addPage(true, 400, 300);
    QCOMPARE(doc.loadFontFile("DejaVu Sans", "DejaVu Sans", qPrintable(TestFace::dejaVuSans())), 0);
    doc.addText(QRect(20, 20, 300, 30), QStringLiteral("first\nsecond\nthird"), Qt::black, 0, 14);
    DocPage* page = doc.currentPage();
    // Each line break starts a new shape, so the three lines make three shapes.
    QCOMPARE(page->shapes().size(), 3);
    const QList<Shape> original = page->shapes();
    // Left of the middle, so the press takes no handle of the line.
    const QPoint grab(original.at(1).rect().left() + 20, original.at(1).rect().center().y());
    // Only the second line is pressed, yet the other two must follow by the same 30, 40 because
    // they are selected as well.
    drag(page, grab, grab + QPoint(30, 40));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(page->shapes().at(i).rect().topLeft(), original.at(i).rect().topLeft() + QPoint(30, 40));
    QCOMPARE(page->undoStack().size(), 3);
    // Ends only because every undo() takes a record off the stack.
    while (!page->undoStack().isEmpty())
        page->undo();
    // The lines were selected before the drag and undo keeps the selection, so the copies compare
    // equal without adjusting that flag.
    for (int i = 0; i < 3; ++i)
        QVERIFY(sameShape(page->shapes().at(i), original.at(i)));
}

void tst_PageGestures::pressOnUnselectedShapeDropsSelection()
{
    ShownPage shown({ shapeAtBase(Shape::Image, QRect(10, 10, 20, 20)),
                      shapeAtBase(Shape::Image, QRect(60, 10, 20, 20)),
                      shapeAtBase(Shape::Image, QRect(150, 150, 20, 20)) },
                    1.0);
    DocPage& page = shown.page;
    const QList<Shape> original = page.shapes();
    drag(&page, QPoint(5, 5), QPoint(85, 35));
    QCOMPARE(selectedFlags(page), QStringLiteral("110"));
    // The press lands in the middle of the third image, which is not in the selection. It drops
    // the selection and drags that image alone, so there is one record. The dragged image is not
    // marked selected either, hence "000".
    drag(&page, QPoint(160, 160), QPoint(170, 170));
    QCOMPARE(selectedFlags(page), QStringLiteral("000"));
    QVERIFY(!page.isMultiSelection());
    QCOMPARE(page.shapes().at(0).rect(), original.at(0).rect());
    QCOMPARE(page.shapes().at(1).rect(), original.at(1).rect());
    QCOMPARE(page.shapes().at(2).rect(), original.at(2).rect().translated(10, 10));
    QCOMPARE(page.undoStack().size(), 1);
}

void tst_PageGestures::lockedFieldsOnlyDrawBands()
{
    // Declared before the page, so it is destroyed after it and the face outlives the shape that
    // was given it.
    TestFace face(TestFace::dejaVuSans());
    Shape text = shapeAtBase(Shape::Text, QRect(100, 100, 60, 30));
    text.setFace(face.face());
    ShownPage shown({ shapeAtBase(Shape::CheckBox, QRect(30, 30, 20, 20)), text }, 1.0);
    DocPage& page = shown.page;
    page.setLockFields(true);
    moveTo(&page, QPoint(40, 40), Qt::NoButton);
    QCOMPARE(page.hoverIndex(), -1);
    // The press is inside the check box at 30..49, where an unlocked page would take hold of it.
    // With the fields locked it starts a band, as on empty space.
    press(&page, QPoint(40, 40));
    QCOMPARE(page.currentIndex(), -1);
    QCOMPARE(page.dragIndex(), -1);
    QVERIFY(page.isRubberBandActive());
    // The detour tells where the band starts: counted from this point it would span 25..60 and
    // enclose the check box, while from the press at 40, 40 it does not.
    moveTo(&page, QPoint(25, 25));
    moveTo(&page, QPoint(60, 60));
    release(&page, QPoint(60, 60));
    QCOMPARE(page.shapes().at(0).rect(), QRect(30, 30, 20, 20));
    QVERIFY(page.undoStack().isEmpty());
    // The band ran from the press; no shape lies wholly inside 40..60.
    QCOMPARE(selectedFlags(page), QStringLiteral("00"));
    // Started outside the box, the band 25..60 encloses 30..49. Locking stops moving and editing,
    // not selecting by band.
    drag(&page, QPoint(25, 25), QPoint(60, 60));
    QCOMPARE(selectedFlags(page), QStringLiteral("10"));
    doubleClick(&page, QPoint(120, 110));
    QVERIFY(!page.editor());
    QCOMPARE(page.currentIndex(), -1);
}

void tst_PageGestures::toolClick_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("type");
    QTest::addColumn<QRect>("displayed");
    QTest::addColumn<QRect>("base");
    QTest::addColumn<int>("fieldKind");
    QTest::addColumn<int>("fieldFlags");
    QTest::addColumn<QString>("fieldName");

    // Every click at (100, 200).
    QTest::newRow("check box")
        << int(DocPage::CheckBoxTool) << 1.0 << int(Shape::CheckBox) << corners(100, 200, 130, 230)
        << corners(100, 200, 130, 230) << 3 << 0 << "CheckBox";
    // A new field is sized in page units and scaled up: 31 units become 62 pixels, so the display
    // runs from 100 to 161, not to twice the base edge of 80, which would be 160. The click point
    // itself is halved to 50, 100.
    QTest::newRow("check box at zoom 2")
        << int(DocPage::CheckBoxTool) << 2.0 << int(Shape::CheckBox) << corners(100, 200, 161, 261)
        << corners(50, 100, 80, 130) << 3 << 0 << "CheckBox";
    QTest::newRow("radio button")
        << int(DocPage::RadioBoxTool) << 1.0 << int(Shape::RadioBox) << corners(100, 200, 130, 230)
        << corners(100, 200, 130, 230) << 4 << 0x8000 << "Radio Box";
    QTest::newRow("combo box")
        << int(DocPage::ComboBoxTool) << 1.0 << int(Shape::ComboBox) << corners(100, 200, 150, 230)
        << corners(100, 200, 150, 230) << 5 << 0x420000 << "ComboBox";
    QTest::newRow("list box")
        << int(DocPage::ListBoxTool) << 1.0 << int(Shape::ListBox) << corners(100, 200, 150, 250)
        << corners(100, 200, 150, 250) << 6 << 0x400000 << "ListBox";
    QTest::newRow("text field")
        << int(DocPage::TextFieldTool) << 1.0 << int(Shape::TextField)
        << corners(100, 200, 150, 230) << corners(100, 200, 150, 230) << 1 << 0xC00000
        << "TextField";
    QTest::newRow("push button at zoom 2")
        << int(DocPage::PushButtonTool) << 2.0 << int(Shape::PushButton)
        << corners(100, 200, 201, 261) << corners(50, 100, 100, 130) << 2 << 0x10000
        << "PushButton";
    QTest::newRow("signature")
        << int(DocPage::SignatureTool) << 1.0 << int(Shape::Signature)
        << corners(100, 200, 130, 230) << corners(100, 200, 130, 230) << 7 << 0 << "Signature";
}

void tst_PageGestures::toolClick()
{
    QFETCH(int, tool);
    QFETCH(double, zoom);
    QFETCH(int, type);
    QFETCH(QRect, displayed);
    QFETCH(QRect, base);
    QFETCH(int, fieldKind);
    QFETCH(int, fieldFlags);
    QFETCH(QString, fieldName);
    RecordingPropertiesEditor editor;
    ShownPage shown({}, zoom);
    DocPage& page = shown.page;
    // Has to be set before the click, since the click that creates the field also opens the
    // editor.
    page.setFieldPropertiesEditor(&editor);
    page.setTool(tool);
    QCOMPARE(page.cursor().shape(), Qt::CrossCursor);
    press(&page, QPoint(100, 200));
    release(&page, QPoint(100, 200));

    // A tool serves one click and then resets to 0.
    QCOMPARE(page.tool(), 0);
    QCOMPARE(page.shapes().size(), 1);
    const Shape& made = page.shapes().at(0);
    QCOMPARE(made.type(), type);
    QVERIFY(made.isField());
    QCOMPARE(made.name(), Shape::typeName(type));
    QCOMPARE(made.rect(), displayed);
    QCOMPARE(made.baseRect(), base);
    // The properties carry the displayed rectangle, not the base one; the zoom 2 rows tell them
    // apart.
    QCOMPARE(made.fieldProperties().rect, displayed);
    QCOMPARE(made.fieldProperties().fieldKind, fieldKind);
    QCOMPARE(made.fieldProperties().fieldFlags, fieldFlags);
    QCOMPARE(made.fieldProperties().name, fieldName);
    QCOMPARE(page.currentIndex(), 0);
    // The properties editor opened at once on the new field; creating pushes nothing.
    QCOMPARE(editor.calls, 1);
    QCOMPARE(editor.seen.fieldKind, fieldKind);
    QCOMPARE(editor.names, QVector<QString> { fieldName });
    QVERIFY(page.undoStack().isEmpty());
    QCOMPARE(page.cursor().shape(), Qt::ArrowCursor);
}

// Without a properties editor the click must still create the field and reset the tool.
void tst_PageGestures::toolClickWithoutEditor()
{
    ShownPage shown({}, 1.0);
    shown.page.setTool(DocPage::CheckBoxTool);
    press(&shown.page, QPoint(10, 10));
    release(&shown.page, QPoint(10, 10));
    QCOMPARE(shown.page.shapes().size(), 1);
    QCOMPARE(shown.page.tool(), 0);
}

// A right click cancels the tool: no shape is made, and the arrow replaces the cross.
void tst_PageGestures::rightClickDropsTool()
{
    ShownPage shown({}, 1.0);
    shown.page.setTool(DocPage::ListBoxTool);
    press(&shown.page, QPoint(10, 10), Qt::RightButton);
    release(&shown.page, QPoint(10, 10), Qt::RightButton);
    QVERIFY(shown.page.shapes().isEmpty());
    QCOMPARE(shown.page.tool(), 0);
    QCOMPARE(shown.page.cursor().shape(), Qt::ArrowCursor);
}

void tst_PageGestures::textAndImageToolsReportTheClick_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("type");
    QTest::newRow("text") << int(DocPage::TextTool) << int(Shape::Text);
    QTest::newRow("image") << int(DocPage::ImageTool) << int(Shape::Image);
}

void tst_PageGestures::textAndImageToolsReportTheClick()
{
    QFETCH(int, tool);
    QFETCH(int, type);
    ShownPage shown({}, 2.0);
    // For these two tools the page adds no shape itself. It emits the type and the click point,
    // and leaves the creation to whoever is connected.
    QSignalSpy control(&shown.page, &DocPage::add_new_control);
    shown.page.setTool(tool);
    press(&shown.page, QPoint(70, 80));
    release(&shown.page, QPoint(70, 80));
    QVERIFY(shown.page.shapes().isEmpty());
    QCOMPARE(shown.page.tool(), 0);
    QCOMPARE(control.count(), 1);
    QCOMPARE(int(control.at(0).at(0).value<Shape::Type>()), type);
    // The point is reported in displayed pixels; converted to page units at zoom 2 it would be 35,
    // 40.
    QCOMPARE(control.at(0).at(1).toPoint(), QPoint(70, 80));
}

// The main window's Escape: tool 0 and the arrow; the next click makes nothing.
void tst_PageGestures::toolEscape()
{
    ShownPage shown({}, 1.0);
    shown.page.setTool(DocPage::CheckBoxTool);
    moveTo(&shown.page, QPoint(30, 40), Qt::NoButton);
    shown.page.setTool(0);
    QCOMPARE(shown.page.tool(), 0);
    QCOMPARE(shown.page.cursor().shape(), Qt::ArrowCursor);
    press(&shown.page, QPoint(30, 40));
    release(&shown.page, QPoint(30, 40));
    QVERIFY(shown.page.shapes().isEmpty());
}

void tst_PageGestures::importingPageRefusesGestures()
{
    ShownPage shown({ shapeAtBase(Shape::Image, QRect(20, 20, 40, 30)) }, 1.0);
    DocPage& page = shown.page;
    // Set after the page is filled, so the image is there to be grabbed. The drag below starts at
    // its middle and would otherwise move it by 20, 10.
    page.setImporting(true);
    drag(&page, QPoint(40, 35), QPoint(60, 45));
    page.setTool(DocPage::CheckBoxTool);
    press(&page, QPoint(150, 150));
    QCOMPARE(page.shapes().size(), 1);
    QCOMPARE(page.shapes().at(0).rect(), QRect(20, 20, 40, 30));
    QCOMPARE(page.currentIndex(), -1);
    // Choosing a tool has no lasting effect while importing: after the press it reads 0 and no
    // field was added.
    QCOMPARE(page.tool(), 0);
    QVERIFY(page.undoStack().isEmpty());
}

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_PageGestures)
#include "tst_PageGestures.moc"
