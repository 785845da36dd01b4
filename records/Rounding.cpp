#include "Rounding.h"

#include <climits>
#include <cmath>

double clampToIntRange(double v)
{
    if (std::isnan(v))
        return 0.0;
    if (v <= double(INT_MIN))
        return double(INT_MIN);
    if (v >= double(INT_MAX))
        return double(INT_MAX);
    return v;
}

int roundHalfUp(double v)
{
    return int(clampToIntRange(std::floor(v + 0.5)));
}

int truncateToInt(double v)
{
    return int(clampToIntRange(std::trunc(v)));
}

int roundHalfAwayFromZero(double v)
{
    return int(clampToIntRange(std::round(v)));
}
