#pragma once
// The single-line editor laid over a text shape while its text is edited in place. It
// draws with the shape's own face, size, matrix, colour and zoom, so the text looks as on
// the page, and keeps character i, glyph id i and glyph position i together: every edit
// inserts or removes one of each at the same index. It acts on key release and ends
// itself with exit_event(-1) (cancel) or exit_event(1) (commit); the receiver must delete
// it later from the event loop, not inside the handler.
//
// It edits only when the three lists have equal lengths (canOpen); otherwise Escape and
// Return still end it, and nothing else changes anything.
//
// It lays the text out as one line whose glyphs advance rightward along x, growing to the
// right of the last glyph: the upright text of a page, sheared or flipped upside down in
// place. A run turned or mirrored on the page (a /Rotate 180 page, a turned CTM) advances
// leftward or along y; edited here, its typed glyphs would land outside its box and the
// box would shrink to its leftmost glyph, so the page opens no editor on it (laysOutRun).

#include "FreeTypeFace.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>

class FT_TextEdit : public QWidget
{
    Q_OBJECT

public:
    explicit FT_TextEdit(QWidget* parent);
    ~FT_TextEdit() override;

    // Whether a text with these glyph lists can be edited in place.
    static bool canOpen(const QString& text, const QVector<int>& glyphIds,
                        const QVector<QPointF>& glyphPositions);
    // Whether a run of this text matrix advances rightward along x, as this editor lays
    // text out.
    static bool laysOutRun(const std::array<float, 6>& matrix);

    void setColor(const QColor& color);
    // Also puts the cursor after the last character.
    void setText(const QString& text);
    // Also takes the baseline of inserted glyphs from the last position.
    void setGlyphPositions(const QVector<QPointF>& positions);
    void setGlyphIds(const QVector<int>& ids);
    void setFace(FT_Face face); // borrowed from the font table
    void setFontSize(double size);
    void setZoom(double zoom);
    void setMatrix(float a, float b, float c, float d, float e, float f);

    const QString& text() const { return m_text; }
    const QVector<QPointF>& glyphPositions() const { return m_glyphPositions; }
    const QVector<int>& glyphIds() const { return m_glyphIds; }
    int cursorPosition() const { return m_cursor; }
    double baseline() const { return m_baseline; }
    bool isCaretVisible() const { return m_caretVisible; }
    bool isCaretTimerRunning() const { return m_caretTimer != 0; }
    // The glyphs as last painted.
    const QImage& image() const { return m_image; }
    bool isEditable() const;

    void insertChar(QChar u);
    // -1 Backspace, 1 Delete.
    void deleteChar(int direction);
    void fitToGlyphs();
    void restartCaret();

signals:
    void exit_event(const int& code);

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool removeBeforeCursor();
    void startCaretTimer();
    void stopCaretTimer();
    bool setFaceAtZoomOne();
    bool setFaceAtZoom();
    double ascenderBaseline();
    void renderGlyphs();
    void drawCaret(QPainter& painter);
    int caretX() const;

    QVector<QPointF> m_glyphPositions;
    QVector<int> m_glyphIds;
    bool m_caretVisible = false;
    int m_cursor = -1;
    QColor m_color;
    QString m_text;
    double m_zoom = 1.0;
    double m_fontSize = 0.0;
    std::array<float, 6> m_matrix { { 0, 0, 0, 0, 0, 0 } };
    double m_baseline = 0.0;
    bool m_baselineKnown = false;
    int m_caretTimer = 0;
    FT_Face m_face = nullptr; // borrowed from the font table
    QImage m_image;
    // Where the last paint drew each glyph (x) and its advance, for the caret.
    QVector<int> m_drawnX;
    QVector<long> m_drawnAdvance;
};
