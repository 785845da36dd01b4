#pragma once
// Small readers of single values as the structure readers take them.
//
// The reader keeps a name's #xx escapes as written (/Java#53cript). Names are compared
// with them decoded, so that a name means what it spells; a name that is kept (an unknown
// action type, a border style) keeps the form it was read in.

#include <QString>

class PdfObject;

// The name with every #xx (two hexadecimal digits) replaced by that byte, as Latin-1.
QString PdfDecodeName(const QString& raw);

// The decoded text of a name object; empty for anything else.
QString PdfDecodedNameOf(const PdfObject* object);

// A string's text or a name as read; empty for anything else.
QString PdfTextOf(const PdfObject* object);

// A number's value; 0 for anything else.
double PdfNumberOf(const PdfObject* object);

// A colour component from 0 to 1 as 0 to 255, to the nearest level and clamped.
int PdfColorComponent(double value);

// A value that is there and not null (the reader keeps null as the keyword it was
// written as): a null entry counts as absent.
bool PdfIsPresent(const PdfObject* object);
