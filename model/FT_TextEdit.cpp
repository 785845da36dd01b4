/*
 * Edits one line of text held as three parallel lists (characters, glyph ids, glyph positions)
 * plus a cursor index. An edit, driven by a key release, changes the lists at the cursor, shifts
 * the later glyphs and then resizes the widget to fit. Positions are stored in zoom 1 units while
 * fitting and painting work at m_zoom, so the face's scale is set again before each of these
 * steps. A paint draws the glyphs into m_image and records where they landed; the caret is placed
 * from that record.
 */
#include "FT_TextEdit.h"

#include "GlyphRasterizer.h"
#include "ModelLimits.h"
#include "Rounding.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr int kCaretIntervalMs = 500;
// Space kept right of the last glyph.
constexpr int kRightMargin = 10;
// Size of an editor without glyphs, and where its caret sits, in pixels at zoom 1.
constexpr double kEmptyExtent = 15.0;
constexpr double kEmptyCaretX = 6.0;
constexpr double kEmptyCaretTop = 6.0;
constexpr double kEmptyCaretBottom = 10.0;
// The most a run's advance may climb or fall per unit it goes right and still count as
// horizontal: rounding in a producer's matrices, not a turn anyone sees.
constexpr double kMaxAdvanceSlope = 1e-3;

// Clamps while the value is still 64-bit, so a huge or negative extent becomes the limit or 0
// instead of wrapping in the cast.
int boundedExtent(qint64 v)
{
    return int(std::clamp<qint64>(v, 0, ModelLimits::kMaxEditorExtent));
}

} // namespace

FT_TextEdit::FT_TextEdit(QWidget* parent)
    : QWidget(parent)
{
    grabKeyboard();
}

FT_TextEdit::~FT_TextEdit()
{
    stopCaretTimer();
}

// Text size counts UTF-16 units: one character outside the BMP is 2 units, so with a single glyph
// it gives 2 against 1 and the text cannot be edited.
bool FT_TextEdit::canOpen(const QString& text, const QVector<int>& glyphIds,
                          const QVector<QPointF>& glyphPositions)
{
    return text.size() == glyphIds.size() && glyphIds.size() == glyphPositions.size();
}

bool FT_TextEdit::laysOutRun(const std::array<float, 6>& matrix)
{
    // With a = 12 the limit for b is 0.012: 0.01 passes, 0.02 does not. The finite test matters
    // because an infinite a would let every finite b through.
    const double a = matrix[0], b = matrix[1];
    return std::isfinite(a) && std::isfinite(b) && a > 0 && std::fabs(b) <= kMaxAdvanceSlope * a;
}

bool FT_TextEdit::isEditable() const
{
    // The cursor is -1 until setText runs, and the lists need equal lengths only by the time of an
    // edit, so the setters may come in any order.
    return canOpen(m_text, m_glyphIds, m_glyphPositions) && m_cursor >= 0
        && m_cursor <= m_text.size();
}

void FT_TextEdit::setColor(const QColor& color)
{
    m_color = color;
}

void FT_TextEdit::setText(const QString& text)
{
    m_text = text;
    m_cursor = text.size();
}

void FT_TextEdit::setGlyphPositions(const QVector<QPointF>& positions)
{
    m_glyphPositions = positions;
    // Without positions the baseline comes from the face's ascender at the first insert.
    m_baselineKnown = !positions.isEmpty();
    m_baseline = m_baselineKnown ? positions.last().y() : 0.0;
}

void FT_TextEdit::setGlyphIds(const QVector<int>& ids)
{
    m_glyphIds = ids;
}

void FT_TextEdit::setFace(FT_Face face)
{
    m_face = face;
}

void FT_TextEdit::setFontSize(double size)
{
    m_fontSize = size;
}

void FT_TextEdit::setZoom(double zoom)
{
    m_zoom = zoom;
}

void FT_TextEdit::setMatrix(float a, float b, float c, float d, float e, float f)
{
    m_matrix = { { a, b, c, d, e, f } };
}

bool FT_TextEdit::setFaceAtZoomOne()
{
    return GlyphRasterizer::setScale(m_face, m_fontSize, m_matrix, 1.0,
                                     GlyphRasterizer::Rounding::HalfAwayFromZero);
}

bool FT_TextEdit::setFaceAtZoom()
{
    return GlyphRasterizer::setScale(m_face, m_fontSize, m_matrix, m_zoom,
                                     GlyphRasterizer::Rounding::HalfUp);
}

// The baseline that puts a glyph's top at the editor's top, as the glyphs are drawn: with
// d < 0 they hang upside down, and what rises above the baseline is the descender.
double FT_TextEdit::ascenderBaseline()
{
    if (!setFaceAtZoomOne() || !m_face->size)
        return 0.0;
    // Metrics are in 1/64 pixel: an ascender of 640 with d = 1.5 gives 640 / 64 * 1.5 = 15; a
    // descender of -128 with d = -2 gives 128 / 64 * 2 = 4.
    const double d = m_matrix[3];
    const double scale = d != 0.0 ? std::fabs(d) : 1.0;
    const FT_Size_Metrics& metrics = m_face->size->metrics;
    const double rise = d < 0 ? -metrics.descender : metrics.ascender;
    return rise / 64.0 * scale;
}

void FT_TextEdit::startCaretTimer()
{
    // 0 marks a stopped timer, so a second call does not start another timer and lose the id of
    // the first.
    if (m_caretTimer == 0)
        m_caretTimer = startTimer(kCaretIntervalMs);
}

void FT_TextEdit::stopCaretTimer()
{
    if (m_caretTimer != 0) {
        killTimer(m_caretTimer);
        m_caretTimer = 0;
    }
}

void FT_TextEdit::restartCaret()
{
    stopCaretTimer();
    m_caretVisible = true;
    repaint();
    startCaretTimer();
}

void FT_TextEdit::insertChar(QChar u)
{
    stopCaretTimer();
    if (isEditable() && m_face && u.isPrint()) {
        if (!m_baselineKnown) {
            m_baseline = ascenderBaseline();
            m_baselineKnown = true;
        }
        const int g = int(FT_Get_Char_Index(m_face, u.unicode()));
        const int n = m_glyphPositions.size();
        bool ok = setFaceAtZoomOne() && GlyphRasterizer::renderGlyph(m_face, g);
        double x = 0.0;
        // Before an existing glyph the new one takes over its x, and that glyph and all later ones
        // move right by whole pixels: an advance of 650 shifts them by 650 / 64 = 10.
        if (ok && m_cursor < n) {
            const long advance = GlyphRasterizer::slotMetrics(m_face).advanceX / 64;
            x = m_glyphPositions.at(m_cursor).x();
            for (int k = m_cursor; k < n; ++k)
                m_glyphPositions[k].rx() += advance;
        } else if (ok && n == 0) {
            x = GlyphRasterizer::slotMetrics(m_face).bitmapLeft;
        } else if (ok) {
            // The face has one glyph slot, now holding the new glyph, so the last glyph is loaded
            // again to read its advance. An advance of 32 gives 32.5 / 64 = 0.51, rounded to 1; 31
            // gives 0.49, rounded to 0. A failure here leaves all three lists unchanged.
            ok = GlyphRasterizer::renderGlyph(m_face, m_glyphIds.last());
            const long advance = GlyphRasterizer::slotMetrics(m_face).advanceX;
            x = m_glyphPositions.last().x() + roundHalfAwayFromZero((advance + 0.5) / 64.0);
        }
        if (ok) {
            m_glyphPositions.insert(m_cursor, QPointF(x, m_baseline));
            m_glyphIds.insert(m_cursor, g);
            m_text.insert(m_cursor, u);
            ++m_cursor;
            fitToGlyphs();
        }
    }
    startCaretTimer();
}

bool FT_TextEdit::removeBeforeCursor()
{
    if (m_cursor <= 0)
        return false;
    const int i = m_cursor;
    const int n = m_glyphPositions.size();
    // The glyphs after the removed one close the gap it leaves.
    if (i < n) {
        // With x at 0, 10 and 25 and the cursor at 1, w is 10: the glyphs from 10 and 25 move to
        // indexes 0 and 1 at x 0 and 15, and the spare last position is dropped.
        const double w = m_glyphPositions.at(i).x() - m_glyphPositions.at(i - 1).x();
        for (int k = i; k < n; ++k)
            m_glyphPositions[k - 1] = QPointF(m_glyphPositions.at(k).x() - w,
                                              m_glyphPositions.at(k).y());
    }
    m_glyphPositions.removeLast();
    m_glyphIds.remove(i - 1);
    m_text.remove(i - 1, 1);
    --m_cursor;
    return true;
}

void FT_TextEdit::deleteChar(int direction)
{
    stopCaretTimer();
    bool deleted = false;
    if (isEditable()) {
        if (direction <= 0) {
            deleted = removeBeforeCursor();
        } else if (m_cursor < m_text.size()) {
            // Stepping over the character first turns Delete into Backspace: a cursor at 1 goes to
            // 2, character 1 is removed and the cursor is back at 1.
            ++m_cursor;
            deleted = removeBeforeCursor();
        }
    }
    if (deleted) {
        fitToGlyphs();
        m_caretVisible = true;
        repaint();
    }
    startCaretTimer();
}

// Fixes the widget's size by setting minimum and maximum alike. If the face cannot be scaled or a
// glyph does not render, the old size stays.
void FT_TextEdit::fitToGlyphs()
{
    qint64 w = 0;
    qint64 h = height();
    const int count = m_glyphIds.size();
    if (count > 0) {
        if (!setFaceAtZoom() || m_glyphPositions.size() < count)
            return;
        for (int i = 0; i < count; ++i) {
            if (!GlyphRasterizer::renderGlyph(m_face, m_glyphIds.at(i)))
                return;
            const GlyphRasterizer::SlotMetrics m = GlyphRasterizer::slotMetrics(m_face);
            const QPointF& p = m_glyphPositions.at(i);
            // Overwritten for each glyph, so the last one decides: scaled x 60, left 1 and width
            // 12 give 60 + 1 + 12 + 10 = 83.
            w = qint64(m.bitmapLeft) + m.bitmapWidth + GlyphRasterizer::scaled(m_zoom, p.x())
                + kRightMargin;
            h = std::max(h, qint64(GlyphRasterizer::scaled(m_zoom, p.y())) - m.bitmapTop
                                + m.bitmapRows + 1);
        }
    }
    const int empty = boundedExtent(truncateToInt(kEmptyExtent * m_zoom));
    const QSize size(w == 0 ? empty : boundedExtent(w), h == 0 ? empty : boundedExtent(h));
    setMinimumSize(size);
    setMaximumSize(size);
}

void FT_TextEdit::renderGlyphs()
{
    // Cleared before the early returns, so the caret is not placed from an older paint.
    m_drawnX.clear();
    m_drawnAdvance.clear();
    // Laid over a text box from a file the editor may be huge: no image, as for the shape.
    if (qint64(width()) * height() > ModelLimits::kMaxTextImagePixels) {
        m_image = QImage();
        return;
    }
    QImage image(size(), QImage::Format_ARGB32);
    if (image.isNull()) {
        m_image = image;
        return;
    }
    image.fill(Qt::transparent);
    const int count = std::min(m_glyphIds.size(), m_glyphPositions.size());
    if (count > 0 && setFaceAtZoom()) {
        QPainter painter(&image);
        for (int i = 0; i < count; ++i) {
            const QPointF& p = m_glyphPositions.at(i);
            const int x = GlyphRasterizer::scaled(m_zoom, p.x());
            const int y = GlyphRasterizer::scaled(m_zoom, p.y());
            // A glyph that does not load is left out, but still places the caret.
            const bool ok = GlyphRasterizer::renderGlyph(m_face, m_glyphIds.at(i));
            const GlyphRasterizer::SlotMetrics m = ok ? GlyphRasterizer::slotMetrics(m_face)
                                                      : GlyphRasterizer::SlotMetrics();
            if (ok)
                GlyphRasterizer::drawSlot(painter, m_face, m_color, x, y);
            m_drawnX.append(x + m.bitmapLeft);
            m_drawnAdvance.append(m.advanceX);
        }
    }
    m_image = image;
}

// Before a glyph the caret stands 2 pixels left of its ink: ink at 40 gives 38. After the last
// glyph its advance is added to the ink's left edge: 40 and 640 / 64 give 50. 0 tells drawCaret to
// use its default.
int FT_TextEdit::caretX() const
{
    if (m_cursor >= 0 && m_cursor < m_drawnX.size())
        return m_drawnX.at(m_cursor) - 2;
    if (!m_drawnX.isEmpty() && m_cursor == m_drawnX.size())
        return m_drawnX.last() + int(m_drawnAdvance.last() / 64);
    return 0;
}

void FT_TextEdit::drawCaret(QPainter& painter)
{
    const int defaultX = truncateToInt(kEmptyCaretX * m_zoom);
    const int defaultTop = truncateToInt(kEmptyCaretTop * m_zoom);
    const int defaultBottom = truncateToInt(kEmptyCaretBottom * m_zoom);
    int x = caretX();
    int top = 1;
    int bottom = height() - 1;
    if (m_drawnX.isEmpty()) {
        x = defaultX;
        top = defaultTop;
        bottom = defaultBottom;
    }
    if (x == 0)
        x = defaultX;
    if (top == 0)
        top = defaultTop;
    if (bottom == 0)
        bottom = defaultBottom;
    QPen pen(Qt::black);
    pen.setWidthF(1.5);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPoint(x, top), QPoint(x, bottom));
}

void FT_TextEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_caretTimer) {
        QWidget::timerEvent(event);
        return;
    }
    stopCaretTimer();
    m_caretVisible = !m_caretVisible;
    repaint();
    startCaretTimer();
}

void FT_TextEdit::mousePressEvent(QMouseEvent* event)
{
    // Accepting the event keeps the click from going on to the parent widget.
    event->accept();
}

void FT_TextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

void FT_TextEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void FT_TextEdit::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void FT_TextEdit::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}

void FT_TextEdit::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    switch (event->key()) {
    case Qt::Key_Escape:
        emit exit_event(-1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit exit_event(1);
        break;
    case Qt::Key_Backspace:
        deleteChar(-1);
        // Ignored after the edit, so the event still goes on to the parent widget.
        event->ignore();
        break;
    case Qt::Key_Delete:
        deleteChar(1);
        event->ignore();
        break;
    case Qt::Key_Left:
        if (isEditable() && m_cursor > 0) {
            --m_cursor;
            restartCaret();
        }
        break;
    case Qt::Key_Right:
        if (isEditable() && m_cursor < m_text.size()) {
            ++m_cursor;
            restartCaret();
        }
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        break;
    default:
        if (!event->text().isEmpty())
            insertChar(event->text().at(0));
        break;
    }
}

void FT_TextEdit::focusInEvent(QFocusEvent* event)
{
    event->accept();
}

void FT_TextEdit::focusOutEvent(QFocusEvent* event)
{
    Q_UNUSED(event);
    // Losing the focus commits the text just as Return does; the timer stops first so that no
    // further blink repaints an editor about to close.
    stopCaretTimer();
    emit exit_event(1);
}

void FT_TextEdit::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Must run before drawCaret, which reads the places recorded here. The caret is then painted
    // into m_image itself, so image() shows it while it is visible.
    renderGlyphs();
    if (m_caretVisible && !m_image.isNull()) {
        QPainter caretPainter(&m_image);
        drawCaret(caretPainter);
    }
    painter.drawImage(rect(), m_image);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    // A 1-pixel outline reaches one pixel past the QRect: for a width of 20, corners 0 and 18 put
    // the frame on columns 0 and 19, the last inside the widget.
    painter.drawRect(QRect(QPoint(0, 0), QPoint(width() - 2, height() - 2)));
}

void FT_TextEdit::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startCaretTimer();
}

void FT_TextEdit::changeEvent(QEvent* event)
{
    event->accept();
}
