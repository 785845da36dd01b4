/*
 * Turns painter outlines into the bytes of a TrueType font, with no state kept between calls. For
 * each glyph, ttfWriteGlyph has ttfConvertPath drive a ContourBuilder over 32-bit points, narrows
 * the result to 16 bits and packs it with simpleGlyphData. ttfGenerateGlyphTables then joins the
 * records and stores indexToLocFormat and numberOfHMetrics in the shared TtfFontHeader, so it has
 * to run before ttfHeadTable and ttfHheaTable write those fields. ttfBindFont comes last, because
 * its checksums cover the finished tables.
 */
#include "TrueTypeTables.h"

#include "PdfWriterLimits.h"
#include "Rounding.h"

#include <QHash>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace {

// Coordinates are computed in 32 bits and only stored in 16: a point far outside the
// 16-bit range is first brought within this bound, so that no sum of two overflows.
constexpr int kWorkingBound = 1 << 24;

// Two estimates of a piece's quadratic control point this close (in font units) make
// the piece one quadratic; an on-curve point this close to the midpoint of its
// off-curve neighbours is implied by them and left out.
constexpr int kSplitLimit = 3;

// One cubic takes four points, and each split adds only three, because the two halves share their
// boundary point.
constexpr int kCubicListSize = 4 + 3 * PdfWriterLimits::MaxPendingCubicPieces;

struct WorkPoint
{
    int x = 0;
    int y = 0;
    bool onCurve = true;
};

// The sum and difference come out as on-curve whatever the operands were, so a control point made
// from them needs its flag cleared afterwards.
WorkPoint operator+(WorkPoint a, WorkPoint b) { return { a.x + b.x, a.y + b.y, true }; }
WorkPoint operator-(WorkPoint a, WorkPoint b) { return { a.x - b.x, a.y - b.y, true }; }
// The shift rounds towards negative infinity, for negative values too: half of -3 is -2, half of 3
// is 1.
WorkPoint half(WorkPoint p) { return { p.x >> 1, p.y >> 1, true }; }

// Each axis is tested on its own, so the tolerance is a square: offsets of (3, 3) pass, (4, 0)
// does not.
bool near(WorkPoint a, WorkPoint b)
{
    return std::abs(a.x - b.x) <= kSplitLimit && std::abs(a.y - b.y) <= kSplitLimit;
}

qint16 toInt16(int v)
{
    return qint16(std::clamp(v, -32768, 32767));
}

// A negative value becomes 0 rather than wrapping to a large unsigned one.
quint16 toUInt16(int v)
{
    return quint16(std::clamp(v, 0, 65535));
}

void putU16(QByteArray& out, quint16 v)
{
    out += char(v >> 8);
    out += char(v & 0xFF);
}

void putU32(QByteArray& out, quint32 v)
{
    putU16(out, quint16(v >> 16));
    putU16(out, quint16(v & 0xFFFF));
}

// Overwrites four bytes in place without growing the array, so at + 3 must already be a valid
// position.
void setU32(QByteArray& out, int at, quint32 v)
{
    out[at] = char(v >> 24);
    out[at + 1] = char((v >> 16) & 0xFF);
    out[at + 2] = char((v >> 8) & 0xFF);
    out[at + 3] = char(v & 0xFF);
}

// Counts from the start of out, so the padding aligns a record only when out itself begins at an
// aligned position.
void padTo(QByteArray& out, int multiple)
{
    while (out.size() % multiple != 0)
        out += '\0';
}

// Appends the points of one path to the caller's lists, contour after contour. m_contourStart is
// the index of the open contour's first point. A contour's end is recorded only by finishContour,
// so that must also be called after the last element.
class ContourBuilder
{
public:
    ContourBuilder(QVector<WorkPoint>& points, QVector<int>& endPoints, double em)
        : m_points(points)
        , m_endPoints(endPoints)
        , m_scale(ttfEmSquare / em)
    {
    }

    WorkPoint convert(double x, double y) const
    {
        // The sign of y flips before rounding, so halves go upward in the font's own y-up
        // direction. With an em of 1000, (500, -250) becomes (1024, 512).
        return { std::clamp(roundHalfUp(x * m_scale), -kWorkingBound, kWorkingBound),
                 std::clamp(roundHalfUp(-y * m_scale), -kWorkingBound, kWorkingBound), true };
    }

    void moveTo(WorkPoint p)
    {
        finishContour();
        m_contourStart = m_points.size();
        m_points.append(p);
    }

    void lineTo(WorkPoint p) { m_points.append(p); }

    void cubicTo(WorkPoint c1, WorkPoint c2, WorkPoint end);

    void finishContour()
    {
        // The count is zero before the first moveTo and after a contour has just been finished,
        // and then no end index may be added.
        const int count = m_points.size() - m_contourStart;
        if (count <= 0)
            return;
        const WorkPoint& first = m_points.at(m_contourStart);
        const WorkPoint& last = m_points.last();
        // TrueType contours close by themselves. A rectangle drawn as a move and four lines has
        // five points; the fifth equals the first and goes, leaving end index 3. A contour of a
        // single point is kept.
        if (count > 1 && first.x == last.x && first.y == last.y)
            m_points.removeLast();
        m_endPoints.append(m_points.size() - 1);
        m_contourStart = m_points.size();
    }

private:
    QVector<WorkPoint>& m_points;
    QVector<int>& m_endPoints;
    double m_scale;
    int m_contourStart = 0;
};

// The cubic from the last point to end, as quadratic pieces. The work list holds the
// piece being looked at in reverse order (list[base + 3] its start, list[base] its end);
// halving a piece puts the half next to the start above it, so pieces come out in order.
// Only the pieces' control points are written: the on-curve point between two of them is
// implied by their midpoint, which is where the halving put the piece boundary.
void ContourBuilder::cubicTo(WorkPoint c1, WorkPoint c2, WorkPoint end)
{
    WorkPoint list[kCubicListSize];
    list[3] = m_points.last();
    list[2] = c1;
    list[1] = c2;
    list[0] = end;
    // Looking back two points is allowed only inside the current contour. An on-curve point after
    // an off-curve one is the end of a preceding cubic, the one kind of start point that may turn
    // out to be implied.
    const int contourPoints = m_points.size() - m_contourStart;
    bool reduce = contourPoints >= 2 && m_points.last().onCurve
        && !m_points.at(m_points.size() - 2).onCurve;
    int base = 0;
    while (base >= 0) {
        WorkPoint* b = list + base;
        // Each estimate extends one end's tangent by half, which gives the exact control point
        // when the cubic is really a quadratic. For start (0,0), controls (20,40) and (40,40), end
        // (60,0), both estimates are (30,60).
        const WorkPoint i1 = b[1] + half(b[1] - b[0]);
        const WorkPoint i2 = b[2] + half(b[2] - b[3]);
        // A split writes up to b[6], so that slot must exist. Without room the piece is emitted as
        // one quadratic however far apart the estimates are, which bounds both the list and the
        // loop.
        const bool roomToSplit = base + 6 < kCubicListSize;
        if (near(i1, i2) || !roomToSplit) {
            WorkPoint control = half(i1 + i2);
            control.onCurve = false;
            // The cubic's start needs no point of its own when it is the midpoint of the
            // control before it and this piece's control.
            if (reduce && near(half(m_points.at(m_points.size() - 2) + control), b[3]))
                m_points.removeLast();
            // Only the cubic's first piece begins at a stored on-curve point; from here on the
            // last stored point is a control, which must not be removed.
            reduce = false;
            m_points.append(control);
            // Drops to the piece that follows on the curve. After the last piece base becomes -3
            // and the loop ends.
            base -= 3;
            continue;
        }
        // De Casteljau halving in place: b[0] to b[3] become the half next to the end, b[3] to
        // b[6] the half next to the start. The old b[1] and b[2] are copied to c and d first
        // because both halves are computed from them.
        b[6] = b[3];
        WorkPoint c = b[1];
        const WorkPoint d = b[2];
        WorkPoint a = half(b[0] + c);
        b[1] = a;
        WorkPoint e = half(b[3] + d);
        b[5] = e;
        c = half(c + d);
        a = half(a + c);
        b[2] = a;
        e = half(e + c);
        b[4] = e;
        // The curve's midpoint, shared by both halves as the start of one and the end of the
        // other.
        b[3] = half(a + e);
        base += 3;
    }
    // The end point is written exactly as given, and list[0] still holds it because no split
    // changes b[0].
    m_points.append(list[0]);
}

struct GlyphBox
{
    int xMin = 0;
    int xMax = 0;
    int yMin = 0;
    int yMax = 0;
};

// Flags and coordinate bytes of one axis: a delta of 0 takes no byte, one of magnitude
// up to 255 one byte with its sign in the flag, any other two.
void encodeDelta(int delta, quint8 shortFlag, quint8 sameOrPositiveFlag, quint8& flags,
                 QByteArray& bytes)
{
    if (delta == 0) {
        flags |= sameOrPositiveFlag;
    } else if (delta > 0 && delta <= 255) {
        flags |= shortFlag | sameOrPositiveFlag;
        bytes += char(delta);
    } else if (delta < 0 && delta >= -255) {
        flags |= shortFlag;
        bytes += char(-delta);
    } else {
        // Neither flag is set here, which marks a signed two-byte delta: -300 is stored as FE D4.
        putU16(bytes, quint16(qint16(delta)));
    }
}

// The format wants all flags, then all x bytes, then all y bytes, so the three are gathered
// separately in one pass. Flags are written one per point, without the repeat form.
QByteArray simpleGlyphData(const QVector<TtfPoint>& points, const QVector<int>& endPoints,
                           const GlyphBox& box)
{
    QByteArray flags;
    QByteArray xs;
    QByteArray ys;
    int lastX = 0;
    int lastY = 0;
    for (const TtfPoint& p : points) {
        // Bit 1 marks an on-curve point. An on-curve point 100 to the right of the previous one at
        // the same height gets 1 + 2 + 16 + 32 = 51, one x byte and no y byte.
        quint8 f = p.onCurve ? 1 : 0;
        encodeDelta(p.x - lastX, 2, 16, f, xs);
        encodeDelta(p.y - lastY, 4, 32, f, ys);
        flags += char(f);
        lastX = p.x;
        lastY = p.y;
    }
    QByteArray data;
    data.reserve(12 + 2 * endPoints.size() + flags.size() + xs.size() + ys.size());
    putU16(data, quint16(endPoints.size()));
    for (int v : { box.xMin, box.yMin, box.xMax, box.yMax })
        putU16(data, quint16(qint16(v)));
    for (int end : endPoints)
        putU16(data, quint16(end));
    putU16(data, 0);   // no instructions
    data += flags;
    data += xs;
    data += ys;
    return data;
}

}

void ttfConvertPath(const QPainterPath& path, QVector<TtfPoint>* points, QVector<int>* endPoints,
                    double em)
{
    QVector<WorkPoint> work;
    work.reserve(path.elementCount() * 2);
    ContourBuilder builder(work, *endPoints, em);
    const int count = path.elementCount();
    for (int i = 0; i < count; ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            builder.moveTo(builder.convert(e.x, e.y));
            break;
        case QPainterPath::LineToElement:
            builder.lineTo(builder.convert(e.x, e.y));
            break;
        case QPainterPath::CurveToElement:
            // cubicTo starts from the last stored point, so a curve with no point before it is
            // skipped, as is one lacking its two data elements.
            if (i + 2 < count && !work.isEmpty()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                builder.cubicTo(builder.convert(e.x, e.y), builder.convert(c2.x, c2.y),
                                builder.convert(end.x, end.y));
                i += 2;
            }
            break;
        case QPainterPath::CurveToDataElement:
            break;   // consumed by its curve
        }
    }
    // moveTo closes only the contour before it, so the last one is closed here.
    builder.finishContour();
    // The end indices count from this path's first point; ttfWriteGlyph passes empty lists, so
    // there they index points directly.
    points->reserve(points->size() + work.size());
    for (const WorkPoint& p : work)
        points->append({ toInt16(p.x), toInt16(p.y), p.onCurve });
}

TtfGlyph ttfWriteGlyph(int index, const QPainterPath& path, double advance, double leftBearing,
                       double em)
{
    TtfGlyph glyph;
    glyph.index = toUInt16(index);
    const double scale = ttfEmSquare / em;
    // Set before the early returns below, so that a space keeps its width: an advance of 500 in an
    // em of 1000 becomes 1024.
    glyph.advanceWidth = toUInt16(roundHalfUp(advance * scale));
    glyph.leftSideBearing = toInt16(roundHalfUp(leftBearing * scale));
    if (path.elementCount() <= 1)
        return glyph;
    QVector<TtfPoint> points;
    QVector<int> endPoints;
    ttfConvertPath(path, &points, &endPoints, em);
    if (points.isEmpty() || points.size() > PdfWriterLimits::MaxGlyphPoints)
        return glyph;
    // Starting from the first point instead of zero keeps the origin out of the box when the glyph
    // does not reach it. Off-curve points count as well, so the box can be larger than the visible
    // curve.
    GlyphBox box{ points.first().x, points.first().x, points.first().y, points.first().y };
    for (const TtfPoint& p : points) {
        box.xMin = std::min<int>(box.xMin, p.x);
        box.xMax = std::max<int>(box.xMax, p.x);
        box.yMin = std::min<int>(box.yMin, p.y);
        box.yMax = std::max<int>(box.yMax, p.y);
    }
    glyph.xMin = qint16(box.xMin);
    glyph.xMax = qint16(box.xMax);
    glyph.yMin = qint16(box.yMin);
    glyph.yMax = qint16(box.yMax);
    glyph.numContours = quint16(endPoints.size());
    glyph.numPoints = quint16(points.size());
    glyph.data = simpleGlyphData(points, endPoints, box);
    return glyph;
}

QVector<TtfTable> ttfGenerateGlyphTables(TtfFontHeader& header, const QVector<TtfGlyph>& glyphs)
{
    // Holds pointers into glyphs, which must stay unchanged meanwhile. If two records share an
    // index, the later one is used.
    QHash<int, const TtfGlyph*> byIndex;
    qint64 roundedSize = 0;
    for (const TtfGlyph& g : glyphs) {
        byIndex.insert(g.index, &g);
        // Rounding to four bytes while the data is padded to two makes this an upper bound on the
        // size of 'glyf', so the offset format chosen from it always fits.
        roundedSize += (g.data.size() + 3) & ~3;
    }
    // Short offsets hold half the offset in 16 bits: they reach 131070 bytes.
    const bool longOffsets = roundedSize >= 131072;
    header.indexToLocFormat = longOffsets ? 1 : 0;
    header.numberOfHMetrics = header.numGlyphs;

    QByteArray glyf;
    QByteArray loca;
    QByteArray hmtx;
    glyf.reserve(int(std::min<qint64>(roundedSize, 1 << 30)));
    auto addLocation = [&] {
        if (longOffsets)
            putU32(loca, quint32(glyf.size()));
        else
            putU16(loca, quint16(glyf.size() / 2));
    };
    for (int g = 0; g < header.numGlyphs; ++g) {
        // Written for missing glyphs too: a glyph's length is the difference between its offset
        // and the next, so two equal offsets mean an empty glyph.
        addLocation();
        const TtfGlyph* glyph = byIndex.value(g, nullptr);
        if (!glyph) {
            putU16(hmtx, 0);
            putU16(hmtx, 0);
            continue;
        }
        glyf += glyph->data;
        // Short offsets store half the position, so every record must start at an even one. A
        // 13-byte record takes 14 bytes, and the next short offset is 7 higher.
        padTo(glyf, 2);
        putU16(hmtx, glyph->advanceWidth);
        putU16(hmtx, quint16(glyph->leftSideBearing));
    }
    // One entry more than there are glyphs, to give the last glyph its end.
    addLocation();
    return { { ttfTag("glyf"), glyf }, { ttfTag("loca"), loca }, { ttfTag("hmtx"), hmtx } };
}

QByteArray ttfHeadTable(const TtfFontHeader& h)
{
    QByteArray t;
    putU32(t, 0x00010000);   // version
    putU32(t, 0x00010000);   // fontRevision
    // This field lies at byte 8 of the table, the position ttfBindFont patches.
    putU32(t, 0);            // checkSumAdjustment, set when the font is bound
    putU32(t, 0x5F0F3CF5);   // magicNumber
    putU16(t, 0);            // flags
    putU16(t, ttfEmSquare);
    t += QByteArray(16, '\0');   // created, modified
    for (qint16 v : { h.xMin, h.yMin, h.xMax, h.yMax })
        putU16(t, quint16(v));
    putU16(t, h.macStyle);
    putU16(t, 6);            // lowestRecPPEM
    putU16(t, 0);            // fontDirectionHint
    putU16(t, quint16(h.indexToLocFormat));
    putU16(t, 0);            // glyphDataFormat
    return t;
}

QByteArray ttfHheaTable(const TtfFontHeader& h)
{
    QByteArray t;
    putU32(t, 0x00010000);
    for (qint16 v : { h.ascender, h.descender, h.lineGap })
        putU16(t, quint16(v));
    putU16(t, h.advanceWidthMax);
    for (qint16 v : { h.minLeftSideBearing, h.minRightSideBearing, h.xMaxExtent })
        putU16(t, quint16(v));
    putU16(t, 1);            // caretSlopeRise
    putU16(t, 0);            // caretSlopeRun
    putU16(t, 0);            // caretOffset
    t += QByteArray(8, '\0');   // reserved
    putU16(t, 0);            // metricDataFormat
    putU16(t, h.numberOfHMetrics);
    return t;
}

QByteArray ttfMaxpTable(const TtfFontHeader& h)
{
    QByteArray t;
    putU32(t, 0x00010000);
    putU16(t, h.numGlyphs);
    putU16(t, h.maxPoints);
    putU16(t, h.maxContours);
    putU16(t, 0);   // maxCompositePoints
    putU16(t, 0);   // maxCompositeContours
    putU16(t, 1);   // maxZones
    for (int i = 0; i < 8; ++i)
        putU16(t, 0);   // twilight points, storage, definitions, stack, instructions
    return t;
}

quint32 ttfChecksum(const QByteArray& data)
{
    quint32 sum = 0;
    const auto* bytes = reinterpret_cast<const quint8*>(data.constData());
    const int size = data.size();
    for (int i = 0; i < size; i += 4) {
        quint32 word = 0;
        // Bytes past the end count as zero, so a table gives the same sum before and after
        // padding. The bytes 00 00 00 01 80 sum to 0x80000001.
        for (int k = 0; k < 4; ++k)
            word = word << 8 | (i + k < size ? bytes[i + k] : 0);
        sum += word;
    }
    return sum;
}

// The tables are taken by value, so sorting and patching leave the caller's list as it was.
QByteArray ttfBindFont(QVector<TtfTable> tables, QString* error)
{
    const auto head = std::find_if(tables.cbegin(), tables.cend(),
                                   [](const TtfTable& t) { return t.tag == ttfTag("head"); });
    if (head == tables.cend() || head->data.size() < 12) {
        if (error)
            *error = QStringLiteral("QFontSubset: Font misses 'head' table");
        return QByteArray();
    }
    std::sort(tables.begin(), tables.end(),
              [](const TtfTable& a, const TtfTable& b) { return a.tag < b.tag; });
    // The adjustment is computed over the file with its own field at 0.
    for (TtfTable& t : tables)
        if (t.tag == ttfTag("head") && t.data.size() >= 12)
            setU32(t.data, 8, 0);
    const int numTables = tables.size();
    int power = 1;
    int log2 = 0;
    // Finds the largest power of two not above the table count, for the directory's binary search
    // fields. Six tables give power 4 and log2 2, so the fields are 64, 2 and 32.
    while (power * 2 <= numTables) {
        power *= 2;
        ++log2;
    }
    QByteArray font;
    putU32(font, 0x00010000);
    putU16(font, quint16(numTables));
    putU16(font, quint16(16 * power));
    putU16(font, quint16(log2));
    putU16(font, quint16(16 * (numTables - power)));

    // Data begins after the 12-byte header and 16 bytes per table, at 108 for six tables. Both
    // numbers are multiples of four, so the offsets agree with the padding done below.
    quint32 offset = quint32(12 + 16 * numTables);
    int headOffset = 0;
    for (const TtfTable& t : tables) {
        putU32(font, t.tag);
        putU32(font, ttfChecksum(t.data));
        putU32(font, offset);
        // The directory holds the unpadded length, while the offset moves on by the padded one: a
        // 54-byte 'head' is listed as 54 and takes 56.
        putU32(font, quint32(t.data.size()));
        if (t.tag == ttfTag("head"))
            headOffset = int(offset);
        offset += quint32((t.data.size() + 3) & ~3);
    }
    for (const TtfTable& t : tables) {
        font += t.data;
        padTo(font, 4);
    }
    // The sum is taken while the field is still zero. Since the field is one aligned word, storing
    // the difference makes the whole file sum to the constant.
    setU32(font, headOffset + 8, 0xB1B0AFBAu - ttfChecksum(font));
    return font;
}
