/*
 * Resets a colour to its page default and turns its stored channels and alpha into values that
 * QColor accepts.
 */
#include "PdfColorState.h"

#include "Rounding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void PdfColorState::reset()
{
    spaceName.fill(0);
    std::strcpy(spaceName.data(), "DeviceGray");
    componentCount = 1;
    palette.clear();
    components.fill(0.0f);
    red = 0;
    green = 0;
    blue = 0;
    alpha = 1.0f;
}

int PdfColorState::alpha255() const
{
    // NaN passes std::clamp, so it is caught first and counts as opaque.
    const double a = std::isnan(alpha) ? 1.0 : std::clamp(double(alpha), 0.0, 1.0);
    return roundHalfAwayFromZero(255 * a);
}

QColor PdfColorState::toColor() const
{
    return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255), alpha255());
}
