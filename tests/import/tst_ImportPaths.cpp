// Paths as they reach the document: their points in page coordinates (turned with the
// page), the brush, the pen with its width, cap, join, miter limit and dash, and the fill
// rule, for each painting operator.

#include "GraphicsFixtures.h"
#include "MutoolTrace.h"
#include "PdfErrorRecorder.h"

#include <QtTest>

// These declarations let the enums serve as types for QTest::addColumn and QFETCH. They have to
// stand outside any namespace and before the first use in a data function.
Q_DECLARE_METATYPE(Qt::PenCapStyle)
Q_DECLARE_METATYPE(Qt::PenJoinStyle)
Q_DECLARE_METATYPE(Qt::FillRule)

namespace {

using GraphicsFixtures::Import;

// Flattens the path into its elements and drops their kind. A move or a line is one point, while a
// cubic curve is three: both control points and then the end point.
QVector<QPointF> pointsOf(const QPainterPath& path)
{
    QVector<QPointF> points;
    for (int i = 0; i < path.elementCount(); ++i)
        points.append(QPointF(path.elementAt(i)));
    return points;
}

// Compares each axis by itself, so the tolerance describes a square around the point and not a
// circle.
bool near(const QPointF& a, const QPointF& b, double tolerance = 1e-3)
{
    return std::abs(a.x() - b.x()) <= tolerance && std::abs(a.y() - b.y()) <= tolerance;
}

} // namespace

class tst_ImportPaths : public QObject
{
    Q_OBJECT

private slots:
    void points_data();
    void points();
    void paintingOperators_data();
    void paintingOperators();
    void pens_data();
    void pens();
    void dashes_data();
    void dashes();
    void turnedPages_data();
    void turnedPages();
    void pathsFollowMutool_data();
    void pathsFollowMutool();
    // Has no _data partner, so it runs once with the content it builds itself.
    void hostileNumbersStayBounded();
};

void tst_ImportPaths::points_data()
{
    // Rows give page content and the points of the single path object that must come out of it,
    // already in the document's downward coordinates.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVector<QPointF>>("points");
    using P = QVector<QPointF>;
    // The page is 600 x 800: y turns downward from the top.
    QTest::newRow("a line") << QByteArray("10 10 m 20 10 l S") << P { { 10, 790 }, { 20, 790 } };
    // The 100 x 50 rectangle doubles to 200 x 100, so its upper edge lies at 800 - 100 = 700. The
    // fifth point repeats the first because re closes its subpath.
    QTest::newRow("re under a scaling CTM, closed")
        << QByteArray("2 0 0 2 0 0 cm 0 0 100 50 re f")
        << P { { 0, 800 }, { 200, 800 }, { 200, 700 }, { 0, 700 }, { 0, 800 } };
    // The matrix sends (x, y) to (100 - y, 100 + x). The end point (10, 0) therefore lands on
    // (100, 110), which is 800 - 110 = 690 from the top.
    QTest::newRow("a CTM turned by 90 makes a line vertical")
        << QByteArray("0 1 -1 0 100 100 cm 0 0 m 10 0 l S") << P { { 100, 700 }, { 100, 690 } };
    // One move and one curve make four points: the start, two control points and the end.
    QTest::newRow("c") << QByteArray("0 0 m 10 20 30 40 50 60 c S")
                       << P { { 0, 800 }, { 10, 780 }, { 30, 760 }, { 50, 740 } };
    // v supplies just the second control point and the end. The first control point is the current
    // point, hence (0, 800) twice.
    QTest::newRow("v starts its curve at the current point")
        << QByteArray("0 0 m 10 10 20 20 v S") << P { { 0, 800 }, { 0, 800 }, { 10, 790 }, { 20, 780 } };
    // The counterpart of v: the given end point also serves as the second control point, so (20,
    // 780) appears twice.
    QTest::newRow("y ends its curve at its end point")
        << QByteArray("0 0 m 10 10 20 20 y S") << P { { 0, 800 }, { 10, 790 }, { 20, 780 }, { 20, 780 } };
    // The operands of the rejected v must not start a path either; the path begins with the later
    // m at (5, 5), which is 795 from the top.
    QTest::newRow("v without a current point does nothing")
        << QByteArray("10 10 20 20 v 5 5 m 6 6 l S") << P { { 5, 795 }, { 6, 794 } };
    QTest::newRow("l without a current point does nothing")
        << QByteArray("10 10 l 5 5 m 6 6 l S") << P { { 5, 795 }, { 6, 794 } };
    // Points are transformed when they are added, not when the path is painted. The first keeps
    // its place at x 10, and the second moves from x 10 to 110.
    QTest::newRow("a cm between points moves only the later ones")
        << QByteArray("10 10 m 1 0 0 1 100 0 cm 10 20 l S") << P { { 10, 790 }, { 110, 780 } };
    // n ends the path without producing an object, so the one object that points() expects is the
    // second path.
    QTest::newRow("n discards the path") << QByteArray("0 0 m 50 50 l n 5 5 m 6 6 l S") << P { { 5, 795 }, { 6, 794 } };
    // The first rectangle is used up by n as a clip. If it stayed in the path, f would deliver ten
    // points instead of five.
    QTest::newRow("re W n re f: the clip is dropped, the second fills")
        << QByteArray("0 0 50 50 re W n 10 10 5 5 re f")
        << P { { 10, 790 }, { 15, 790 }, { 15, 785 }, { 10, 785 }, { 10, 790 } };
    // W* marks the current path for clipping but does not consume it, so the f that follows still
    // has the rectangle to paint.
    QTest::newRow("re W* f fills the clipping path")
        << QByteArray("10 10 5 5 re W* f") << P { { 10, 790 }, { 15, 790 }, { 15, 785 }, { 10, 785 }, { 10, 790 } };
    // The path is not part of the state that q saves. Q also restores the matrix before the second
    // point is added, so x 20 is not doubled.
    QTest::newRow("q and Q keep the path") << QByteArray("10 10 m q 2 0 0 2 0 0 cm Q 20 10 l S")
                                           << P { { 10, 790 }, { 20, 790 } };
}

void tst_ImportPaths::points()
{
    QFETCH(QByteArray, content);
    QFETCH(QVector<QPointF>, points);
    Import import(GraphicsFixtures::onePage(content));
    QCOMPARE(import.result, 0);
    // Exactly one object is required, which also makes the index 0 below valid.
    QCOMPARE(import.builder.paths.size(), 1);
    QCOMPARE(pointsOf(import.builder.paths[0].path), points);
    // The page passed to the document counts from 0.
    QCOMPARE(import.builder.paths[0].page, 0);
}

// The closed column tells whether the operator itself closes the path. The fill operators leave it
// open, since filling needs no added point. Operators that do not fill with the even-odd rule
// expect the winding rule, plain strokes included.
void tst_ImportPaths::paintingOperators_data()
{
    QTest::addColumn<QByteArray>("op");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("filled");
    QTest::addColumn<bool>("stroked");
    QTest::addColumn<Qt::FillRule>("rule");
    QTest::newRow("S") << QByteArray("S") << false << false << true << Qt::WindingFill;
    QTest::newRow("s") << QByteArray("s") << true << false << true << Qt::WindingFill;
    QTest::newRow("f") << QByteArray("f") << false << true << false << Qt::WindingFill;
    QTest::newRow("F") << QByteArray("F") << false << true << false << Qt::WindingFill;
    QTest::newRow("f*") << QByteArray("f*") << false << true << false << Qt::OddEvenFill;
    QTest::newRow("B") << QByteArray("B") << false << true << true << Qt::WindingFill;
    QTest::newRow("B*") << QByteArray("B*") << false << true << true << Qt::OddEvenFill;
    QTest::newRow("b") << QByteArray("b") << true << true << true << Qt::WindingFill;
    QTest::newRow("b*") << QByteArray("b*") << true << true << true << Qt::OddEvenFill;
}

void tst_ImportPaths::paintingOperators()
{
    QFETCH(QByteArray, op);
    QFETCH(bool, closed);
    QFETCH(bool, filled);
    QFETCH(bool, stroked);
    QFETCH(Qt::FillRule, rule);
    // Red is set for filling and blue for stroking, so swapped colours would be noticed. The
    // operator is written twice to show that painting clears the path.
    Import import(GraphicsFixtures::onePage("1 0 0 rg 0 0 1 RG 10 10 m 20 10 l 20 20 l " + op + " " + op));
    QCOMPARE(import.result, 0);
    // The second painting operator finds no path: no object.
    QCOMPARE(import.builder.paths.size(), 1);
    const auto& call = import.builder.paths[0];
    const QPainterPath& path = call.path;
    // One move and two lines make three elements. Closing adds a fourth, a line back to the start,
    // because the last point differs from the first.
    QCOMPARE(path.elementCount(), closed ? 4 : 3);
    if (closed)
        QCOMPARE(QPointF(path.elementAt(3)), QPointF(10, 790));
    QCOMPARE(path.fillRule(), rule);
    // The unused half must be switched off outright: a fill without a stroke has NoPen, not a thin
    // or transparent pen, and a stroke without a fill has NoBrush.
    QCOMPARE(call.brush.style(), filled ? Qt::SolidPattern : Qt::NoBrush);
    if (filled)
        QCOMPARE(call.brush.color(), QColor(255, 0, 0));
    QCOMPARE(call.pen.style(), stroked ? Qt::SolidLine : Qt::NoPen);
    if (stroked)
        QCOMPARE(call.pen.color(), QColor(0, 0, 255));
}

// The content of a row is placed in front of a fixed stroked path, so it sets up the state that
// the pen is built from.
void tst_ImportPaths::pens_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<double>("width");
    QTest::addColumn<Qt::PenCapStyle>("cap");
    QTest::addColumn<Qt::PenJoinStyle>("join");
    QTest::addColumn<double>("miterLimit");
    QTest::addColumn<int>("alpha");
    // Without J and j PDF strokes with butt caps and miter joins (Qt's defaults would be
    // square and bevel); Qt's SVG miter join bevels past the limit as PDF does.
    QTest::newRow("PDF's defaults") << QByteArray("") << 1.0 << Qt::FlatCap << Qt::SvgMiterJoin << 10.0 << 255;
    // The line width is given in user units and the pen works in page units, so 2 x 3 = 6.
    QTest::newRow("width under a CTM scaled by 3") << QByteArray("3 0 0 3 0 0 cm 2 w") << 6.0 << Qt::FlatCap
                                                   << Qt::SvgMiterJoin << 10.0 << 255;
    // A pen has one width and cannot follow two different scales. The factor is the square root of
    // the determinant: sqrt(4 x 1) = 2, and 1.5 x 2 = 3.
    QTest::newRow("width under an uneven CTM: the root of the area")
        << QByteArray("4 0 0 1 0 0 cm 1.5 w") << 3.0 << Qt::FlatCap << Qt::SvgMiterJoin << 10.0 << 255;
    QTest::newRow("round cap and join") << QByteArray("1 J 1 j") << 1.0 << Qt::RoundCap << Qt::RoundJoin << 10.0 << 255;
    QTest::newRow("square cap, bevel join") << QByteArray("2 J 2 j") << 1.0 << Qt::SquareCap << Qt::BevelJoin << 10.0
                                            << 255;
    QTest::newRow("miter limit 4") << QByteArray("4 M") << 1.0 << Qt::FlatCap << Qt::SvgMiterJoin << 4.0 << 255;
    // The value is raised to 1 instead of being ignored, which would have left the default of 10.
    QTest::newRow("a miter limit below 1 is 1") << QByteArray("0.5 M") << 1.0 << Qt::FlatCap << Qt::SvgMiterJoin
                                                << 1.0 << 255;
    QTest::newRow("an unknown cap is butt") << QByteArray("7 J") << 1.0 << Qt::FlatCap << Qt::SvgMiterJoin << 10.0
                                            << 255;
    // The Round, Half and Over dictionaries are in the resources that pens() gives to every row;
    // LC and LJ act there like J and j.
    QTest::newRow("cap and join from the extended state")
        << QByteArray("/Round gs") << 1.0 << Qt::RoundCap << Qt::RoundJoin << 10.0 << 255;
    // CA 0.5 gives 0.5 x 255 = 127.5, which must become 128 and not be cut down to 127.
    QTest::newRow("stroke alpha, halves away from zero") << QByteArray("/Half gs") << 1.0 << Qt::FlatCap
                                                         << Qt::SvgMiterJoin << 10.0 << 128;
    QTest::newRow("a stroke alpha above 1 is opaque") << QByteArray("/Over gs") << 1.0 << Qt::FlatCap
                                                      << Qt::SvgMiterJoin << 10.0 << 255;
}

void tst_ImportPaths::pens()
{
    QFETCH(QByteArray, content);
    QFETCH(double, width);
    QFETCH(Qt::PenCapStyle, cap);
    QFETCH(Qt::PenJoinStyle, join);
    QFETCH(double, miterLimit);
    QFETCH(int, alpha);
    // The path is the same for all rows and has a corner. Green is set for the stroke, so the
    // colour check also covers the alpha that comes from the extended state.
    Import import(GraphicsFixtures::onePage(content + " 0 1 0 RG 10 10 m 20 10 l 20 20 l S",
                                            "<< /ExtGState << /Round << /LC 1 /LJ 1 >> /Half << /CA 0.5 >> "
                                            "/Over << /CA 2 >> >> >>"));
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.paths.size(), 1);
    const QPen& pen = import.builder.paths[0].pen;
    QCOMPARE(pen.widthF(), width);
    QCOMPARE(pen.capStyle(), cap);
    QCOMPARE(pen.joinStyle(), join);
    QCOMPARE(pen.miterLimit(), miterLimit);
    QCOMPARE(pen.color(), QColor(0, 255, 0, alpha));
}

// An empty pattern in a row means that a solid pen is expected; dashes() then ignores the offset.
void tst_ImportPaths::dashes_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QVector<qreal>>("pattern");
    QTest::addColumn<double>("offset");
    using D = QVector<qreal>;
    // Qt counts dashes in pen widths, PDF in user units.
    QTest::newRow("[3 2] 1 at width 1") << QByteArray("[3 2] 1 d") << D { 3, 2 } << 1.0;
    // The lengths are divided by the width: 6 / 2 = 3 and 3 / 2 = 1.5.
    QTest::newRow("[6 3] at width 2 is 3 and 1.5 widths") << QByteArray("2 w [6 3] 0 d") << D { 3, 1.5 } << 0.0;
    // The matrix cancels out. The pen becomes 2 wide and the dash of 3 becomes 6 long, which is
    // still 3 widths; the offset of 2 stays 2 for the same reason.
    QTest::newRow("under a CTM scaled by 2") << QByteArray("2 0 0 2 0 0 cm [3 2] 2 d") << D { 3, 2 } << 2.0;
    // There is no width to divide by, so the lengths are passed on as they are.
    QTest::newRow("a width-0 pen counts in units") << QByteArray("0 w [4 2] 0 d") << D { 4, 2 } << 0.0;
    // Qt wants pairs of dash and gap. PDF reuses a single length for both, so [3] means 3 on and 3
    // off.
    QTest::newRow("an odd array is repeated") << QByteArray("[3] 0 d") << D { 3, 3 } << 0.0;
    // With an odd count the second round swaps dashes and gaps, so the array has to be written out
    // twice to become a set of pairs.
    QTest::newRow("three lengths repeated to six") << QByteArray("[1 2 3] 0 d") << D { 1, 2, 3, 1, 2, 3 } << 0.0;
    // A dash of length 0 is a dot with round or square caps: Qt needs a length for it.
    QTest::newRow("a zero length becomes a dot") << QByteArray("1 J [0 4] 0 d") << D { 1.0 / 1024, 4 } << 0.0;
    // The D entry holds the array and the phase together, [[5 1] 2], and must have the effect of
    // the d operator.
    QTest::newRow("from the extended state") << QByteArray("/Dash gs") << D { 5, 1 } << 2.0;
    // A pattern whose lengths add up to zero never advances along the line, so it cannot be drawn
    // as dashes.
    QTest::newRow("all zero is solid") << QByteArray("[0 0] 0 d") << D {} << 0.0;
    QTest::newRow("a negative length is solid") << QByteArray("[3 -2] 0 d") << D {} << 0.0;
    // The second d has to remove the dashes set by the first, not leave them in force.
    QTest::newRow("[] is solid") << QByteArray("[3 2] 0 d [] 0 d") << D {} << 0.0;
}

void tst_ImportPaths::dashes()
{
    QFETCH(QByteArray, content);
    QFETCH(QVector<qreal>, pattern);
    QFETCH(double, offset);
    Import import(GraphicsFixtures::onePage(content + " 10 10 m 200 10 l S",
                                            "<< /ExtGState << /Dash << /D [[5 1] 2] >> >> >>"));
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.paths.size(), 1);
    const QPen& pen = import.builder.paths[0].pen;
    // A solid pen is recognised by its style alone, so the test returns before it compares pattern
    // and offset.
    if (pattern.isEmpty()) {
        QCOMPARE(pen.style(), Qt::SolidLine);
        return;
    }
    QCOMPARE(pen.style(), Qt::CustomDashLine);
    QCOMPARE(pen.dashPattern(), pattern);
    QCOMPARE(pen.dashOffset(), offset);
}

void tst_ImportPaths::turnedPages_data()
{
    QTest::addColumn<int>("rotation");
    QTest::addColumn<QPointF>("turned");
    // The page point (100, 50) of a 612 x 792 page.
    QTest::newRow("0") << 0 << QPointF(100, 50);
    // With W 612 and H 792, (100, 50) goes to (792 - 50, 100) = (742, 100).
    QTest::newRow("90: (H - y, x)") << 90 << QPointF(742, 100);
    QTest::newRow("180: (W - x, H - y)") << 180 << QPointF(512, 742);
    // Here x becomes y = 50, and y becomes 612 - 100 = 512. The row for -90 must give the same
    // point.
    QTest::newRow("270: (y, W - x)") << 270 << QPointF(50, 512);
    QTest::newRow("-90 is 270") << -90 << QPointF(50, 512);
}

void tst_ImportPaths::turnedPages()
{
    QFETCH(int, rotation);
    // The content's start (100, 742) lies 792 - 742 = 50 below the top, which is the unturned
    // point (100, 50) that the rows begin with.
    QFETCH(QPointF, turned);
    Import import(GraphicsFixtures::onePage("100 742 m 110 742 l S", "<< >>", {},
                                            "/MediaBox [0 0 612 792] /Rotate " + QByteArray::number(rotation)));
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.paths.size(), 1);
    QCOMPARE(QPointF(import.builder.paths[0].path.elementAt(0)), turned);
}

void tst_ImportPaths::pathsFollowMutool_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("rotation");
    // Two painted paths: a dashed stroke with a line and a curve, then a fill made of a rectangle
    // and a closed line. The widths, caps, joins and dashes all differ from the defaults, so a
    // value that is not carried over is noticed.
    const QByteArray shapes = "3 w 1 J 2 j 5 M [6 3] 1 d 10 10 m 60 10 l 30 40 50 80 90 20 c S "
                              "20 20 40 30 re 100 100 m 120 140 l h f";
    // The uneven scale has the determinant 6, so the pen of width 3 should be 3 x sqrt(6), about
    // 7.35.
    QTest::newRow("scaled") << "q 2 0 0 3 10 20 cm " + shapes + " Q" << 0;
    QTest::newRow("turned by 30 degrees") << "q 0.866 0.5 -0.5 0.866 200 100 cm " + shapes + " Q" << 0;
    // The determinant is -1 here, which is why pathsFollowMutool takes its absolute value before
    // the root.
    QTest::newRow("mirrored and sheared") << "q -1 0 0.5 1 400 50 cm " + shapes + " Q" << 0;
    QTest::newRow("page turned by 90") << "q 1.5 0 0 1.5 30 40 cm " + shapes + " Q" << 90;
    QTest::newRow("page turned by 180") << "q 0.866 0.5 -0.5 0.866 200 100 cm " + shapes + " Q" << 180;
    QTest::newRow("page turned by 270") << "q 2 0 0 3 10 20 cm " + shapes + " Q" << 270;
}

void tst_ImportPaths::pathsFollowMutool()
{
    QFETCH(QByteArray, content);
    QFETCH(int, rotation);
    // The same bytes go to mutool and to the importer, so any difference comes from the reading
    // and not from the file.
    const QByteArray pdf = GraphicsFixtures::onePage(content, "<< >>", {},
                                                     "/MediaBox [0 0 500 400] /Rotate " + QByteArray::number(rotation));
    const MutoolTrace::Page traced = MutoolTrace::trace(pdf);
    if (!traced.ok)
        QSKIP("mutool is not installed");
    Import import(pdf);
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.paths.size(), traced.paths.size());
    for (int i = 0; i < traced.paths.size(); ++i) {
        const MutoolTrace::Path& expected = traced.paths[i];
        const auto& call = import.builder.paths[i];
        const QVector<QPointF> points = pointsOf(call.path);
        // The importer may have more points than the trace but not fewer. Points are compared by
        // index, so any extra ones can only stand at the end.
        QVERIFY(points.size() >= expected.points.size());
        for (int p = 0; p < expected.points.size(); ++p)
            QVERIFY2(near(points[p], expected.transform.map(expected.points[p])),
                     qPrintable(QStringLiteral("path %1 point %2").arg(i).arg(p)));
        // A filled path has no pen to compare; its points have been checked by now.
        if (!expected.stroke)
            continue;
        // Pen width in page units; dash lengths in page units over the pen's width.
        const QTransform& t = expected.transform;
        // The same rule as for the pen width in pens_data: one factor for both directions, taken
        // from the area.
        const double scale = std::sqrt(std::abs(t.determinant()));
        QVERIFY(std::abs(call.pen.widthF() - expected.lineWidth * scale) < 1e-3);
        QCOMPARE(int(call.pen.capStyle()), int(expected.cap == 1 ? Qt::RoundCap : expected.cap == 2 ? Qt::SquareCap
                                                                                               : Qt::FlatCap));
        QCOMPARE(int(call.pen.joinStyle()), int(expected.join == 1 ? Qt::RoundJoin : expected.join == 2 ? Qt::BevelJoin
                                                                                                  : Qt::SvgMiterJoin));
        QCOMPARE(call.pen.miterLimit(), expected.miterLimit);
        const QVector<qreal> pattern = call.pen.dashPattern();
        // The dash array [6 3] already has an even count, so the importer has nothing to repeat
        // and the sizes must agree.
        QCOMPARE(pattern.size(), expected.dash.size());
        // Multiplying by the pen width turns Qt's widths back into page units. At scale sqrt(6)
        // the pen is about 7.35 wide and the dash of 6 about 14.7 long, so the pattern value is 2,
        // and 2 x 7.35 gives 14.7 again.
        for (int d = 0; d < pattern.size(); ++d)
            QVERIFY(std::abs(pattern[d] * call.pen.widthF() - expected.dash[d] * scale) < 1e-3);
        QVERIFY(std::abs(call.pen.dashOffset() * call.pen.widthF() - expected.dashPhase * scale) < 1e-3);
    }
}

void tst_ImportPaths::hostileNumbersStayBounded()
{
    // Points far past any page and a pen wider than any page: the object the document
    // makes keeps inside the int range, nothing overflows.
    PdfErrorRecorder errors;
    // PDF numbers have no exponents: the huge ones are written out.
    const QByteArray big(31, '9');
    // 39 nines are close to 1e39, above the largest float but well inside a double, while the 31
    // nines above still fit into a float.
    const QByteArray huge(39, '9');
    // The first two points are huge themselves; the last two are small but pass through a huge
    // matrix, which also scales a huge line width. B then uses both the fill and the stroke.
    Import import(GraphicsFixtures::onePage(big + " " + big + " m -" + huge + " 5 l " + big + " w " + huge + " 0 0 "
                                            + huge + " 0 0 cm 1 1 m 2 2 l B"));
    // The import has to succeed and still deliver the object, so dropping the path is not an
    // accepted answer.
    QCOMPARE(import.result, 0);
    QCOMPARE(import.builder.paths.size(), 1);
    const auto& call = import.builder.paths[0];
    // The box covers control points as well as end points, so checking its four sides bounds the
    // whole path. A NaN would fail too, because comparing it with <= is false.
    const QRectF box = call.path.controlPointRect();
    QVERIFY(std::abs(box.left()) <= 1e7 && std::abs(box.right()) <= 1e7);
    QVERIFY(std::abs(box.top()) <= 1e7 && std::abs(box.bottom()) <= 1e7);
    QVERIFY(call.pen.widthF() <= 1e5);
}

// As the test class is defined here and not in a header, the generated moc code is included below
// it.
QTEST_MAIN(tst_ImportPaths)
#include "tst_ImportPaths.moc"
