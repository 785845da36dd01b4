#pragma once
// Small readers of single values as the structure readers take them.
//
// The reader keeps a name's #xx escapes as written (/Java#53cript). Names are compared
// with them decoded, so that a name means what it spells; a name that is kept (an unknown
// action type, a border style) keeps the form it was read in.

#include <QByteArray>
#include <QString>

class PdfDictionary;
class PdfObject;

// The name with every #xx (two hexadecimal digits) replaced by that byte, as Latin-1.
QString PdfDecodeName(const QString& raw);

// The entry of a resource dictionary (fonts, XObjects, colour spaces, graphics states)
// that a content stream's name operand names: the operand comes with its escapes decoded,
// the dictionary's keys as written, so /PANTONE#20285 in both is found as
// "PANTONE 285" among them. Null when none decodes to it.
PdfObject* PdfResourceEntry(const PdfDictionary& resources, const QByteArray& name);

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
