#pragma once
// How the writer spells strings and names. Literal strings escape the bytes that would
// end or bend them: the delimiters, the backslash, and CR and LF (a reader turns a raw
// CR LF into one LF, which would shift every byte after it, and the low byte of "č" is
// a CR). Names escape every byte outside the regular characters as #xx, so a name taken
// from an opened file cannot smuggle syntax into a saved one.

#include <QByteArray>
#include <QString>

namespace PdfStringForms {

// FE FF and the UTF-16 units, high byte first: a text string.
QByteArray textStringBytes(const QString& text);

// One byte per character (Latin-1); characters above 255 become '?'.
QByteArray byteStringBytes(const QString& text);

// A web address as the file format wants it, in 7-bit ASCII: the UTF-8 bytes outside
// printable ASCII percent-encoded (%C3%A9 for "é"), everything else, '%' included, as it
// is, so that an address that is ASCII already stays unchanged.
QByteArray asciiAddress(const QString& address);

// "(" bytes ")" with ( ) \ CR LF escaped.
QByteArray literalString(const QByteArray& bytes);

// "<" upper-case hexadecimal digits ">".
QByteArray hexString(const QByteArray& bytes);

// The hexadecimal digits alone, upper case.
QByteArray hexDigits(const QByteArray& bytes);

// "/" and the name's bytes, delimiters, white space and bytes outside 0x21-0x7E as #xx.
// Names read from files keep their escapes as they were: a '#' and two hexadecimal digits
// pass unchanged; a '#' that starts no escape is written #23, as readers would refuse it.
QByteArray escapedName(const QByteArray& name);

// The same for a name made from the program's own text (a font's PostScript name): there
// '#' is a character like any other and is escaped as well.
QByteArray escapedTextName(const QByteArray& text);

}
