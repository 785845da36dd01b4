// The TrueType building blocks of a font subset, on hand-made paths and records: the
// expected points follow from the rounding and halving rules worked by hand (Qt turns a
// quadTo into the cubic with controls at two thirds, which the conversion must bring
// back to one control point).

#include "TrueTypeTables.h"

#include <QPainterPath>
#include <QtTest>

#include <cmath>

namespace {

// Holds one converted outline point for comparison and printing. The y axis points up as in the
// font, so an expected y has the opposite sign of the path's y.
struct Point
{
    int x;
    int y;
    bool on;
};
using Points = QVector<Point>;

// QCOMPARE on Points goes through QVector's comparison, which needs this for the elements.
bool operator==(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y && a.on == b.on;
}

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Reads four bytes in big-endian order. There is no bounds check, so callers need at + 4 to be
// within the data. Going through quint8 keeps bytes of 0x80 and above from being sign-extended.
quint32 u32(const QByteArray& data, int at)
{
    const auto* b = reinterpret_cast<const quint8*>(data.constData()) + at;
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}

quint16 u16(const QByteArray& data, int at)
{
    const auto* b = reinterpret_cast<const quint8*>(data.constData()) + at;
    return quint16(b[0] << 8 | b[1]);
}

// The metrics are derived from the index so that glyphTables() can work them out again: index 2
// gives advance 102 and bearing -2. A size of 0 makes a record without outline data.
TtfGlyph glyphWithData(int index, int size)
{
    TtfGlyph g;
    g.index = quint16(index);
    g.advanceWidth = quint16(100 + index);
    g.leftSideBearing = qint16(-index);
    g.data = QByteArray(size, char(0x11));
    return g;
}

// Builds one table per tag, each filled with its own byte value so that swapped contents are
// noticed. Every tag needs at least four characters, as t[0] to t[3] are read unconditionally.
QVector<TtfTable> tablesNamed(const QStringList& tags)
{
    QVector<TtfTable> tables;
    int fill = 1;
    for (const QString& tag : tags) {
        const QByteArray t = tag.toLatin1();
        const char name[5] = { t[0], t[1], t[2], t[3], 0 };
        // Lengths that are not multiples of four, so that padding shows.
        tables.append({ ttfTag(name), QByteArray(tag == "head" ? 54 : 5 + fill, char(fill)) });
        ++fill;
    }
    return tables;
}

}

Q_DECLARE_METATYPE(Points)
Q_DECLARE_METATYPE(QPainterPath)
Q_DECLARE_METATYPE(QVector<int>)

namespace QTest {
// Lets a failed QCOMPARE print the points of both sides.
template<>
char* toString(const Points& points)
{
    QByteArray text;
    for (const Point& p : points)
        text += QByteArray::number(p.x) + ',' + QByteArray::number(p.y) + (p.on ? " on; " : " off; ");
    // QtTest releases the text with delete[], so it has to be a copy allocated by qstrdup, not a
    // pointer into the local QByteArray.
    return qstrdup(text.constData());
}
}

// QtTest runs each private slot as a test; a slot with the suffix _data fills the table whose rows
// are fed one by one to the slot of the same name without it.
class tst_TrueTypeTables : public QObject
{
    Q_OBJECT

private slots:
    void convertPath_data();
    void convertPath();
    void cubicsStayOnTheCurve_data();
    void cubicsStayOnTheCurve();
    void glyphRecord();
    void glyphMetricsRounding_data();
    void glyphMetricsRounding();
    void emptyGlyph();
    void glyphTables_data();
    void glyphTables();
    void bindFont_data();
    void bindFont();
    void bindWithoutHead();
};

// Each row gives a path in Qt coordinates and the points expected from it. The ends column holds
// the index of the last point of each contour, counted through the whole glyph and not per
// contour.
void tst_TrueTypeTables::convertPath_data()
{
    QTest::addColumn<QPainterPath>("path");
    QTest::addColumn<double>("em");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QVector<int>>("ends");

    // Both triangles return to their start, one through closeSubpath and one through an explicit
    // line. Each keeps three points, so the contours end at indexes 2 and 5.
    QPainterPath square;
    square.moveTo(0, 0);
    square.lineTo(100, 0);
    square.lineTo(100, -100);
    square.closeSubpath();
    square.moveTo(200, 0);
    square.lineTo(300, 0);
    square.lineTo(300, -100);
    square.lineTo(200, 0);   // back to its start by hand, not closed
    QTest::newRow("closing points dropped in every contour")
        << square << 2048.0
        << Points{ { 0, 0, true }, { 100, 0, true }, { 100, 100, true },
                   { 200, 0, true }, { 300, 0, true }, { 300, 100, true } }
        << QVector<int>{ 2, 5 };

    QPainterPath halves;
    // An em of 2048 means a scale of 1, which leaves only the rounding. The y values are flipped
    // first: 0.5 becomes -0.5 and rounds up to 0, while -0.5 becomes 0.5 and rounds up to 1.
    halves.moveTo(2.5, 0.5);
    halves.lineTo(-2.5, -0.5);
    QTest::newRow("halves round up")
        << halves << 2048.0 << Points{ { 3, 0, true }, { -2, 1, true } } << QVector<int>{ 1 };

    QPainterPath scaled;
    // The factor is 2048 / 1000 = 2.048, so 500 becomes 1024 and -125 becomes -256.
    scaled.moveTo(500, -250);
    scaled.lineTo(-125, 1000);
    QTest::newRow("scaled from 1000 units per em")
        << scaled << 1000.0 << Points{ { 1024, 512, true }, { -256, -2048, true } } << QVector<int>{ 1 };

    QPainterPath quad;
    // The control comes back as (99, 199) and not (100, 200), because the two-thirds controls of
    // the cubic are not whole numbers and precision is lost in rounding and halving.
    quad.moveTo(0, 0);
    quad.quadTo(100, -200, 200, 0);
    QTest::newRow("a quadratic comes back as one control")
        << quad << 2048.0 << Points{ { 0, 0, true }, { 99, 199, false }, { 200, 0, true } }
        << QVector<int>{ 2 };

    QPainterPath smooth;
    // The joint lands on (200, 200), while the midpoint of the rounded controls (99, 199) and
    // (299, 199) is (199, 199). A difference of one unit must still count as implied, or smooth
    // joints would hardly ever be dropped.
    smooth.moveTo(0, 0);
    smooth.quadTo(100, -200, 200, -200);
    smooth.quadTo(300, -200, 400, 0);
    QTest::newRow("on-curve midpoint of two controls is implied")
        << smooth << 2048.0
        << Points{ { 0, 0, true }, { 99, 199, false }, { 299, 199, false }, { 400, 0, true } }
        << QVector<int>{ 3 };

    QPainterPath corner;
    // The controls (99, 199) and (200, 99) have their midpoint near (150, 149), far from the joint
    // at (200, 200), so dropping that point would change the shape.
    corner.moveTo(0, 0);
    corner.quadTo(100, -200, 200, -200);
    corner.quadTo(200, -100, 400, 0);
    QTest::newRow("on-curve corner between two controls stays")
        << corner << 2048.0
        << Points{ { 0, 0, true }, { 99, 199, false }, { 200, 200, true }, { 200, 99, false },
                   { 400, 0, true } }
        << QVector<int>{ 4 };

    // The first contour ends on a control; the second starts at the midpoint of that
    // control and its own first control, which must not make its start implied.
    QPainterPath twoContours;
    twoContours.moveTo(0, 0);
    twoContours.lineTo(200, 0);
    // The curve ends on the contour's start, so its end point is dropped and the control at index
    // 2 becomes the last point. The midpoint of (99, 199) and (499, 199) is (299, 199), within one
    // unit of the next start at (300, 200).
    twoContours.quadTo(100, -200, 0, 0);
    twoContours.moveTo(300, -200);
    twoContours.quadTo(500, -200, 600, 0);
    QTest::newRow("a contour's start is not implied by the previous contour")
        << twoContours << 2048.0
        << Points{ { 0, 0, true }, { 200, 0, true }, { 99, 199, false },
                   { 300, 200, true }, { 499, 199, false }, { 600, 0, true } }
        << QVector<int>{ 2, 5 };

    QPainterPath huge;
    // The flip shows in the limits: y = 1e12 saturates at -32768, whereas x = 1e12 saturates at
    // 32767.
    huge.moveTo(0, 0);
    huge.lineTo(1e12, 1e12);
    huge.lineTo(-40000, 5);
    QTest::newRow("coordinates beyond 16 bits saturate")
        << huge << 2048.0 << Points{ { 0, 0, true }, { 32767, -32768, true }, { -32768, -5, true } }
        << QVector<int>{ 2 };
}

// The converted points are copied into Points, the type that has the comparison and the printing
// defined above.
void tst_TrueTypeTables::convertPath()
{
    QFETCH(QPainterPath, path);
    QFETCH(double, em);
    QFETCH(Points, points);
    QFETCH(QVector<int>, ends);
    QVector<TtfPoint> converted;
    QVector<int> endPoints;
    ttfConvertPath(path, &converted, &endPoints, em);
    Points actual;
    for (const TtfPoint& p : converted)
        actual.append({ p.x, p.y, p.onCurve });
    QCOMPARE(actual, points);
    QCOMPARE(endPoints, ends);
}

// A real cubic needs several quadratics: the spline they make (with implied on-curve
// midpoints) must follow the cubic within a few font units everywhere. (Pieces of
// unequal size meet away from the midpoint of their controls, so cubics many em long
// stray further; glyph outlines stay within an em or two.)
void tst_TrueTypeTables::cubicsStayOnTheCurve_data()
{
    // The curves start at (0, 0) and are given in Qt coordinates. None ends where it starts, so
    // the end point is not dropped as a closing point.
    QTest::addColumn<QPointF>("c1");
    QTest::addColumn<QPointF>("c2");
    QTest::addColumn<QPointF>("end");
    QTest::newRow("S-curve") << QPointF(0, -900) << QPointF(1000, 900) << QPointF(1000, 0);
    QTest::newRow("loop-like") << QPointF(1500, -1500) << QPointF(-500, -1500) << QPointF(1000, 0);
    QTest::newRow("two em wide") << QPointF(2000, -3000) << QPointF(-1000, 2250) << QPointF(4000, 750);
    QTest::newRow("nearly straight") << QPointF(300, -2) << QPointF(700, 2) << QPointF(1000, 0);
}

// Samples the cubic densely, then walks the converted spline and takes the largest distance from
// any of its sample points to the cubic.
void tst_TrueTypeTables::cubicsStayOnTheCurve()
{
    QFETCH(QPointF, c1);
    QFETCH(QPointF, c2);
    QFETCH(QPointF, end);
    QPainterPath path;
    path.moveTo(0, 0);
    path.cubicTo(c1, c2, end);
    QVector<TtfPoint> points;
    QVector<int> ends;
    ttfConvertPath(path, &points, &ends, 2048);
    QVERIFY(points.size() >= 3);
    // The walk below reads the point after each control without a bounds check. That is valid only
    // because the last point is on the curve.
    QVERIFY(points.first().onCurve && points.last().onCurve);

    auto cubicAt = [&](double t) {
        const double u = 1 - t;
        const QPointF p = u * u * u * QPointF(0, 0) + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * end;
        // Flipped to match the converted points. No scaling is needed, as the path is converted
        // with an em of 2048.
        return QPointF(p.x(), -p.y());
    };
    QVector<QPointF> curve;
    for (int i = 0; i <= 4000; ++i)
        curve.append(cubicAt(i / 4000.0));
    // Measures to the segments between samples and not to the samples themselves, so the spacing
    // of the samples does not add to the result.
    auto distanceToCurve = [&](QPointF q) {
        double best = 1e300;
        for (int i = 1; i < curve.size(); ++i) {
            const QPointF a = curve.at(i - 1);
            const QPointF d = curve.at(i) - a;
            const double length2 = QPointF::dotProduct(d, d);
            // The clamp keeps the nearest point within the segment. Two equal samples give a
            // length of zero, where the division has to be avoided and the start point serves as
            // the nearest.
            const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(q - a, d) / length2, 0.0, 1.0) : 0.0;
            const QPointF nearest = a + t * d;
            best = std::min(best, std::hypot(nearest.x() - q.x(), nearest.y() - q.y()));
        }
        return best;
    };
    // Walk the quadratic spline: between two on-curve points one control, between two
    // controls an implied on-curve midpoint.
    double worst = 0;
    QPointF from(points.first().x, points.first().y);
    for (int i = 1; i < points.size(); ++i) {
        const TtfPoint& p = points.at(i);
        // An on-curve point that follows a control was already used as the end of that control's
        // quadratic, so from holds it.
        if (p.onCurve)
            continue;
        const QPointF control(p.x, p.y);
        const TtfPoint& next = points.at(i + 1);
        // Controls at (100, 200) and (300, 200), for example, imply an on-curve point at (200,
        // 200).
        const QPointF to = next.onCurve ? QPointF(next.x, next.y) : (control + QPointF(next.x, next.y)) / 2;
        for (int k = 0; k <= 20; ++k) {
            const double t = k / 20.0;
            const QPointF q = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * control + t * t * to;
            worst = std::max(worst, distanceToCurve(q));
        }
        from = to;
    }
    QVERIFY2(worst < 4.0, qPrintable(QStringLiteral("off the curve by %1 units").arg(worst)));
}

// Every delta size: 0 takes no byte, 1 to 255 one with the sign in the flag, others two.
void tst_TrueTypeTables::glyphRecord()
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(255, 255);
    path.lineTo(-45, -1000);
    path.lineTo(-45, -999);
    // After the flip the points are (0, 0), (255, -255), (-45, 1000) and (-45, 999). The deltas
    // are 0, 255, -300, 0 in x and 0, -255, 1255, -1 in y, which covers each size and both signs
    // of the one-byte form.
    const TtfGlyph g = ttfWriteGlyph(3, path, 600, -45, 2048);
    QCOMPARE(int(g.index), 3);
    QCOMPARE(int(g.advanceWidth), 600);
    QCOMPARE(int(g.leftSideBearing), -45);
    QCOMPARE(int(g.numContours), 1);
    QCOMPARE(int(g.numPoints), 4);
    QCOMPARE((QVector<int>{ g.xMin, g.yMin, g.xMax, g.yMax }), (QVector<int>{ -45, -255, 255, 1000 }));
    // The record is 25 bytes long, so it carries no padding of its own; that is added when the
    // glyph tables are built. The repeated x of the last point and both zero deltas of the first
    // take no coordinate bytes.
    const QByteArray expected = bytes({
        0x00, 0x01,                                       // contours
        0xFF, 0xD3, 0xFF, 0x01, 0x00, 0xFF, 0x03, 0xE8,   // box
        0x00, 0x03,                                       // end point
        0x00, 0x00,                                       // instructions
        0x31, 0x17, 0x01, 0x15,                           // flags
        0xFF, 0xFE, 0xD4,                                 // x: +255, -300
        0xFF, 0x04, 0xE7, 0x01,                           // y: -255, +1255, -1
    });
    QCOMPARE(g.data, expected);
}

void tst_TrueTypeTables::glyphMetricsRounding_data()
{
    QTest::addColumn<double>("advance");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<double>("em");
    QTest::addColumn<int>("advanceWidth");
    QTest::addColumn<int>("leftSideBearing");
    // With a factor of 2.048 the bearing 40 becomes 81.92 and rounds to 82.
    QTest::newRow("1000 units per em") << 500.0 << 40.0 << 1000.0 << 1024 << 82;
    // With a factor of 0.5 the values are 1.5 and -1.5; rounding halves up gives 2 and -1, not -2.
    QTest::newRow("halves round up") << 3.0 << -3.0 << 4096.0 << 2 << -1;
    QTest::newRow("a 16-pixel bitmap em") << 8.0 << 1.0 << 16.0 << 1024 << 128;
    // The limits differ because the advance is an unsigned 16-bit value and the bearing a signed
    // one.
    QTest::newRow("out of range saturates") << 1e9 << -1e9 << 2048.0 << 65535 << -32768;
}

void tst_TrueTypeTables::glyphMetricsRounding()
{
    QFETCH(double, advance);
    QFETCH(double, bearing);
    QFETCH(double, em);
    QPainterPath dot;
    // The outline's left edge is at 0 in every row, so the expected bearings can only come from
    // the bearing argument, not from the box.
    dot.addRect(0, 0, 1, -1);
    const TtfGlyph g = ttfWriteGlyph(0, dot, advance, bearing, em);
    QTEST(int(g.advanceWidth), "advanceWidth");
    QTEST(int(g.leftSideBearing), "leftSideBearing");
}

// A path without elements and one with only a moveTo both give no data and a zero box, even though
// the move goes to (10, 10). The metrics must survive, since a space still advances the text.
void tst_TrueTypeTables::emptyGlyph()
{
    QPainterPath onlyMove;
    onlyMove.moveTo(10, 10);
    for (const QPainterPath& path : { QPainterPath(), onlyMove }) {
        const TtfGlyph space = ttfWriteGlyph(1, path, 512, 3, 2048);
        QVERIFY(space.data.isEmpty());
        QCOMPARE(int(space.numContours), 0);
        QCOMPARE((QVector<int>{ space.xMin, space.yMin, space.xMax, space.yMax }), (QVector<int>{ 0, 0, 0, 0 }));
        QCOMPARE(int(space.advanceWidth), 512);
        QCOMPARE(int(space.leftSideBearing), 3);
    }
}

// Short 'loca' entries store half the byte offset, long ones the offset itself; the offsets column
// holds whichever is stored.
void tst_TrueTypeTables::glyphTables_data()
{
    QTest::addColumn<QVector<int>>("sizes");      // data bytes per record, by index
    QTest::addColumn<int>("numGlyphs");
    QTest::addColumn<int>("format");
    QTest::addColumn<QVector<int>>("offsets");    // 'loca' entries as stored
    QTest::addColumn<int>("glyfSize");

    // The end offset 131068 is stored as 65534, which still fits into 16 bits.
    QTest::newRow("rounded sizes of 131068 bytes: short offsets")
        << QVector<int>{ 131068 } << 1 << 0 << QVector<int>{ 0, 65534 } << 131068;
    // The format follows from sizes rounded up to four, 65536 + 65536 = 131072, while the data is
    // padded only to even. Hence 'glyf' has the same 131068 bytes as in the row above, yet the
    // format differs.
    QTest::newRow("rounded sizes of 131072 bytes: long offsets")
        << QVector<int>{ 65534, 65534 } << 2 << 1 << QVector<int>{ 0, 65534, 131068 } << 131068;
    // The sizes 3, 0 and 5 take 4, 0 and 6 bytes. The offsets 0, 4, 4, 10 are stored as 0, 2, 2,
    // 5.
    QTest::newRow("odd data padded to even, empty glyph has equal offsets")
        << QVector<int>{ 3, 0, 5 } << 3 << 0 << QVector<int>{ 0, 2, 2, 5 } << 10;
    QTest::newRow("glyph without record is empty")
        << QVector<int>{ 4 } << 3 << 0 << QVector<int>{ 0, 2, 2, 2 } << 4;
}

void tst_TrueTypeTables::glyphTables()
{
    QFETCH(QVector<int>, sizes);
    QFETCH(int, numGlyphs);
    QFETCH(int, format);
    QFETCH(QVector<int>, offsets);
    QFETCH(int, glyfSize);
    QVector<TtfGlyph> glyphs;
    for (int i = 0; i < sizes.size(); ++i)
        glyphs.append(glyphWithData(i, sizes.at(i)));
    TtfFontHeader header;
    header.numGlyphs = quint16(numGlyphs);
    // The call also sets indexToLocFormat and numberOfHMetrics in the header, so these are checked
    // only afterwards.
    const QVector<TtfTable> tables = ttfGenerateGlyphTables(header, glyphs);
    QCOMPARE(tables.size(), 3);
    QCOMPARE(tables.at(0).tag, ttfTag("glyf"));
    QCOMPARE(tables.at(1).tag, ttfTag("loca"));
    QCOMPARE(tables.at(2).tag, ttfTag("hmtx"));
    QCOMPARE(int(header.indexToLocFormat), format);
    QCOMPARE(int(header.numberOfHMetrics), numGlyphs);
    QCOMPARE(tables.at(0).data.size(), glyfSize);

    const QByteArray& loca = tables.at(1).data;
    const int entry = format ? 4 : 2;
    // One entry more than there are glyphs: the last marks the end of the last glyph, as a glyph's
    // length is the difference of two neighbouring entries.
    QCOMPARE(loca.size(), entry * (numGlyphs + 1));
    QVector<int> stored;
    for (int i = 0; i <= numGlyphs; ++i)
        stored.append(format ? int(u32(loca, 4 * i)) : u16(loca, 2 * i));
    QCOMPARE(stored, offsets);

    const QByteArray& hmtx = tables.at(2).data;
    QCOMPARE(hmtx.size(), 4 * numGlyphs);
    for (int i = 0; i < numGlyphs; ++i) {
        const bool hasRecord = i < sizes.size();
        QCOMPARE(int(u16(hmtx, 4 * i)), hasRecord ? 100 + i : 0);
        // The cast to qint16 brings back the sign: a bearing of -2 is read as 65534 first.
        QCOMPARE(int(qint16(u16(hmtx, 4 * i + 2))), hasRecord ? -i : 0);
    }
}

void tst_TrueTypeTables::bindFont_data()
{
    QTest::addColumn<QStringList>("tags");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QVector<int>>("offsetTable");   // numTables, searchRange, entrySelector, rangeShift

    // The tags are deliberately not in alphabetical order, so the expected order shows the
    // sorting. It goes by character code, which puts the capitals of OS/2 before the lower-case
    // tags.
    const QStringList seven{ "glyf", "loca", "hmtx", "head", "hhea", "maxp", "name" };
    QTest::newRow("eight tables")
        << seven + QStringList{ "OS/2" }
        << QStringList{ "OS/2", "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name" }
        << QVector<int>{ 8, 128, 3, 0 };
    QTest::newRow("seven tables, no OS/2")
        << seven << QStringList{ "glyf", "head", "hhea", "hmtx", "loca", "maxp", "name" }
        << QVector<int>{ 7, 64, 2, 48 };
}

void tst_TrueTypeTables::bindFont()
{
    QFETCH(QStringList, tags);
    QFETCH(QStringList, order);
    QFETCH(QVector<int>, offsetTable);
    const QVector<TtfTable> tables = tablesNamed(tags);
    QString error;
    const QByteArray font = ttfBindFont(tables, &error);
    QVERIFY(error.isEmpty());
    QCOMPARE(u32(font, 0), 0x00010000u);
    QCOMPARE((QVector<int>{ u16(font, 4), u16(font, 6), u16(font, 8), u16(font, 10) }), offsetTable);

    // The header takes 12 bytes and each directory entry 16, so eight tables start at 140. From
    // there the loop expects the data in directory order without gaps.
    int expectedOffset = 12 + 16 * tags.size();
    int headOffset = -1;
    for (int i = 0; i < order.size(); ++i) {
        const int entry = 12 + 16 * i;
        QCOMPARE(QString::fromLatin1(font.mid(entry, 4)), order.at(i));
        const auto source = std::find_if(tables.cbegin(), tables.cend(), [&](const TtfTable& t) {
            return t.tag == u32(font, entry);
        });
        QVERIFY(source != tables.cend());
        const int offset = int(u32(font, entry + 8));
        const int length = int(u32(font, entry + 12));
        QCOMPARE(offset, expectedOffset);
        QCOMPARE(length, source->data.size());
        QByteArray data = source->data;
        if (order.at(i) == "head") {
            // Written with checkSumAdjustment 0 first, whatever it held.
            headOffset = offset;
            // The source 'head' is filled with a nonzero byte, so the directory checksum matches
            // only if it was taken with these four bytes cleared. The two comparisons below leave
            // them out, as the finished font holds the adjustment there.
            data.replace(8, 4, QByteArray(4, '\0'));
            QCOMPARE(font.mid(offset, 8), data.left(8));
            QCOMPARE(font.mid(offset + 12, length - 12), data.mid(12));
        } else {
            QCOMPARE(font.mid(offset, length), data);
        }
        QCOMPARE(u32(font, entry + 4), ttfChecksum(data));
        // A length of 13 needs 3 zero bytes. The outer remainder turns 4 into 0 for a length that
        // is already a multiple of four.
        QVERIFY(font.mid(offset + length, (4 - length % 4) % 4).count('\0') == (4 - length % 4) % 4);
        expectedOffset += (length + 3) & ~3;
    }
    // Holds only if the last table is padded as well.
    QCOMPARE(font.size(), expectedOffset);
    // With checkSumAdjustment in place the whole file sums to the format's constant.
    QVERIFY(headOffset > 0);
    QCOMPARE(ttfChecksum(font), 0xB1B0AFBAu);
}

// Without 'head' there is no place for the checksum adjustment, so the result is empty and the
// reason goes to error. The text is compared exactly, so a change of wording has to be made here
// too.
void tst_TrueTypeTables::bindWithoutHead()
{
    QString error;
    QVERIFY(ttfBindFont(tablesNamed({ "glyf", "loca", "name" }), &error).isEmpty());
    QCOMPARE(error, QStringLiteral("QFontSubset: Font misses 'head' table"));
}

// Runs the tests without creating an application object, so nothing added here may depend on one.
// The .moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_TrueTypeTables)
#include "tst_TrueTypeTables.moc"
