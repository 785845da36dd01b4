#pragma once
// A screen resolution that does not depend on the display the tests run on (offscreen
// reports 100 dpi, a desktop usually 96). Install it with ScreenResolution::install; it
// is borrowed, so it must outlive its installation.

#include "ScreenResolution.h"

class FixedResolution : public ScreenResolution
{
public:
    explicit FixedResolution(int dpi) : m_dpi(dpi) { }
    int physicalDpiX() const override { return m_dpi; }

private:
    int m_dpi;
};
