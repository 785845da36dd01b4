#pragma once
// Reads /ColorSpace values (a name, an array or a reference to either) into the import's
// PdfColorSpace, for the colour operators and for images alike:
//   ICCBased by its /N (1 gray, 4 CMYK, else RGB; the profile is not used),
//   Indexed as a palette over its base, converted once,
//   Separation and DeviceN as their alternate space with their own component count,
//   CalGray, CalRGB and Lab by their families;
// Pattern and every other family (a /Parent one too) are refused. Nesting (an Indexed
// base, an alternate space) is bounded, so no chain of references loops.
//
// Resolving a reference parses, and for a stream decodes, the object anew: an ICC
// profile named by every page's colour spaces would be decoded on every cs. What a
// reference came to is kept by object number for the reader's life (bounded).

#include "PdfColorSpace.h"

#include <QHash>

class PdfArray;
class PdfObject;
class PdfParser;

class PdfColorSpaceReader
{
public:
    // Binds the reader (borrowed; null reads names only) and forgets what was kept.
    void Reset(PdfParser* reader);
    PdfColorSpace Read(PdfObject* value);

private:
    PdfColorSpace read(PdfObject* value, int depth);
    PdfColorSpace readArray(const PdfArray& array, int depth);
    PdfColorSpace readIccBased(PdfObject* profile);
    PdfColorSpace ReadIndexedLookup(const PdfArray& array, int depth);
    void keep(int objectNumber, const PdfColorSpace& space);

    PdfParser* m_reader = nullptr; // borrowed
    QHash<int, PdfColorSpace> m_kept;
};
