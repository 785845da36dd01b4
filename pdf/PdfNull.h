#pragma once

#include "PdfObject.h"

class PdfNull : public PdfObject
{
public:
    PdfNull() : PdfObject(KindNull) {}
};
