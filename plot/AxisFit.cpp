#include "plot/AxisFit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvo
{

namespace
{
constexpr double levelStep = 10.0;   // dB
constexpr double headroom = 1.05;
} // namespace

AxisLimits levelAxisLimits (AxisLimits fixed, const Matrix& levels)
{
    auto largest = -std::numeric_limits<double>::infinity();

    for (auto v : levels)
        if (std::isfinite (v) && v > largest)
            largest = v;

    if (! std::isfinite (largest) || (largest >= fixed.lo && largest <= fixed.hi))
        return fixed;

    const auto hi = (std::floor (largest / levelStep) + 1.0) * levelStep;
    return { hi - (fixed.hi - fixed.lo), hi };
}

double timeAxisLimit (double fixedLimit, const Matrix& samples)
{
    double largest = 0.0;

    for (auto v : samples)
        if (std::isfinite (v))
            largest = std::max (largest, std::abs (v));

    if (largest == 0.0 || (largest >= fixedLimit / 10.0 && largest <= fixedLimit))
        return fixedLimit;

    return largest * headroom;
}

} // namespace kelvo
