#pragma once
// Glyph names to Unicode values: the "uniXXXX" and "uXXXX[XX]" forms, then the Adobe
// Glyph List (generated into PdfGlyphListTable.inc by scripts/generate-font-tables.py).

#include <QtGlobal>

// The value, 0 for none. Hexadecimal digits must be upper case; a name cut before its
// first "." is looked up by that part when it keeps 1 to 63 characters. "u" names may
// give values above 0xFFFF: a 16-bit field keeps their low 16 bits.
quint32 GlyphNameToUnicode(const char* name, int length);
