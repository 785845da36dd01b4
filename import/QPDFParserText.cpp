// Text objects, the text state, font selection and text showing. A text object opens at
// BT and closes at ET; in between, an array is TJ's operand (see the interpreter).
//
// Shown glyphs collect in the pending text run, which is handed to the document when the
// font, the text state, the colour, the line or the way glyphs are drawn changes. Glyph
// positions follow the whole text rendering matrix (Tf size, Tz, Tm and the CTM); the run
// is drawn at the nearest whole size (at least 1) of Tf size x [Tz 0 0 1] x Tm x CTM and
// keeps the rest of that matrix's linear part as its own, so a scaled, mirrored or turned
// CTM draws the glyphs where and as the file places them.
//
// The font is part of the graphics state: q and Q save and restore it with the size.
// Font records live in the cache for the whole import, one per font dictionary, so a
// font used on many pages is loaded and registered with the document once; a selection
// by reference needs no parse of the dictionary once its record is cached.

#include "QPDFParser.h"

#include "DocumentBuilder.h"
#include "ImportLimits.h"
#include "PdfArray.h"
#include "PdfDictionary.h"
#include "PdfFontResource.h"
#include "PdfNumber.h"
#include "PdfPageRotation.h"
#include "PdfParser.h"
#include "PdfReportError.h"

#include <algorithm>
#include <cmath>

namespace {

int clampedChannel(int value)
{
    return std::clamp(value, 0, 255);
}

bool nearlyEqual(float a, float b)
{
    return std::fabs(a - b) <= 1e-5f * std::max({ 1.0f, std::fabs(a), std::fabs(b) });
}

// A box edge the document will make an integer of.
float boundedEdge(double v)
{
    if (!std::isfinite(v))
        return 0.0f;
    return float(std::clamp(v, -ImportLimits::kMaxTextCoordinate, ImportLimits::kMaxTextCoordinate));
}

} // namespace

PdfGraphicsState& QPDFParser::currentState()
{
    return m_states[size_t(m_stateIndex)];
}

// --- text objects and the text state

void QPDFParser::pdf_run_BT()
{
    // A BT before the last text object's ET still hands over what that object showed.
    FlushTextRun();
    m_inTextObject = true;
    m_textMatrix = kIdentityMatrix;
    m_textLineMatrix = kIdentityMatrix;
}

void QPDFParser::pdf_run_ET()
{
    endTextRun();
    m_inTextObject = false;
}

void QPDFParser::endTextRun()
{
    ShowText();
    FlushTextRun();
}

void QPDFParser::pdf_run_Tc()
{
    endTextRun();
    currentState().characterSpacing = m_numbers[0];
}

void QPDFParser::pdf_run_Tw()
{
    endTextRun();
    currentState().wordSpacing = m_numbers[0];
}

void QPDFParser::pdf_run_Tz()
{
    endTextRun();
    currentState().horizontalScale = m_numbers[0] / 100.0f;
}

void QPDFParser::pdf_run_TL()
{
    endTextRun();
    currentState().leading = m_numbers[0];
}

void QPDFParser::pdf_run_Tr()
{
    endTextRun();
    const float mode = m_numbers[0];
    currentState().renderMode = std::isfinite(mode) ? int(std::clamp(mode, -1e9f, 1e9f)) : 0;
}

void QPDFParser::pdf_run_Ts()
{
    endTextRun();
    currentState().rise = m_numbers[0];
}

void QPDFParser::pdf_run_Tm()
{
    endTextRun();
    m_textMatrix = { { m_numbers[0], m_numbers[1], m_numbers[2], m_numbers[3], m_numbers[4], m_numbers[5] } };
    m_textLineMatrix = m_textMatrix;
}

void QPDFParser::moveTextLine(float tx, float ty)
{
    m_textLineMatrix = MatrixConcat(MatrixTranslate(tx, ty), m_textLineMatrix);
    ShowText();
    // A move along the line (e alone) keeps the run open.
    if (MatrixDiffers(m_textLineMatrix, m_textMatrix))
        FlushTextRun();
    m_textMatrix = m_textLineMatrix;
}

void QPDFParser::pdf_run_Td()
{
    moveTextLine(m_numbers[0], m_numbers[1]);
}

void QPDFParser::pdf_run_TD()
{
    currentState().leading = -m_numbers[1];
    moveTextLine(m_numbers[0], m_numbers[1]);
}

void QPDFParser::pdf_run_Tstar()
{
    moveTextLine(0, -currentState().leading);
}

void QPDFParser::pdf_run_Tj()
{
    ShowText();
    if (MatrixDiffers(m_textLineMatrix, m_textMatrix))
        FlushTextRun();
}

void QPDFParser::pdf_run_TJ()
{
    pdf_run_Tj();
}

void QPDFParser::pdf_run_quote()
{
    // The line before ends here: the string shown below starts a run on the next line.
    FlushTextRun();
    m_textLineMatrix = MatrixConcat(MatrixTranslate(0, -currentState().leading), m_textLineMatrix);
    m_textMatrix = m_textLineMatrix;
    endTextRun();
}

void QPDFParser::pdf_run_doublequote()
{
    FlushTextRun();
    currentState().wordSpacing = m_numbers[0];
    currentState().characterSpacing = m_numbers[1];
    pdf_run_quote();
}

void QPDFParser::AdjustTextPosition(float amount)
{
    // A TJ number is in thousandths of the font size, against the writing direction, and
    // scaled horizontally like the glyphs.
    const PdfGraphicsState& state = currentState();
    const float tx = -amount * state.fontSize * 0.001f * state.horizontalScale;
    m_textMatrix = MatrixConcat(MatrixTranslate(tx, 0), m_textMatrix);
}

// --- font selection

void QPDFParser::pdf_run_Tf()
{
    endTextRun();
    if (m_fontResources.kind() != PdfObject::KindDictionary)
        return;
    m_currentFontName = m_nameOperand;
    PdfObject* entry = m_fontResources.as<PdfDictionary>()->GetKey(QString::fromLatin1(m_nameOperand));
    // A name the page lacks keeps the font and size as they are.
    if (entry && SelectFont(entry, m_nameOperand))
        currentState().fontSize = m_numbers[0];
}

bool QPDFParser::SelectFont(PdfObject* entry, const QByteArray& resourceName)
{
    const PdfFontCacheKey key = PdfFontCacheKey::of(entry);
    bool known = false;
    PdfFontResource* font = m_fontCache.lookup(key, &known);
    if (!known) {
        PdfObjectHolder dictionary(m_reader ? m_reader->ResolveReference(entry) : entry);
        if (dictionary.kind() != PdfObject::KindDictionary)
            return false; // nothing to select: the font stays as it was
        font = loadFont(dictionary.as<PdfDictionary>(), key, resourceName);
    }
    PdfGraphicsState& state = currentState();
    state.font = font;
    state.fontIndex = font ? font->documentFontIndex : -1;
    return font != nullptr;
}

PdfFontResource* QPDFParser::loadFont(PdfDictionary* dictionary, const PdfFontCacheKey& key,
                                      const QByteArray& resourceName)
{
    if (m_fontCache.isFull()) {
        PdfReportError(0, QStringLiteral("error load font ") + QString::fromLatin1(resourceName));
        return nullptr;
    }
    auto font = std::make_unique<PdfFontResource>(m_reader.get(), dictionary);
    font->programDirectory = programDirectory;
    font->fontFiles = &m_fontCache.files();
    int index = -1;
    if (font->Load()) {
        DocumentBuilder* b = builder();
        index = b ? b->loadFontData(font->FontBytes(), font->BaseFont().toLatin1().constData(),
                                    resourceName.constData())
                  : -1;
    } else {
        PdfReportError(0, QStringLiteral("error load font ") + QString::fromLatin1(resourceName));
    }
    // A font that failed or that the document refused is remembered as such: its text is
    // skipped without trying the program again at every selection.
    if (index < 0) {
        m_fontCache.insert(key, nullptr);
        return nullptr;
    }
    font->documentFontIndex = index;
    PdfFontResource* kept = font.get();
    if (!m_fontCache.insert(key, std::move(font)))
        return nullptr;
    return kept;
}

void QPDFParser::SelectGraphicsStateFont()
{
    if (m_graphicsStateResources.kind() != PdfObject::KindDictionary)
        return;
    const QByteArray name = m_nameOperand;
    PdfObjectHolder parameters(m_resourceCache.resolve(
        *m_reader, m_graphicsStateResources.as<PdfDictionary>()->GetKey(QString::fromLatin1(name))));
    if (parameters.kind() != PdfObject::KindDictionary)
        return;
    const PdfObject* value = parameters.as<PdfDictionary>()->GetKey(QStringLiteral("Font"));
    if (!value || value->Kind() != PdfObject::KindArray || static_cast<const PdfArray*>(value)->Count() != 2)
        return;
    const auto* pair = static_cast<const PdfArray*>(value);
    endTextRun();
    m_currentFontName = name;
    // The record keeps nothing of the dictionary, so one inside a temporary ExtGState may
    // go with it.
    if (SelectFont(pair->GetItem(0), name)) {
        const PdfObject* size = pair->GetItem(1);
        currentState().fontSize = size && size->Kind() == PdfObject::KindNumber
            ? float(static_cast<const PdfNumber*>(size)->Value())
            : 0.0f;
    }
}

// --- showing and runs

PdfMatrix QPDFParser::glyphDrawMatrix(float* size) const
{
    const PdfGraphicsState& state = m_states[size_t(m_stateIndex)];
    const PdfMatrix scaled { { state.fontSize * state.horizontalScale, 0, 0, state.fontSize, 0, 0 } };
    const PdfMatrix full = MatrixConcat(MatrixConcat(scaled, m_textMatrix), state.ctm);
    const double drawn = std::sqrt(std::fabs(double(full[0]) * full[3] - double(full[1]) * full[2]));
    // The nearest whole size, so a size such as 9.9626 draws at 10, not 9.
    *size = std::isfinite(drawn)
        ? float(std::clamp(std::floor(drawn + 0.5), 1.0, double(ImportLimits::kMaxRunFontSize)))
        : 1.0f;
    PdfMatrix m { { 0, 0, 0, 0, 0, 0 } };
    for (int i = 0; i < 4; ++i)
        m[size_t(i)] = std::isfinite(full[size_t(i)] / *size) ? full[size_t(i)] / *size : 0.0f;
    return m;
}

void QPDFParser::openTextRun()
{
    const PdfGraphicsState& state = currentState();
    m_pendingRun.reset();
    m_pendingRun.open = true;
    m_pendingRun.fontIndex = state.fontIndex;
    m_runFont = state.font;
    m_pendingRun.red = clampedChannel(state.fillColor.red);
    m_pendingRun.green = clampedChannel(state.fillColor.green);
    m_pendingRun.blue = clampedChannel(state.fillColor.blue);
    float size = 1.0f;
    const PdfMatrix m = glyphDrawMatrix(&size);
    m_pendingRun.fontSize = size;
    for (int i = 0; i < 4; ++i)
        m_pendingRun.matrix[size_t(i)] = m[size_t(i)];
}

void QPDFParser::ShowText()
{
    if (m_stringOperand.isEmpty())
        return;
    const QByteArray text = std::exchange(m_stringOperand, QByteArray());
    PdfGraphicsState& state = currentState();
    if (state.fontIndex < 0 || !state.font)
        return;
    if (m_pendingRun.open && m_pendingRun.glyphCount + qint64(text.size()) > ImportLimits::kMaxGlyphsPerRun)
        FlushTextRun();
    if (!m_pendingRun.open)
        openTextRun();
    if (!state.font->DecodeText(m_pendingRun, text.constData(), text.size(), state, m_textMatrix, m_pageHeight)) {
        PdfReportError(0, QStringLiteral("error decode text"));
        return;
    }
    // Off its line (a turned text advances in f): the next string starts a run.
    if (m_textMatrix[5] != m_textLineMatrix[5])
        FlushTextRun();
}

void QPDFParser::FlushTextRunOnStateChange()
{
    if (!m_pendingRun.open || m_pendingRun.glyphCount == 0)
        return;
    const PdfGraphicsState& state = currentState();
    float size = 1.0f;
    const PdfMatrix m = glyphDrawMatrix(&size);
    bool same = state.font == m_runFont && state.fontIndex == m_pendingRun.fontIndex
        && clampedChannel(state.fillColor.red) == m_pendingRun.red
        && clampedChannel(state.fillColor.green) == m_pendingRun.green
        && clampedChannel(state.fillColor.blue) == m_pendingRun.blue && size == m_pendingRun.fontSize;
    for (int i = 0; i < 4 && same; ++i)
        same = nearlyEqual(m[size_t(i)], m_pendingRun.matrix[size_t(i)]);
    if (!same)
        FlushTextRun();
}

void QPDFParser::FlushTextRun()
{
    if (m_pendingRun.open && m_pendingRun.glyphCount > 0) {
        const PdfMatrix end = MatrixConcat(m_textMatrix, currentState().ctm);
        m_pendingRun.matrix[4] = end[4];
        m_pendingRun.matrix[5] = end[5];
        ComputeTextRunBounds();
        RotateTextRun();
        DocumentBuilder* b = builder();
        if (b && AdmitPageObject())
            b->addTextRun(m_pendingRun, m_currentPage);
    }
    m_pendingRun.reset();
    m_runFont = nullptr;
}

void QPDFParser::ComputeTextRunBounds()
{
    PdfTextRun& run = m_pendingRun;
    if (run.glyphs.empty())
        return;
    float minX = run.glyphs.front().x, maxX = minX;
    float minY = run.glyphs.front().y, maxY = minY;
    for (const PdfTextGlyph& g : run.glyphs) {
        minX = std::min(minX, g.x);
        maxX = std::max(maxX, g.x);
        minY = std::min(minY, g.y);
        maxY = std::max(maxY, g.y);
    }
    // The font's box drawn by the run's matrix, in PDF's upward y about the origin.
    const float s = run.fontSize;
    const PdfMatrix m { { run.matrix[0] * s, run.matrix[1] * s, run.matrix[2] * s, run.matrix[3] * s, 0, 0 } };
    PdfRect box { { 0, 0, 0, 0 } };
    if (m_runFont) {
        const auto& b = m_runFont->BoundingBox();
        box = { { b[0] * 0.001f, b[1] * 0.001f, b[2] * 0.001f, b[3] * 0.001f } };
    }
    PdfRect r = MatrixMapRect(m, box);
    // A font without a box gets a margin of 5 on every side.
    if (r[0] == 0.0f)
        r[0] = -5.0f;
    if (r[1] == 0.0f)
        r[1] = -5.0f;
    if (r[2] == 0.0f)
        r[2] = 5.0f;
    if (r[3] == 0.0f)
        r[3] = 5.0f;
    // The page's y runs downward: the box's top is above the highest baseline.
    run.boundingBox = { { boundedEdge(double(minX) + r[0]), boundedEdge(double(minY) - r[3] - 2.0),
                          boundedEdge(double(maxX) + r[2]), boundedEdge(double(maxY) - r[1] + 3.0) } };
}

void QPDFParser::RotateTextRun()
{
    const PdfPageRotation turn = PageTurn();
    if (!turn.IsTurned())
        return;
    PdfTextRun& run = m_pendingRun;
    const PdfMatrix m = turn.TurnMatrix({ { run.matrix[0], run.matrix[1], run.matrix[2], run.matrix[3],
                                            run.matrix[4], run.matrix[5] } });
    for (int i = 0; i < 6; ++i)
        run.matrix[size_t(i)] = m[size_t(i)];
    const auto& b = run.boundingBox;
    const QRectF box = turn.MapRect(QRectF(QPointF(b[0], b[1]), QPointF(b[2], b[3])));
    run.boundingBox = { { float(box.left()), float(box.top()), float(box.right()), float(box.bottom()) } };
    for (PdfTextGlyph& g : run.glyphs) {
        const QPointF p = turn.MapPoint(QPointF(g.x, g.y));
        g.x = float(p.x());
        g.y = float(p.y());
    }
}
