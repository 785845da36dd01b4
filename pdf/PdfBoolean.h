#pragma once

#include "PdfObject.h"

class PdfBoolean : public PdfObject
{
public:
    explicit PdfBoolean(bool value) : PdfObject(KindBoolean), m_value(value) {}
    bool Value() const { return m_value; }

private:
    bool m_value;
};
