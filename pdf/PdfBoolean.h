#pragma once

#include "PdfObject.h"

class PdfBoolean : public PdfObject
{
public:
    static constexpr int ClassKind = KindBoolean;

    explicit PdfBoolean(bool value) : PdfObject(KindBoolean), m_value(value) {}
    bool Value() const { return m_value; }

private:
    bool m_value;
};
