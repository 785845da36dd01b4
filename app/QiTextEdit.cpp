/*
 * Keeps each given text or font as a copy that later typing leaves unchanged.
 */
#include "QiTextEdit.h"

QiTextEdit::QiTextEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
}

void QiTextEdit::keepText(const QString& text)
{
    setText(text);
    m_text = text;
}

void QiTextEdit::keepFont(const QFont& font)
{
    setFont(font);
    m_font = font;
}
