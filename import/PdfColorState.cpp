#include "PdfColorState.h"

void PdfColorState::reset()
{
    components.fill(0.0f);
    red = 0;
    green = 0;
    blue = 0;
    alpha = 1.0f;
}
