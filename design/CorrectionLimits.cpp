#include "design/CorrectionLimits.h"

#include "design/DesignIds.h"
#include "numeric/Parallel.h"
#include "numeric/Units.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
template <typename PerBin>
void forEachBin (std::size_t N, PerBin perBin)
{
    parallelRanges (N, 4096, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            perBin (k);
    });
}

// The one limit of projects made before the limits were separate.
void limitSingle (ComplexMatrix& correction, const TargetResponse& t, const Matrix& grid, const Matrix* crossoverDb,
                  std::size_t N)
{
    const double L = t.limitBoostCut;
    const double up = dbToGain (L);
    const double down = dbToGain (-L);
    forEachBin (N, [&] (std::size_t k) {
        if (! (t.fminMagnitude <= grid[k] && grid[k] <= t.fmaxMagnitude))
            return;
        Complex& c = correction[k];
        const double g = gainToDb (std::abs (c));
        const double lowest = crossoverDb == nullptr ? -L : (*crossoverDb)[k] - L;
        if (g > L)
            c *= up / std::abs (c);
        if (g < lowest)
            c *= (crossoverDb == nullptr ? down : dbToGain (lowest)) / std::abs (c);
    });
}

void limitSeparately (ComplexMatrix& correction, const TargetResponse& t, const FrequencyRange& range,
                      const Matrix& grid, const Matrix* crossoverDb, std::size_t N)
{
    const double boost = t.limitBoost;
    const double up = dbToGain (boost);
    forEachBin (N, [&] (std::size_t k) {
        if (! range.contains (grid[k]))
            return;
        Complex& c = correction[k];
        const double g = gainToDb (std::abs (c));
        const double lowest = (crossoverDb == nullptr ? 0.0 : (*crossoverDb)[k]) - t.limitCut;
        if (g > boost)
            c *= up / std::abs (c);
        else if (g < lowest)
            c *= dbToGain (lowest) / std::abs (c);
    });
}

// The first bin at or above f and the last bin at or below f; N when none.
std::size_t firstBinFrom (const Matrix& grid, std::size_t N, double f)
{
    return static_cast<std::size_t> (std::lower_bound (grid.begin(), grid.begin() + static_cast<std::ptrdiff_t> (N), f)
                                     - grid.begin());
}

std::size_t lastBinUpTo (const Matrix& grid, std::size_t N, double f)
{
    const auto after = static_cast<std::size_t> (std::upper_bound (grid.begin(), grid.begin() + static_cast<std::ptrdiff_t> (N), f)
                                                 - grid.begin());
    return after == 0 ? N : after - 1;
}

// The share of the edge's value a bin keeps: 1 at the range, falling
// linearly over log2 f to 0 at `octaves` octaves from it; 0 farther away.
double edgeWeight (double f, const FrequencyRange& range, double octaves)
{
    double distance = 0.0;
    if (f < range.lo)
        distance = f > 0.0 ? std::log2 (range.lo / f) : octaves;
    else if (f > range.hi)
        distance = std::log2 (f / range.hi);
    return std::max (0.0, 1.0 - distance / octaves);
}

// Applies fade (k, w, edgeBin) to every bin outside the range within the fade.
template <typename Fade>
void fadeOutside (const Matrix& grid, std::size_t N, const FrequencyRange& range, double octaves, Fade fade)
{
    if (! range.set)
        return;
    const std::size_t first = firstBinFrom (grid, N, range.lo);
    const std::size_t last = lastBinUpTo (grid, N, range.hi);
    if (first >= N || last >= N || first > last)
        return;

    for (std::size_t k = 0; k < first; ++k)
        if (const double w = edgeWeight (grid[k], range, octaves); w > 0.0)
            fade (k, w, first);
    for (std::size_t k = last + 1; k < N; ++k)
        if (const double w = edgeWeight (grid[k], range, octaves); w > 0.0)
            fade (k, w, last);
}
} // namespace

void limitCorrection (ComplexMatrix& correction, const TargetResponse& t, const FrequencyRange& magnitudeRange,
                      const Matrix& grid, const Matrix* crossoverDb, std::size_t N)
{
    if (t.singleLimit)
    {
        if (t.targetMagnitude == TargetMagnitude::flat)
            limitSingle (correction, t, grid, crossoverDb, N);
        return;
    }
    limitSeparately (correction, t, magnitudeRange, grid, crossoverDb, N);
}

void fadeCorrectionEdges (ComplexMatrix& correction, const Matrix& grid, std::size_t N,
                          const FrequencyRange& magnitudeRange, const FrequencyRange& phaseRange, double octaves)
{
    if (! (octaves > 0.0))
        return;

    fadeOutside (grid, N, magnitudeRange, octaves, [&] (std::size_t k, double w, std::size_t edge) {
        const double edgeDb = gainToDb (std::abs (correction[edge]));
        if (std::isfinite (edgeDb))
            correction[k] = std::polar (dbToGain (w * edgeDb), std::arg (correction[k]));
    });
    fadeOutside (grid, N, phaseRange, octaves, [&] (std::size_t k, double w, std::size_t edge) {
        correction[k] = std::polar (std::abs (correction[k]), w * std::arg (correction[edge]));
    });
}

CorrectionExtremes correctionExtremes (const ComplexMatrix& correction, const Matrix& grid)
{
    CorrectionExtremes e;
    const std::size_t N = std::min (correction.size(), grid.size());
    for (std::size_t k = 0; k < N; ++k)
    {
        const double g = gainToDb (std::abs (correction[k]));
        if (! std::isfinite (g))
            continue;
        if (g > e.largestBoostDb)
            e.largestBoostDb = g, e.largestBoostHz = grid[k];
        if (-g > e.largestCutDb)
            e.largestCutDb = -g, e.largestCutHz = grid[k];
    }
    return e;
}

} // namespace kelvo
