// Decoding shown strings: codes to glyphs with their Unicode values, positions and
// advances. A simple font's codes were worked out at the load; a composite font looks
// each code up in its CMaps (binary searches, see PdfCodeMap).

#include "PdfFontResource.h"

#include "ImportLimits.h"
#include "PdfGlyphList.h"
#include "PdfGraphicsState.h"
#include "PdfReportError.h"
#include "PdfTextRun.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr quint16 kQuestionMark = 63;
constexpr quint32 kSpace = 32;

quint16 low16(quint32 value)
{
    return quint16(value & 0xFFFF);
}

float boundedCoordinate(double v)
{
    if (!std::isfinite(v))
        return 0.0f;
    return float(std::clamp(v, -ImportLimits::kMaxTextCoordinate, ImportLimits::kMaxTextCoordinate));
}

} // namespace

void PdfFontResource::buildSimpleCodes()
{
    for (int c = 0; c < 256; ++c) {
        quint16 u = 0;
        if (!m_toUnicode.unicodeOf(quint32(c), &u))
            u = 0;
        const QByteArray& name = c < m_glyphNames.size() ? m_glyphNames[c] : QByteArray();
        if (!u && !name.isEmpty())
            u = low16(GlyphNameToUnicode(name.constData(), name.size()));
        const quint16 glyph = m_glyphTable[size_t(c)];
        // The program's own encoding names the codes /Encoding leaves unnamed (a TeX font
        // without /Encoding relies on it), but a substitute's encoding is not the file's.
        if (!u && !m_substituted && m_face && glyph && FT_HAS_GLYPH_NAMES(m_face)) {
            char buffer[64];
            if (FT_Get_Glyph_Name(m_face, glyph, buffer, sizeof buffer) == 0)
                u = low16(GlyphNameToUnicode(buffer, int(std::strlen(buffer))));
        }
        // A substitute shows the code itself where nothing names it.
        if (!u && m_substituted)
            u = quint16(c);
        m_codeUnicodes[size_t(c)] = u;
        // Minus the code lets the document map it through the program's own map.
        m_codeGlyphs[size_t(c)] = glyph ? int(glyph) : -c;
    }
}

float PdfFontResource::GetWidth(quint32 code, quint32 secondKey) const
{
    auto widthOf = [this](quint32 key, float* width) {
        if (m_codeLength == 1) {
            if (key >= 256 || !m_hasCodeWidth.test(key))
                return false;
            *width = m_codeWidths[key];
            return true;
        }
        quint32 index = 0;
        if (!m_cidWidths.lookup(key, &index) || index >= m_cidWidthValues.size())
            return false;
        *width = m_cidWidthValues[index];
        return true;
    };
    float width = 0.0f;
    if (widthOf(code, &width) || widthOf(secondKey, &width))
        return width;
    return m_fallbackWidth;
}

PdfFontResource::DecodedCode PdfFontResource::DecodeCode(const char* bytes, int length) const
{
    if (!bytes || length <= 0)
        return DecodedCode();
    if (m_codeLength == 1)
        return decodeSimple(quint8(bytes[0]));
    return decodeComposite(bytes, length);
}

PdfFontResource::DecodedCode PdfFontResource::decodeSimple(quint8 code) const
{
    DecodedCode d;
    d.code = code;
    d.length = 1;
    d.unicode = m_codeUnicodes[code];
    d.glyphIndex = m_codeGlyphs[code];
    d.width = m_hasCodeWidth.test(code) ? m_codeWidths[code] : m_fallbackWidth;
    return d;
}

int PdfFontResource::unicodeGlyph(quint16 unicode) const
{
    if (!unicode || !m_face || !m_face->charmap || m_face->charmap->encoding != FT_ENCODING_UNICODE)
        return 0;
    return int(FT_Get_Char_Index(m_face, unicode));
}

PdfFontResource::DecodedCode PdfFontResource::decodeComposite(const char* bytes, int length) const
{
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    DecodedCode d;
    // One-byte codes only where the Encoding CMap declares them; otherwise a last lone
    // byte makes no code.
    bool oneByte = false;
    if (m_codeSource == CodeSource::EncodingCMap && m_encodingCMap.hasOneByteCodes()) {
        if (length == 1 || m_encodingCMap.isOneByteCode(b[0]))
            oneByte = true;
        else
            oneByte = !m_encodingCMap.cids().lookup(quint32(b[0] << 8 | b[1]), nullptr)
                && m_encodingCMap.cids().lookup(b[0], nullptr);
    }
    if (oneByte) {
        d.code = b[0];
        d.length = 1;
    } else if (length >= 2) {
        d.code = quint32(b[0] << 8 | b[1]);
        d.length = 2;
    } else {
        return d;
    }

    quint32 cid = d.code;
    const bool hasCid = m_codeSource != CodeSource::Unicode;
    if (m_codeSource == CodeSource::EncodingCMap && !m_encodingCMap.cids().lookup(d.code, &cid))
        cid = 0; // a code the CMap does not map shows CID 0
    if (!m_toUnicode.unicodeOf(d.code, &d.unicode))
        d.unicode = 0;
    if (!d.unicode && hasCid && !m_predefinedCMap.unicodeOf(cid, &d.unicode))
        d.unicode = 0;
    if (!d.unicode && m_codeSource == CodeSource::Unicode)
        d.unicode = (d.code >= 0xD800 && d.code <= 0xDFFF) ? quint16(0xFFFD) : quint16(d.code);

    if (m_substituted || !hasCid)
        d.glyphIndex = unicodeGlyph(d.unicode);
    else if (!m_cidToGidIdentity && m_descendantSubtype != QLatin1String("CIDFontType0"))
        d.glyphIndex = cid < m_glyphTable.size() ? m_glyphTable[cid] : int(std::min<quint32>(cid, 0xFFFF));
    else
        d.glyphIndex = int(std::min<quint32>(cid, 0xFFFF));
    d.width = hasCid ? GetWidth(cid, cid) : m_fallbackWidth;
    return d;
}

void PdfFontResource::reportUnmapped(quint32 code)
{
    if (m_reportedUnmapped)
        return;
    m_reportedUnmapped = true;
    const QString message = m_baseFont + QStringLiteral(" - can not find cid");
    PdfReportError(0, message);
    PdfReportError(0, QString::number(code));
    PdfReportError(0, message);
}

bool PdfFontResource::DecodeText(PdfTextRun& run, const char* bytes, int length,
                                 const PdfGraphicsState& state, PdfMatrix& textMatrix,
                                 double pageHeight)
{
    if (!m_loaded || !bytes || length <= 0)
        return true;
    // Glyph origins along the baseline: the text space point (pen, rise) through
    // Tm x CTM, the pen moving by each advance.
    const PdfMatrix m = MatrixConcat(textMatrix, state.ctm);
    const double size = state.fontSize;
    const double scale = state.horizontalScale;
    const double rise = state.rise;
    double pen = 0.0;
    for (int i = 0; i < length;) {
        const DecodedCode d = DecodeCode(bytes + i, length - i);
        if (d.length <= 0)
            break;
        i += d.length;
        PdfTextGlyph glyph;
        glyph.unicode = d.unicode;
        if (!glyph.unicode) {
            reportUnmapped(d.code);
            glyph.unicode = kQuestionMark;
        }
        glyph.glyphIndex = d.glyphIndex;
        glyph.x = boundedCoordinate(m[0] * pen + m[2] * rise + m[4]);
        glyph.y = boundedCoordinate(pageHeight - (m[1] * pen + m[3] * rise + m[5]));
        run.append(glyph);
        double advance = d.width * 0.001 * size + state.characterSpacing;
        if (d.length == 1 && d.code == kSpace)
            advance += state.wordSpacing;
        pen += advance * scale;
    }
    if (std::isfinite(pen))
        textMatrix = MatrixConcat(MatrixTranslate(float(pen), 0), textMatrix);
    return true;
}
