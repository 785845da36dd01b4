/*
 * A null value, marked only by its kind tag; a parsed "null" keyword stays a PdfLiteral.
 */
#pragma once

#include "PdfObject.h"

class PdfNull : public PdfObject
{
public:
    static constexpr int ClassKind = KindNull;

    PdfNull() : PdfObject(KindNull) {}
};
