#include "design/Smoothing.h"

#include "design/RoomCorrection.h"
#include "numeric/RunningSums.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvo
{

namespace
{
// b at and below f1, c at and above f2, linear in log10 f between.
double widthBetween (double f, double f1, double b, double f2, double c)
{
    if (f <= f1)
        return b;
    if (f >= f2)
        return c;
    return b + (c - b) * (std::log10 (f) - std::log10 (f1)) / (std::log10 (f2) - std::log10 (f1));
}
} // namespace

double smoothingWidthOctaves (int type, int octaveFraction, double f)
{
    switch (type)
    {
        case Smoothing::fractionalOctave: return 1.0 / std::max (octaveFraction, 1);
        case Smoothing::variable: return widthBetween (f, 100.0, 1.0 / 48.0, 10000.0, 1.0 / 3.0);
        case Smoothing::psychoacoustic: return widthBetween (f, 100.0, 1.0 / 6.0, 1000.0, 1.0 / 3.0);
        default: return 0.0;
    }
}

int smoothingMeanExponent (int type)
{
    return type == Smoothing::psychoacoustic ? 3 : 2;
}

void smoothMagnitude (ComplexMatrix& S, const Matrix& grid, int type, int octaveFraction)
{
    const std::size_t n = std::min (S.size(), grid.size());
    if (type == Smoothing::none || n < 2)
        return;

    const int p = smoothingMeanExponent (type);
    std::vector<double> magnitudes (n), powers (n);
    for (std::size_t k = 0; k < n; ++k)
    {
        const double square = std::norm (S[k]);
        magnitudes[k] = std::sqrt (square);
        powers[k] = p == 3 ? square * magnitudes[k] : square;
    }
    // A constant width has constant band edges relative to f.
    const bool constantWidth = type == Smoothing::fractionalOctave;
    const double constantB = smoothingWidthOctaves (type, octaveFraction, 1.0);
    const double constantBelow = std::exp2 (-constantB / 2.0), constantAbove = std::exp2 (constantB / 2.0);
    const RunningSums sums (powers.data(), n);

    // The band's first and last bins; both move up with k, so each moves a
    // few steps per bin (they also move back should a width shrink faster
    // than the frequency grows).
    std::size_t first = 1, last = 1;
    for (std::size_t k = 1; k < n; ++k)
    {
        const double f = grid[k];
        const double half = constantWidth ? constantAbove : std::exp2 (smoothingWidthOctaves (type, octaveFraction, f) / 2.0);
        const double lo = constantWidth ? f * constantBelow : f / half, hi = f * half;

        while (first > 1 && grid[first - 1] >= lo)
            --first;
        while (first < k && grid[first] < lo)
            ++first;
        last = std::max (last, k);
        while (last > k && grid[last] > hi)
            --last;
        while (last + 1 < n && grid[last + 1] <= hi)
            ++last;

        const double mean = sums.mean (first, last);
        const double m = p == 3 ? std::cbrt (mean) : std::sqrt (mean);
        const double old = magnitudes[k];
        S[k] = old > 0.0 ? S[k] * (m / old) : Complex (m, 0.0);
    }
}

} // namespace kelvo
