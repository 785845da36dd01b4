#pragma once

#include "PdfObject.h"

// "n g R": the object number and generation it refers to are the base fields.
class PdfIndirectReference : public PdfObject
{
public:
    static constexpr int ClassKind = KindReference;

    PdfIndirectReference(int number, int generation) : PdfObject(KindReference)
    {
        SetObjectNumber(number, generation);
    }
};
