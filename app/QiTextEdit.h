#pragma once
// A frameless line edit that keeps a copy of the text, font and colour it was given. The
// program defines it for an in-place text field but creates none.

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QString>

class QiTextEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit QiTextEdit(QWidget* parent = nullptr);

    // Shows the text and keeps it.
    void keepText(const QString& text);
    // Shows the text in the font and keeps it.
    void keepFont(const QFont& font);
    // Only keeps the colour.
    void keepColor(const QColor& color) { m_color = color; }

    QFont keptFont() const { return m_font; }
    QColor keptColor() const { return m_color; }
    QString keptText() const { return m_text; }

private:
    QFont m_font;
    QColor m_color;
    QString m_text;
};
