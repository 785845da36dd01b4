#pragma once
// A screen of a chosen resolution, for the zoom and size arithmetic that follows it.

#include "ScreenResolution.h"

class FixedResolution : public ScreenResolution
{
public:
    explicit FixedResolution(int dpi) : m_dpi(dpi) {}
    int physicalDpiX() const override { return m_dpi; }

private:
    int m_dpi;
};
