/*
 * Finds a table of glyph names by its encoding name in a short list; the .inc is included within
 * the unnamed namespace, which keeps its tables private to this code.
 */
#include "PdfBaseEncoding.h"

namespace {

#include "PdfEncodingTables.inc"

struct NamedEncoding
{
    const char* name;
    const char* const* names;
};

constexpr NamedEncoding kEncodings[] = {
    { "StandardEncoding", kStandardEncoding },
    { "MacRomanEncoding", kMacRomanEncoding },
    { "MacExpertEncoding", kMacExpertEncoding },
    { "WinAnsiEncoding", kWinAnsiEncoding },
    { "ExpertEncoding", kExpertEncoding },
    { "symbolsEncoding", kSymbolEncoding },
    { "zapfDingbatsEncoding", kZapfDingbatsEncoding },
};

} // namespace

// The returned table has static storage, so the caller must not free it.
const char* const* PdfBaseEncoding::names(const QByteArray& name)
{
    for (const NamedEncoding& e : kEncodings)
        if (name == e.name)
            return e.names;
    return nullptr;
}

const char* const* PdfBaseEncoding::macRoman()
{
    return kMacRomanEncoding;
}
