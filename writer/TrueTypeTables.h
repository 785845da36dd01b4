#pragma once
// The TrueType side of a font subset, free of FreeType: painter paths become quadratic
// contours in 2048 units per em, contours become 'glyf' records, records become the
// 'glyf', 'loca' and 'hmtx' tables, and tables become one font file with its directory
// and checksums. Every multi-byte value is written big-endian.
//
// Paths arrive y-down (page and painter convention) in units of the source's em; points
// leave y-up in 2048 units per em, rounded to the nearest integer with halves upward.

#include <QByteArray>
#include <QString>
#include <QVector>

class QPainterPath;

constexpr int ttfEmSquare = 2048;

constexpr quint32 ttfTag(const char (&tag)[5])
{
    return quint32(quint8(tag[0])) << 24 | quint32(quint8(tag[1])) << 16
        | quint32(quint8(tag[2])) << 8 | quint32(quint8(tag[3]));
}

struct TtfPoint
{
    qint16 x = 0;
    qint16 y = 0;
    bool onCurve = true;
};

// One glyph of the font being built: its 'glyf' entry and its 'hmtx' values.
struct TtfGlyph
{
    quint16 index = 0;
    qint16 xMin = 0;
    qint16 xMax = 0;
    qint16 yMin = 0;
    qint16 yMax = 0;
    quint16 advanceWidth = 0;
    qint16 leftSideBearing = 0;
    quint16 numContours = 0;
    quint16 numPoints = 0;
    QByteArray data;   // empty for a glyph without contours
};

struct TtfTable
{
    quint32 tag = 0;
    QByteArray data;
};

// The values of 'head', 'hhea' and 'maxp' that depend on the glyphs.
struct TtfFontHeader
{
    qint16 xMin = 32767;
    qint16 yMin = 32767;
    qint16 xMax = -32768;
    qint16 yMax = -32768;
    quint16 macStyle = 0;
    qint16 indexToLocFormat = 0;
    qint16 ascender = 0;
    qint16 descender = 0;
    qint16 lineGap = 0;
    quint16 advanceWidthMax = 0;
    qint16 minLeftSideBearing = 0;
    qint16 minRightSideBearing = 0;
    qint16 xMaxExtent = 0;
    quint16 numberOfHMetrics = 0;
    quint16 numGlyphs = 0;
    quint16 maxPoints = 0;
    quint16 maxContours = 0;
};

// The path's subpaths as closed contours: lines give on-curve points, cubics are split
// until each piece is close to one quadratic (or its pieces are used up), a contour's
// closing point equal to its first is dropped. endPoints receives the index of each
// contour's last point.
void ttfConvertPath(const QPainterPath& path, QVector<TtfPoint>* points, QVector<int>* endPoints,
                    double em);

// The glyph's record; advance and left bearing in the path's units. A path of at most one
// element, or one with more points than a glyph can count, gives an empty glyph that
// keeps its advance and bearing.
TtfGlyph ttfWriteGlyph(int index, const QPainterPath& path, double advance, double leftBearing,
                       double em);

// 'glyf', 'loca' and 'hmtx' for header.numGlyphs glyphs; records are looked up by their
// index, a missing one is an empty glyph. Sets indexToLocFormat (long offsets once the
// data could pass what short offsets reach) and numberOfHMetrics.
QVector<TtfTable> ttfGenerateGlyphTables(TtfFontHeader& header, const QVector<TtfGlyph>& glyphs);

QByteArray ttfHeadTable(const TtfFontHeader& header);
QByteArray ttfHheaTable(const TtfFontHeader& header);
QByteArray ttfMaxpTable(const TtfFontHeader& header);

// The sum of the big-endian 32-bit words of the zero-padded data, modulo 2^32.
quint32 ttfChecksum(const QByteArray& data);

// The font file: tables sorted by tag, each padded to four bytes, the directory with
// checksums, and head's checkSumAdjustment. Empty, with the reason in error, when no
// 'head' table is given.
QByteArray ttfBindFont(QVector<TtfTable> tables, QString* error = nullptr);
