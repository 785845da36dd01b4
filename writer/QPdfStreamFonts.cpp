// QPdfStream's text runs and embedded fonts.
//
// A run selects its subset's Type0 font and writes one glyph at a time, each shown by
// its subset index. Upright runs (b = c = 0) set the text matrix once and step from glyph
// to glyph with Td: positions are rounded to hundredths in text space once, and each
// step is the difference of two rounded positions, so a long run ends where its last
// glyph belongs. Any other run (turned, sheared) places every glyph with its own Tm.
//
// At the tail each subset becomes six objects: the FontDescriptor, the FontFile2 stream
// and its length, the CIDFontType2 font, the ToUnicode CMap and the Type0 font whose
// number the pages already use.

#include "QPdfStream.h"

#include "PdfNumberForms.h"
#include "PdfStringForms.h"
#include "PdfWriterLimits.h"
#include "QFontSubset.h"

#include <QPointF>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// The value a reader gets back from the real form of v.
double writtenReal(double v)
{
    char buffer[PdfWriterLimits::NumberBufferSize];
    pdfRealToString(v, buffer);
    return std::strtod(buffer, nullptr);
}

qint64 toHundredths(double textSpaceValue)
{
    if (!std::isfinite(textSpaceValue))
        return 0;
    const double bound = PdfWriterLimits::MaxTextSpaceCoordinate;
    return std::llround(std::clamp(textSpaceValue, -bound, bound) * 100.0);
}

// Appends "x y Td<XXXX>Tj\n" (with a blank after Td for a run's first glyph).
void appendGlyphStep(PdfByteStream& content, qint64 dx, qint64 dy, bool first, int index)
{
    char buffer[3 * PdfWriterLimits::NumberBufferSize];
    int length = pdfHundredthsToString(dx, buffer);
    length += pdfHundredthsToString(dy, buffer + length);
    const char* td = first ? " Td <" : " Td<";
    for (const char* p = td; *p; ++p)
        buffer[length++] = *p;
    length += pdfHex16(unsigned(index), buffer + length);
    for (const char* p = ">Tj\n"; *p; ++p)
        buffer[length++] = *p;
    content.writeBytes(buffer, length);
}

// "Q" and five letters from the descriptor's number, least significant first.
QByteArray subsetTag(int descriptorObject)
{
    QByteArray tag = "Q";
    unsigned t = unsigned(descriptorObject);
    for (int i = 0; i < 5; ++i) {
        tag += char('A' + t % 26);
        t /= 26;
    }
    return tag;
}

QByteArray truncated(double v)
{
    return pdfInt(std::isfinite(v) ? int(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX))) : 0);
}

}

QFontSubset& QPdfStream::fontFor(FT_Face face, int fontIndex)
{
    PdfFontKey key;
    key.family = face->family_name ? QByteArray(face->family_name) : QByteArray();
    key.style = fontIndex;
    if (QFontSubset* found = m_fontTable.value(key, nullptr))
        return *found;
    m_fonts.push_back(std::make_unique<QFontSubset>(face, fontIndex, takeObjectNumber()));
    m_fontTable.insert(key, m_fonts.back().get());
    return *m_fonts.back();
}

void QPdfStream::drawTextRun(const QPointF& origin, const QVector<int>& glyphIds,
                             const QVector<QPointF>& positions, int size, FT_Face face,
                             int fontIndex, const QString& text, float a, float b, float c,
                             float d)
{
    const int count = text.size();
    if (!face || count == 0 || glyphIds.size() < count || positions.size() < count)
        return;
    // The matrix as a reader reads it back, so that what is tested is what is written.
    const double ta = writtenReal(a);
    const double tb = writtenReal(-double(b));
    const double tc = writtenReal(c);
    // The page's y runs downward: d < 0 (a mirrored text, a page turned by 180) writes a
    // positive d and steps with that sign, as the model paints it.
    const double td = writtenReal(-double(d));
    const double determinant = ta * td - tb * tc;
    if (!std::isfinite(determinant) || std::fabs(determinant) < PdfWriterLimits::MinTextMatrixDeterminant)
        return;

    QFontSubset& subset = fontFor(face, fontIndex);
    m_page->addFont(subset.type0Object());
    const int fontSize = m_printerFlag && size < INT_MAX ? size + 1 : size;
    PdfByteStream& content = m_page->content;
    content.writeText("BT\n/F").writeInt(subset.type0Object()).writeInt(fontSize).writeText("Tf\n");
    if (tb == 0 && tc == 0) {
        content.writeReal(ta).writeReal(tb).writeReal(tc).writeReal(td).writeText("0 0 Tm\n");
        qint64 lastX = 0;
        qint64 lastY = 0;
        for (int i = 0; i < count; ++i) {
            const QPointF& p = positions.at(i);
            const qint64 x = toHundredths((origin.x() + p.x()) / ta);
            const qint64 y = toHundredths((origin.y() + p.y()) / td);
            const int index = subset.addGlyph(glyphIds.at(i), text.at(i).unicode());
            appendGlyphStep(content, x - lastX, y - lastY, i == 0, index);
            lastX = x;
            lastY = y;
        }
    } else {
        char hex[8];
        for (int i = 0; i < count; ++i) {
            const QPointF& p = positions.at(i);
            content.writeReal(ta).writeReal(tb).writeReal(tc).writeReal(td)
                .writeReal(origin.x() + p.x()).writeReal(origin.y() + p.y()).writeText("Tm <");
            pdfHex16(unsigned(subset.addGlyph(glyphIds.at(i), text.at(i).unicode())), hex);
            content.writeText(hex).writeText(">Tj\n");
        }
    }
    content.writeText("ET\n");
}

void QPdfStream::writeFonts()
{
    for (const std::unique_ptr<QFontSubset>& subset : m_fonts)
        embedFont(*subset);
    m_fontTable.clear();
    m_fonts.clear();
}

void QPdfStream::embedFont(QFontSubset& subset)
{
    QString error;
    const QByteArray font = subset.toTruetype(&error);
    if (font.isEmpty())
        recordError(error);
    const int descriptor = takeObjectNumber();
    const int fontFile = takeObjectNumber();
    const int cidFont = takeObjectNumber();
    const int toUnicode = takeObjectNumber();
    const QFontSubset::Properties& p = subset.properties();
    const double s = 1000.0 / p.em;
    // The format asks FontName to be BaseFont, subset tag included.
    const QByteArray name = PdfStringForms::escapedTextName(subsetTag(descriptor) + '+' + subset.baseName());

    addXrefEntry(descriptor);
    writeRaw("<< /Type /FontDescriptor\n/FontName " + name + "\n/Flags " + pdfInt(4)
             + "\n/FontBBox [" + truncated(p.x * s) + truncated(-(p.y + p.height) * s)
             + truncated((p.x + p.width) * s) + truncated(-p.y * s) + "]\n/ItalicAngle "
             + truncated(p.italicAngle) + "\n/Ascent " + truncated(p.ascent * s) + "\n/Descent "
             + truncated(-p.descent * s) + "\n/CapHeight " + truncated(p.capHeight * s)
             + "\n/StemV " + truncated(p.lineWidth * s) + "\n/FontFile2 " + pdfInt(fontFile)
             + "0 R\n>> endobj\n");

    addXrefEntry(fontFile);
    const int length = takeObjectNumber();
    writeRaw("<<\n/Length1 " + pdfInt(font.size()) + "\n/Length " + pdfInt(length)
             + "0 R\n/Filter /FlateDecode\n>>\nstream\n");
    const int written = writeCompressed(font, fontFile);
    writeRaw("endstream\nendobj\n");
    addXrefEntry(length);
    xprintf("%d\nendobj\n", written);

    addXrefEntry(cidFont);
    writeRaw("<< /Type /Font\n/Subtype /CIDFontType2\n/BaseFont " + name
             + "\n/CIDSystemInfo << /Registry ");
    writeObjectString("Adobe", cidFont);
    writeRaw(" /Ordering ");
    writeObjectString("Identity", cidFont);
    writeRaw(" /Supplement 0 >>\n/FontDescriptor " + pdfInt(descriptor)
             + "0 R\n/CIDToGIDMap /Identity\n" + subset.widthArray() + ">>\nendobj\n");

    // Not compressed; RC4 keeps the length, so it is known before the bytes are written.
    const QByteArray map = subset.createToUnicodeMap();
    addXrefEntry(toUnicode);
    writeRaw("<< /Length " + pdfInt(map.size()) + ">>\nstream\n");
    writeStreamBytes(map, toUnicode);
    writeRaw("endstream\nendobj\n");

    addXrefEntry(subset.type0Object());
    writeRaw("<< /Type /Font\n/Subtype /Type0\n/BaseFont " + name + "\n/Encoding /Identity-H\n"
             "/DescendantFonts [" + pdfInt(cidFont) + "0 R]\n/ToUnicode " + pdfInt(toUnicode)
             + "0 R>>\nendobj\n");
}
