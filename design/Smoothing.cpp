#include "design/Smoothing.h"

#include "design/RoomCorrection.h"
#include "numeric/Parallel.h"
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

// x^(1/3) for x >= 0, to a few units in the last place: a third of the
// logarithm is several times quicker than std::cbrt.
double cubeRoot (double x)
{
    return std::exp (std::log (std::max (x, 0.0)) / 3.0);
}

// The bins a thread takes at least.
constexpr std::size_t minimumRange = 4096;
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
    parallelRanges (n, minimumRange, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
        {
            const double square = std::norm (S[k]);
            magnitudes[k] = std::sqrt (square);
            powers[k] = p == 3 ? square * magnitudes[k] : square;
        }
    });
    const RunningSums sums (powers.data(), n);
    const bool constantWidth = type == Smoothing::fractionalOctave;

    // Each range of bins on a thread of its own. The band's first and last
    // bins start at the range's first bin; both move up with k, so each
    // moves a few steps per bin (they also move back should a width shrink
    // faster than the frequency grows). Where they start changes nothing:
    // the grid is ascending, so they always stop at the same bins.
    parallelRanges (n - 1, minimumRange, [&] (std::size_t begin, std::size_t end) {
        std::size_t first = begin + 1, last = begin + 1;
        // The last width, 2^(width / 2) and 2^(-width / 2): a width that
        // stays the same needs no new powers.
        double width = -1.0, above = 1.0, below = 1.0;
        for (std::size_t k = begin + 1; k < end + 1; ++k)
        {
            const double f = grid[k];
            if (const double b = smoothingWidthOctaves (type, octaveFraction, f); b != width)
            {
                width = b;
                above = std::exp2 (b / 2.0);
                below = std::exp2 (-b / 2.0);
            }
            // A constant width has constant band edges relative to f.
            const double lo = constantWidth ? f * below : f / above, hi = f * above;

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
            const double m = p == 3 ? cubeRoot (mean) : std::sqrt (mean);
            const double old = magnitudes[k];
            S[k] = old > 0.0 ? S[k] * (m / old) : Complex (m, 0.0);
        }
    });
}

} // namespace kelvo
