#include "plot/AxisFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace kelvo
{

namespace
{
constexpr double levelStep = 10.0;   // dB
constexpr double headroom = 1.05;

constexpr double delayBandLow = 20.0, delayBandHigh = 20000.0;  // Hz
constexpr double delayPercentileLow = 0.02, delayPercentileHigh = 0.98;
constexpr double delaySpare = 0.05;
constexpr double smallestDelaySpan = 1.0;  // ms

// The weighted percentile q of values sorted ascending with their weights.
double weightedPercentile (const std::vector<std::pair<double, double>>& sorted, double total, double q)
{
    double below = 0.0;
    for (const auto& [value, weight] : sorted)
    {
        below += weight;
        if (below >= q * total)
            return value;
    }
    return sorted.back().first;
}

// The step of 1, 2 or 5 x 10^k nearest above span / 5.
double roundStep (double span)
{
    const double rough = span / 5.0;
    const double decade = std::pow (10.0, std::floor (std::log10 (rough)));
    for (const double m : { 1.0, 2.0, 5.0 })
        if (m * decade >= rough)
            return m * decade;
    return 10.0 * decade;
}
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

AxisLimits groupDelayAxisLimits (const Matrix& frequencies, const Matrix& delays)
{
    // Each bin covers half the way to its neighbours on a log10 f axis.
    const std::size_t n = std::min (frequencies.size(), delays.size());
    std::vector<std::pair<double, double>> weighted;
    double total = 0.0;
    for (std::size_t k = 0; k < n; ++k)
    {
        const double f = frequencies[k];
        if (! (f >= delayBandLow && f <= delayBandHigh) || ! std::isfinite (delays[k]))
            continue;
        const double below = k > 0 && frequencies[k - 1] > 0.0 ? frequencies[k - 1] : f;
        const double above = k + 1 < n ? frequencies[k + 1] : f;
        const double weight = 0.5 * std::log10 (above / below);
        if (weight > 0.0)
        {
            weighted.emplace_back (delays[k], weight);
            total += weight;
        }
    }

    if (weighted.empty())
        return { 0.0, smallestDelaySpan };

    std::sort (weighted.begin(), weighted.end());
    auto lo = std::min (0.0, weightedPercentile (weighted, total, delayPercentileLow));
    auto hi = std::max (0.0, weightedPercentile (weighted, total, delayPercentileHigh));
    const double spare = delaySpare * (hi - lo);
    lo -= lo < 0.0 ? spare : 0.0;
    hi += hi > 0.0 ? spare : 0.0;
    if (hi - lo < smallestDelaySpan)
    {
        if (lo < 0.0 && hi <= 0.0)
            lo = hi - smallestDelaySpan;
        else
            hi = lo + smallestDelaySpan;
    }

    const double step = roundStep (hi - lo);
    return { std::floor (lo / step) * step, std::ceil (hi / step) * step };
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
