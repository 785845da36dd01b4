/*
 * Turns text into bytes and bytes into the spelling a PDF file needs. The first step picks the
 * encoding (textStringBytes, byteStringBytes, asciiAddress), the second the syntax (literalString,
 * hexString or a name), so callers chain one of each. The two name functions share one loop and
 * differ only in how they treat '#'.
 */
#include "PdfStringForms.h"

#include <cstring>

namespace PdfStringForms {

namespace {

const char hexDigitChars[] = "0123456789ABCDEF";

bool isDelimiter(unsigned char c)
{
    // strchr also finds the terminating zero, so without the first test a zero byte would count as
    // a delimiter.
    return c != 0 && std::strchr("()<>[]{}/%", c) != nullptr;
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// A '#' followed by two hexadecimal digits starts an escape as read from a file.
bool startsEscape(const QByteArray& name, int i)
{
    return i + 2 < name.size() && isHexDigit(name.at(i + 1)) && isHexDigit(name.at(i + 2));
}

// The byte as the marker and two upper-case hexadecimal digits: #xx in names, %xx in
// addresses.
void appendEscaped(QByteArray& text, char marker, unsigned char b)
{
    text += marker;
    text += hexDigitChars[b >> 4];
    text += hexDigitChars[b & 0xF];
}

QByteArray nameWithEscapes(const QByteArray& name, bool escapeNumberSign)
{
    QByteArray text;
    text.reserve(name.size() + 1);
    text += '/';
    for (int i = 0; i < name.size(); ++i) {
        const char c = name.at(i);
        const unsigned char b = static_cast<unsigned char>(c);
        // "A#20B" stays as it is for a name read from a file, but becomes "A#2320B" when the
        // number sign is to be escaped.
        const bool strayNumberSign = b == '#' && (escapeNumberSign || !startsEscape(name, i));
        if (b < 0x21 || b > 0x7E || isDelimiter(b) || strayNumberSign)
            appendEscaped(text, '#', b);
        else
            text += c;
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
    // Surrogate pairs pass as two units, which is what UTF-16 wants: U+1F600 gives D8 3D DE 00.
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
    // The loop runs over UTF-16 units, so a character outside the basic plane becomes two question
    // marks.
    for (QChar unit : text)
        bytes += unit.unicode() > 255 ? '?' : char(unit.unicode());
    return bytes;
}

QByteArray asciiAddress(const QString& address)
{
    const QByteArray utf8 = address.toUtf8();
    QByteArray text;
    text.reserve(utf8.size());
    for (char c : utf8) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            appendEscaped(text, '%', b);
        else
            text += c;
    }
    return text;
}

QByteArray literalString(const QByteArray& bytes)
{
    QByteArray text;
    // Room for one escape in four bytes plus the parentheses; it is only a guess, and the array
    // grows when more are needed.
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
            // Other bytes, zero included, go in raw, so the result is binary data and must not be
            // handled as a C string.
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
