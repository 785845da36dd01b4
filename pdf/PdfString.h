#pragma once

#include "PdfObject.h"

#include <QByteArray>
#include <QString>

class PdfString : public PdfObject
{
public:
    static constexpr int ClassKind = KindString;

    // The parser's constructor: the raw bytes; the text is derived once, here.
    PdfString(const char* bytes, int length);
    // From a text: its Latin-1 bytes, "?" for characters beyond Latin-1.
    explicit PdfString(const QString& text);

    int Length() const { return m_bytes.size(); }
    const QString& Text() const { return m_text; }
    const QByteArray& Bytes() const { return m_bytes; }
    // The raw bytes and their count; an empty text and 0 for an empty string.
    const char* GetBytes(int& length) const;
    bool IsHex() const { return m_hex; }
    void SetHex(bool hex) { m_hex = hex; }

    // FE FF starts UTF-16BE text; anything else is Latin-1 up to the first zero byte.
    static QString DecodeText(const QByteArray& bytes);

private:
    QByteArray m_bytes;
    QString m_text;
    bool m_hex = false;
};
