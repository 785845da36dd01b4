/*
 * Gathers the glyphs a document uses from one face and turns them into an embeddable TrueType font
 * with its PDF width array and ToUnicode map. addGlyph hands out consecutive subset indices, and
 * these index the glyph, Unicode and width lists alike. toTruetype draws the outlines in that
 * order and stores the advances, so it has to run before widthArray and after the last new glyph.
 * Widths and Unicode values are both compressed by scanGroup, which splits a list into loose
 * values and long runs.
 */
#include "QFontSubset.h"

#include "FreeTypeGlyphs.h"
#include "PdfNumberForms.h"
#include "PdfWriterLimits.h"
#include "Rounding.h"
#include "TrueTypeTables.h"

#include <QPainterPath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TYPE1_TABLES_H

#include <algorithm>

namespace {

// The CMap format allows at most 100 entries between beginbfrange and endbfrange.
constexpr int kUnicodeBlockEntries = 100;
// A run of equal widths or consecutive Unicode values is written as a range from this
// length on; shorter ones are cheaper as lists.
constexpr int kMinRangeLength = 10;

QByteArray hex16(int value)
{
    char buffer[PdfWriterLimits::NumberBufferSize];
    return QByteArray(buffer, pdfHex16(unsigned(value), buffer));
}

qint16 toInt16(int v)
{
    // Values beyond the 16-bit fields stop at the limit: a plain cast would turn 40000 into
    // -25536.
    return qint16(std::clamp(v, -32768, 32767));
}

// A value in the face's em units, in 2048 units per em.
int toEmSquare(double value, double em)
{
    // In a face of 1000 units per em, 500 becomes 1024. The em must not be zero.
    return roundHalfUp(value * ttfEmSquare / em);
}

// A group of values from start on, up to where stops(next) says: a list part (start to
// listEnd - 1), then possibly a run (run to next - 1) in which each value follows the one
// before it, kept only when it is at least kMinRangeLength long; a long run ends the
// group where it ends. Run 0 means none, so a run cannot start at index 0.
struct Group
{
    int listEnd = 0;
    int run = 0;   // 0: none
    int next = 0;
};

// Scans once from start. For widths 500 and then twelve times 600 from index 0, the list part is
// index 0 alone, the run goes from 1 to 12 and next is 13. The result always moves past start,
// which is what ends the callers' loops.
template<typename Follows, typename Stops>
Group scanGroup(const QVector<int>& v, int start, Follows follows, Stops stops)
{
    int g = start + 1;
    int run = 0;
    int previous = v.at(start);
    while (g < v.size() && !stops(g)) {
        if (follows(previous, v.at(g))) {
            // The run begins at the value before this one, since that is the one being followed. A
            // pair starting at index 0 stores 0, that is none, and the next match starts the run
            // at 1.
            if (run == 0)
                run = g - 1;
        } else {
            if (run > 0 && g - run >= kMinRangeLength)
                break;
            // A run too short for a range falls back into the list part, and scanning goes on in
            // the same group.
            run = 0;
        }
        previous = v.at(g);
        ++g;
    }
    // The loop may also end on a stop or at the end of the list with a short run still open; that
    // run joins the list part here.
    if (g - run < kMinRangeLength)
        run = 0;
    return { run != 0 ? run : g, run, g };
}

void putU16(QByteArray& out, int v)
{
    // High byte first, as TrueType tables store numbers. Bits above the low 16 are dropped, so
    // callers keep their values in range.
    out += char((v >> 8) & 0xFF);
    out += char(v & 0xFF);
}

// 'head', 'hhea' and 'maxp' values over the glyph records. The head box takes in every
// record, an empty glyph's zero box too; side bearings and the extent only count glyphs
// with contours, as the format defines them.
class HeaderAccumulator
{
public:
    explicit HeaderAccumulator(TtfFontHeader& header)
        : m_header(header)
    {
    }

    void add(const TtfGlyph& g)
    {
        // The box and the maxima go straight into the header, while the bearings stay in int
        // members until finish(), because their sums may leave the 16-bit range.
        TtfFontHeader& h = m_header;
        h.xMin = std::min(h.xMin, g.xMin);
        h.yMin = std::min(h.yMin, g.yMin);
        h.xMax = std::max(h.xMax, g.xMax);
        h.yMax = std::max(h.yMax, g.yMax);
        h.maxPoints = std::max(h.maxPoints, g.numPoints);
        h.maxContours = std::max(h.maxContours, g.numContours);
        h.advanceWidthMax = std::max(h.advanceWidthMax, g.advanceWidth);
        if (g.numContours == 0)
            return;
        // With a left bearing of 100, a box from 100 to 900 and an advance of 1000, the extent is
        // 900 and the right bearing 100.
        const int extent = g.leftSideBearing + (g.xMax - g.xMin);
        const int rightBearing = g.advanceWidth - extent;
        // The first glyph with contours seeds the values. Starting from 0 would keep a minimum
        // bearing of 0 in a font whose bearings are all 50.
        if (!m_anyContours) {
            m_minLeft = g.leftSideBearing;
            m_minRight = rightBearing;
            m_maxExtent = extent;
            m_anyContours = true;
        }
        m_minLeft = std::min<int>(m_minLeft, g.leftSideBearing);
        m_minRight = std::min(m_minRight, rightBearing);
        m_maxExtent = std::max(m_maxExtent, extent);
    }

    void finish()
    {
        // When no glyph has contours, the three fields are written as 0.
        m_header.minLeftSideBearing = toInt16(m_minLeft);
        m_header.minRightSideBearing = toInt16(m_minRight);
        m_header.xMaxExtent = toInt16(m_maxExtent);
    }

private:
    TtfFontHeader& m_header;
    bool m_anyContours = false;
    int m_minLeft = 0;
    int m_minRight = 0;
    int m_maxExtent = 0;
};

}

QFontSubset::QFontSubset(FT_Face face, int style, int type0Object)
    : m_type0Object(type0Object)
    , m_face(face)
{
    m_properties.em = ftSetEmSize(m_face);
    m_key.family = m_face && m_face->family_name ? QByteArray(m_face->family_name) : QByteArray();
    m_key.style = style;
    // Takes subset index 0 for glyph 0 before any other glyph, because addGlyph returns 0 for
    // everything it cannot place.
    addGlyph(0, 0);
    loadProperties();
}

int QFontSubset::addGlyph(int glyphId, int unicode)
{
    // An id outside the face is replaced by glyph 0 and so shares index 0.
    if (!m_face || glyphId < 0 || glyphId >= m_face->num_glyphs)
        glyphId = 0;
    // The search comes before the limit, so glyphs already in a full subset are still found. A
    // glyph keeps the Unicode value of its first use; a later, different one is ignored.
    const auto found = m_subsetIndex.constFind(glyphId);
    if (found != m_subsetIndex.constEnd())
        return found.value();
    if (m_glyphIndices.size() >= PdfWriterLimits::MaxSubsetGlyphs)
        return 0;
    const int index = m_glyphIndices.size();
    m_glyphIndices.append(glyphId);
    m_unicodeValues.append(unicode);
    m_subsetIndex.insert(glyphId, index);
    return index;
}

void QFontSubset::loadProperties()
{
    Properties& p = m_properties;
    p.em = ftSetEmSize(m_face);
    if (!m_face)
        return;
    const char* postScriptName = FT_Get_Postscript_Name(m_face);
    p.postScriptName = postScriptName ? QByteArray(postScriptName) : QByteArray();
    PS_FontInfoRec info;
    if (FT_Get_PS_Font_Info(m_face, &info) == 0 && info.notice)
        p.notice = QByteArray(info.notice);
    p.familyName = QString::fromLatin1(m_face->family_name ? m_face->family_name : "");
    p.bold = m_face->style_flags & FT_STYLE_FLAG_BOLD;
    p.italic = m_face->style_flags & FT_STYLE_FLAG_ITALIC;
    if (FT_IS_SCALABLE(m_face)) {
        p.ascent = m_face->ascender;
        // FreeType's descender is negative below the baseline; the properties hold the descent as
        // a positive number.
        p.descent = -m_face->descender;
        // The line height less ascent and descent: with ascender 800, descender -200 and height
        // 1200 the leading is 200.
        p.leading = m_face->descender + m_face->height - m_face->ascender;
        p.x = m_face->bbox.xMin;
        // The box is kept with y growing downwards, so its top edge is the negated yMax.
        p.y = -m_face->bbox.yMax;
        p.width = m_face->bbox.xMax - m_face->bbox.xMin;
        p.height = m_face->bbox.yMax - m_face->bbox.yMin;
    } else if (m_face->size) {
        // The strike's metrics are in 1/64 pixel and the em of a bitmap face is in pixels.
        const FT_Size_Metrics& m = m_face->size->metrics;
        p.ascent = m.ascender / 64.0;
        p.descent = -m.descender / 64.0;
        p.leading = (m.descender + m.height - m.ascender) / 64.0;
        p.x = 0;
        p.y = -p.ascent;
        p.width = double(m.max_advance / 64);
        p.height = p.ascent + p.descent;
    }
    p.italicAngle = 0;
    p.capHeight = p.ascent;
    p.lineWidth = m_face->underline_thickness;
}

QByteArray QFontSubset::baseName() const
{
    if (!m_properties.postScriptName.isEmpty())
        return m_properties.postScriptName;
    // Spaces are taken out, so a family "My Font" gives "MyFont".
    const QByteArray family = m_properties.familyName.toLatin1().replace(' ', QByteArray());
    return family.isEmpty() ? QByteArrayLiteral("Font") : family;
}

QByteArray QFontSubset::toTruetype(QString* error)
{
    const int count = m_glyphIndices.size();
    m_emSquareFixed = ttfEmSquare * 64;
    m_widths.fill(0, count);
    const double em = ftSetEmSize(m_face);

    TtfFontHeader header;
    // Fits because addGlyph stops at MaxSubsetGlyphs, 65535.
    header.numGlyphs = quint16(count);
    header.macStyle = quint16((m_properties.bold ? 1 : 0) | (m_properties.italic ? 2 : 0));
    header.ascender = toInt16(toEmSquare(m_properties.ascent, em));
    // Negated again, as 'hhea' counts a descender below the baseline as negative.
    header.descender = toInt16(-toEmSquare(m_properties.descent, em));
    header.lineGap = toInt16(toEmSquare(m_properties.leading, em));
    HeaderAccumulator accumulator(header);
    QVector<TtfGlyph> glyphs;
    glyphs.reserve(count);
    for (int i = 0; i < count; ++i) {
        QPainterPath path;
        FtGlyphMetrics metrics;
        // Path and metrics are fresh for each glyph, so nothing carries over from the one before.
        // The metrics come in 1/64 units, hence the divisions in the next step.
        ftAddGlyphToPath(m_face, m_glyphIndices.at(i), &path, &metrics);
        glyphs.append(ttfWriteGlyph(i, path, metrics.xAdvance / 64.0, metrics.x / 64.0, em));
        accumulator.add(glyphs.last());
        // Taken from the record that goes into the font, so the PDF widths match the font's own
        // advances.
        m_widths[i] = glyphs.last().advanceWidth;
    }
    // The bearings and the extent reach the header only here, so the tables built from it must
    // come afterwards.
    accumulator.finish();

    QVector<TtfTable> tables = ttfGenerateGlyphTables(header, glyphs);
    tables.append({ ttfTag("head"), ttfHeadTable(header) });
    tables.append({ ttfTag("hhea"), ttfHheaTable(header) });
    tables.append({ ttfTag("maxp"), ttfMaxpTable(header) });
    QByteArray name = ftGetSfntTable(m_face, ttfTag("name"));
    // The face's own table is preferred; one is made up only when none comes back. 'OS/2' has no
    // such substitute and is simply left out.
    if (name.isEmpty())
        name = generateName(QString::fromLatin1(m_properties.notice), m_properties.familyName,
                            QStringLiteral("Regular"), QString::fromLatin1(baseName()));
    tables.append({ ttfTag("name"), name });
    const QByteArray os2 = ftGetSfntTable(m_face, ttfTag("OS/2"));
    if (!os2.isEmpty())
        tables.append({ ttfTag("OS/2"), os2 });
    return ttfBindFont(tables, error);
}

QByteArray QFontSubset::generateName(const QString& notice, const QString& family,
                                     const QString& subfamily, const QString& postScriptName)
{
    const QString fullName = subfamily == QLatin1String("Regular") ? family : family + ' ' + subfamily;
    const std::pair<int, const QString*> records[] = {
        { 0, &notice }, { 1, &family }, { 2, &subfamily }, { 4, &fullName }, { 6, &postScriptName },
    };
    const int count = int(std::size(records));
    QByteArray table;
    putU16(table, 0);
    putU16(table, count);
    // Where the strings start: 6 bytes of header and five records of 12 bytes make 66.
    putU16(table, 6 + 12 * count);
    QByteArray strings;
    for (const auto& record : records) {
        // Each string's length must fit its 16-bit field; no real name comes near it.
        const QString text = record.second->left(0x7FFF);
        putU16(table, 3);        // Windows
        putU16(table, 1);        // Unicode BMP
        putU16(table, 0x0409);   // US English
        putU16(table, record.first);
        putU16(table, 2 * text.size());
        // The offset counts from the start of the strings, so it is written before this record's
        // own text is appended.
        putU16(table, strings.size());
        for (QChar c : text)
            putU16(strings, c.unicode());
    }
    return table + strings;
}

QByteArray QFontSubset::widthArray() const
{
    QVector<int> pdfWidths(m_widths.size());
    // PDF widths are in thousandths of an em: 1024 of 2048 units gives 500.
    for (int i = 0; i < m_widths.size(); ++i)
        pdfWidths[i] = roundHalfUp(m_widths.at(i) * 1000.0 / ttfEmSquare);
    return widthArrayOf(pdfWidths);
}

QByteArray QFontSubset::widthArrayOf(const QVector<int>& w)
{
    const int n = w.size();
    // One default width replaces the array when all glyphs share it. A common width of 0 does not
    // qualify and is written out in full.
    if (n > 0 && w.first() > 0 && std::all_of(w.cbegin(), w.cend(), [&](int v) { return v == w.first(); }))
        return "/DW " + pdfInt(w.first());
    QByteArray text = "/W [";
    const auto equal = [](int previous, int next) { return next == previous; };
    const auto never = [](int) { return false; };
    // A run from glyph 0 counts as none: such a run starts at glyph 1 instead.
    for (int g = 0; g < n;) {
        const Group group = scanGroup(w, g, equal, never);
        if (group.listEnd > g) {
            text += pdfInt(g) + '[';
            for (int i = g; i < group.listEnd; ++i)
                text += pdfInt(w.at(i));
            text += "]\n";
        }
        // A range is first glyph, last glyph and width; next is one past the run, hence the
        // subtraction.
        if (group.run != 0)
            text += pdfInt(group.run) + pdfInt(group.next - 1) + pdfInt(w.at(group.run)) + '\n';
        g = group.next;
    }
    text += "]\n";
    return text;
}

QByteArray QFontSubset::createToUnicodeMap() const
{
    return toUnicodeMapOf(m_unicodeValues);
}

// Called after each entry added to ranges. The hundredth one closes the block and empties the
// buffer; the count has to precede the entries, which is why they are held back until then.
void QFontSubset::checkRanges(QByteArray& text, QByteArray& ranges, int& count)
{
    if (++count < kUnicodeBlockEntries)
        return;
    text += pdfInt(count) + "beginbfrange\n" + ranges + "endbfrange\n";
    ranges.clear();
    count = 0;
}

QByteArray QFontSubset::toUnicodeMapOf(const QVector<int>& u)
{
    QByteArray text =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n"
        "<0000> <FFFF>\n"
        "endcodespacerange\n";
    QByteArray ranges = "<0000> <0000> <0000>\n";
    // The line for glyph 0 above is already the first entry of the block.
    int count = 1;
    const auto consecutive = [](int previous, int next) { return next == previous + 1; };
    const int n = u.size();
    for (int g = 1; g < n;) {
        // A glyph without a Unicode value gets no entry. Starting at glyph 1 also means that a
        // run's start is never confused with 0 for none.
        if (u.at(g) == 0) {
            ++g;
            continue;
        }
        const int start = g;
        // A source range may vary only in its last byte: blocks of 256 codes.
        const auto stops = [&](int next) { return u.at(next) == 0 || next / 256 != start / 256; };
        const Group group = scanGroup(u, start, consecutive, stops);
        if (group.listEnd > start) {
            ranges += '<' + hex16(start) + "> <" + hex16(group.listEnd - 1) + "> ";
            // A single value is written as a plain destination; several need the bracketed form
            // with one destination per code.
            if (group.listEnd == start + 1) {
                ranges += '<' + hex16(u.at(start)) + ">\n";
            } else {
                ranges += '[';
                for (int i = start; i < group.listEnd; ++i)
                    ranges += '<' + hex16(u.at(i)) + "> ";
                ranges += "]\n";
            }
            checkRanges(text, ranges, count);
        }
        // A destination range may not carry into the high byte either.
        for (int run = group.run; run != 0 && run < group.next;) {
            int length = group.next - run;
            // Twelve values from 0x20FA would end at 0x2105, so the first piece takes 256 - 250 =
            // 6 codes and the next pass writes the other six from 0x2100.
            if ((u.at(run) + length - 1) / 256 != u.at(run) / 256)
                length = 256 - u.at(run) % 256;
            ranges += '<' + hex16(run) + "> <" + hex16(run + length - 1) + "> <" + hex16(u.at(run)) + ">\n";
            checkRanges(text, ranges, count);
            run += length;
        }
        g = group.next;
    }
    // Nothing is left when the last entry happened to fill a block, and an empty block is not
    // written.
    if (count != 0)
        text += pdfInt(count) + "beginbfrange\n" + ranges + "endbfrange\n";
    text += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return text;
}
