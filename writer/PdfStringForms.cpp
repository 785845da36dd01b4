#include "PdfStringForms.h"

#include <cstring>

namespace PdfStringForms {

namespace {

const char hexDigitChars[] = "0123456789ABCDEF";

bool isDelimiter(unsigned char c)
{
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}

QByteArray nameWithEscapes(const QByteArray& name, bool escapeNumberSign)
{
    QByteArray text;
    text.reserve(name.size() + 1);
    text += '/';
    for (char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x21 || b > 0x7E || isDelimiter(b) || (escapeNumberSign && b == '#')) {
            text += '#';
            text += hexDigitChars[b >> 4];
            text += hexDigitChars[b & 0xF];
        } else {
            text += c;
        }
    }
    return text;
}

}

QByteArray textStringBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(2 + 2 * text.size());
    bytes += char(0xFE);
    bytes += char(0xFF);
    for (QChar unit : text) {
        bytes += char(unit.unicode() >> 8);
        bytes += char(unit.unicode() & 0xFF);
    }
    return bytes;
}

QByteArray byteStringBytes(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar unit : text)
        bytes += unit.unicode() > 255 ? '?' : char(unit.unicode());
    return bytes;
}

QByteArray literalString(const QByteArray& bytes)
{
    QByteArray text;
    text.reserve(bytes.size() + bytes.size() / 4 + 2);
    text += '(';
    for (char c : bytes) {
        switch (c) {
        case '(':
        case ')':
        case '\\':
            text += '\\';
            text += c;
            break;
        case '\r':
            text += "\\r";
            break;
        case '\n':
            text += "\\n";
            break;
        default:
            text += c;
        }
    }
    text += ')';
    return text;
}

QByteArray hexDigits(const QByteArray& bytes)
{
    QByteArray text;
    text.reserve(2 * bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        text += hexDigitChars[b >> 4];
        text += hexDigitChars[b & 0xF];
    }
    return text;
}

QByteArray hexString(const QByteArray& bytes)
{
    return '<' + hexDigits(bytes) + '>';
}

QByteArray escapedName(const QByteArray& name)
{
    return nameWithEscapes(name, false);
}

QByteArray escapedTextName(const QByteArray& text)
{
    return nameWithEscapes(text, true);
}

}
