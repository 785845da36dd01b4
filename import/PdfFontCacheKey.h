#pragma once
// The key of the importer's font cache: a font dictionary's generation and object
// number. A direct dictionary has neither (both -1), so it is told apart by its content
// instead: two direct dictionaries with the same entries describe the same font, and
// any other two get other keys (one shared key would give every direct font the first
// one's program).

#include <QByteArray>
#include <QtGlobal>

class PdfObject;

struct PdfFontCacheKey
{
    int generation = -1;
    int objectNumber = -1;
    // The written form of a direct dictionary; empty for one given by reference.
    QByteArray content;

    // The key of a font resource entry: a reference's numbers, or a direct dictionary's
    // content (bounded; an invalid key, found never, for one too large or deep).
    static PdfFontCacheKey of(const PdfObject* entry);
    bool isValid() const { return objectNumber >= 0 || !content.isEmpty(); }
};

bool operator==(const PdfFontCacheKey& a, const PdfFontCacheKey& b);
inline bool operator!=(const PdfFontCacheKey& a, const PdfFontCacheKey& b) { return !(a == b); }
// generation x 65536 + object number in 32-bit unsigned arithmetic, mixed with the
// content's hash for a direct dictionary.
uint qHash(const PdfFontCacheKey& key, uint seed = 0);
