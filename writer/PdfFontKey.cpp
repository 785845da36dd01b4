/*
 * Compares and hashes font keys, testing the cheap integers before the family bytes.
 */
#include "PdfFontKey.h"

bool operator==(const PdfFontKey& a, const PdfFontKey& b)
{
    return a.style == b.style && a.variant == b.variant && a.family == b.family;
}

uint qHash(const PdfFontKey& key, uint seed)
{
    return qHash(key.family, seed) + uint(key.style) * 65536u + uint(key.variant);
}
