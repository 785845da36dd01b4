#pragma once
// The key of the writer's font table: one subset per face family and style number (the
// font index the text run passes). The third value is always 0.

#include <QByteArray>
#include <QHashFunctions>

struct PdfFontKey
{
    QByteArray family;
    int style = 0;
    int variant = 0;
};

bool operator==(const PdfFontKey& a, const PdfFontKey& b);

// The family's hash + style x 65536 + variant, in unsigned 32-bit arithmetic.
uint qHash(const PdfFontKey& key, uint seed = 0);
