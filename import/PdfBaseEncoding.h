#pragma once
// The base encodings a simple font's /Encoding may name, as 256 glyph names each
// (generated into PdfEncodingTables.inc by scripts/generate-font-tables.py).

#include <QByteArray>

namespace PdfBaseEncoding {

// The names of the encoding called name exactly ("StandardEncoding",
// "MacRomanEncoding", "MacExpertEncoding", "WinAnsiEncoding", "ExpertEncoding",
// "symbolsEncoding", "zapfDingbatsEncoding"); null for any other name. An entry is null
// where the code has no name (always for codes 0 to 31).
const char* const* names(const QByteArray& name);

// MacRomanEncoding, which also finds glyphs in TrueType programs with a Macintosh map.
const char* const* macRoman();

} // namespace PdfBaseEncoding
