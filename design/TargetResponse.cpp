#include "design/TargetResponse.h"

#include "design/CorrectionLimits.h"
#include "design/DesignIds.h"
#include "numeric/IntervalSearch.h"
#include "numeric/Operations.h"
#include "numeric/Parallel.h"
#include "numeric/RowBuffer.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace kelvo
{

namespace
{
using Range = FrequencyRange;

// Runs perBin (k) for k = 0 .. N-1, the bins shared out among the cores (every
// bin is computed on its own, so the split changes no result).
template <typename PerBin>
void forEachBin (std::size_t N, PerBin perBin)
{
    parallelRanges (N, 4096, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            perBin (k);
    });
}

// A user-defined curve counts as present when it holds more than one value.
bool isPresent (const Matrix& values) { return values.size() > 1; }

// Values v at frequencies x on the grid: linear over log10 of the frequency
// between the points, held beyond the ends; then converted by toUnit.
template <typename ToUnit>
Matrix userCurveOnGrid (const Matrix& x, const Matrix& v, const Matrix& grid, ToUnit toUnit)
{
    Matrix result (1, grid.size());
    const std::size_t n = std::min (x.size(), v.size());
    const IntervalSearch search (x.data(), n);

    for (std::size_t k = 0; k < grid.size(); ++k)
    {
        const double f = grid[k];
        double value = 0.0;

        if (n == 0)
            value = 0.0;
        else if (f < x[0])
            value = v[0];
        else if (f > x[n - 1])
            value = v[n - 1];
        else if (! std::isfinite (std::log10 (f)))
            value = v[0]; // 0 Hz
        else if (const auto j = search.lastIntervalContaining (f); j != 0)
        {
            double u = std::log10 (x[j - 1]);
            if (! std::isfinite (u))
                u = std::log10 (0.0001); // a point at 0 Hz counts as one at 0.0001 Hz
            const double w = std::log10 (x[j]);
            const double wForSlope = std::isfinite (w) ? w : std::log10 (0.0002);
            const double slope = (v[j - 1] - v[j]) / (u - wForSlope);
            value = v[j] - w * slope + std::log10 (f) * slope;
        }

        result[k] = toUnit (value);
    }

    return result;
}

// The measured magnitude at or below which a bin is not corrected: zero, and
// anything more than 100 dB below the spectrum's peak (the floor the minimum
// phase uses too). Such bins hold rounding noise, such as the 0 Hz point of
// an import or the spline above the measured range after a raise of the
// sample rate; dividing by them gives gains of 200 dB and more that would
// dominate every coefficient. A zero would even give NaN, which the inverse
// transform spreads over the whole filter.
double correctableFloor (const ComplexMatrix& S, std::size_t n)
{
    constexpr double belowPeakDb = 100.0;
    // The largest magnitude of each share of the bins, then of those.
    std::vector<double> peaks (parallelThreads(), 0.0);
    std::atomic<std::size_t> shares { 0 };
    parallelRanges (n, 4096, [&] (std::size_t begin, std::size_t end) {
        double largest = 0.0;
        for (std::size_t k = begin; k < end; ++k)
            largest = std::max (largest, std::abs (S[k])); // NaN bins never become the peak
        peaks[shares++] = largest;
    });
    const double peak = *std::max_element (peaks.begin(), peaks.end());
    return std::isfinite (peak) ? peak * dbToGain (-belowPeakDb) : 0.0;
}

Complex withPhase (double magnitude, double phase) { return { magnitude * std::cos (phase), magnitude * std::sin (phase) }; }

// The phase of the minimum-phase system with the magnitude of the one-sided
// spectrum S, from the cepstrum of its full Hermitian spectrum.
ComplexMatrix minimumPhaseOf (const ComplexMatrix& S, std::size_t nfft)
{
    return toMinimumPhase (hermitianExtend (S, nfft));
}

// The magnitude target, imposed on T over its range: "Flat" scales the
// measured spectrum S to the reference level a, "User Defined" gives the
// curve's level with S's phase; either times the magnitude of the shapes H
// (null when every shape is off). Returns the range (unset when there is none).
Range imposeMagnitudeTarget (const DesignDocument& design, ComplexMatrix& T, std::size_t N, const ComplexMatrix* H)
{
    const auto& t = design.targetResponse;
    const Matrix& grid = design.frequencyGrid;
    const ComplexMatrix& S = design.inputData.spectrum;
    const double a = dbToGain (design.inputData.refLevel);
    Range range;

    if (t.targetMagnitude == TargetMagnitude::flat)
    {
        range = { true, t.fminMagnitude, t.fmaxMagnitude };
        forEachBin (N, [&] (std::size_t k) {
            if (range.contains (grid[k]))
            {
                const double m = std::abs (S[k]);
                T[k] = Complex ((S[k].real() * a) / m, (S[k].imag() * a) / m);
                if (H != nullptr)
                    T[k] *= std::abs ((*H)[k]);
            }
        });
    }
    else if (t.targetMagnitude == TargetMagnitude::userDefined && isPresent (t.userDefinedMag))
    {
        const Matrix& x = t.userDefinedMagFreq;
        range = { true, x[0], x[x.size() - 1] };
        const Matrix A = userDefinedMagOnGrid (design);
        forEachBin (N, [&] (std::size_t k) {
            if (range.contains (grid[k]))
                T[k] = withPhase (a * A[k] * (H == nullptr ? 1.0 : std::abs ((*H)[k])), std::arg (S[k]));
        });
    }

    return range;
}

// The phase target, imposed on T over its range with T's magnitude kept:
// zero, the minimum phase of the measured spectrum (plus the phase of the
// shapes H, minimum-phase analogue systems, when any is on), or the user's
// curve.
Range imposePhaseTarget (const DesignDocument& design, ComplexMatrix& T, std::size_t N, const ComplexMatrix* H)
{
    const auto& t = design.targetResponse;
    const auto& in = design.inputData;
    const Matrix& grid = design.frequencyGrid;
    Range range;

    if (t.targetPhase == TargetPhase::zero)
    {
        range = { true, t.fminPhase, t.fmaxPhase };
        forEachBin (N, [&] (std::size_t k) {
            if (range.contains (grid[k]))
                T[k] = Complex (std::abs (T[k]), 0.0);
        });
    }
    else if (t.targetPhase == TargetPhase::minimum)
    {
        range = { true, t.fminPhase, t.fmaxPhase };
        // A measurement imported as minimum phase already has its minimum phase.
        const ComplexMatrix P = in.minimumPhase ? ComplexMatrix() : minimumPhaseOf (in.spectrum, design.nfft);
        const ComplexMatrix& source = in.minimumPhase ? in.spectrum : P;
        forEachBin (N, [&] (std::size_t k) {
            if (range.contains (grid[k]))
                T[k] = withPhase (std::abs (T[k]), std::arg (source[k]) + (H == nullptr ? 0.0 : std::arg ((*H)[k])));
        });
    }
    else if (t.targetPhase == TargetPhase::userDefined && isPresent (t.userDefinedPhi))
    {
        const Matrix& x = t.userDefinedPhiFreq;
        range = { true, x[0], x[x.size() - 1] };
        const Matrix phi = userDefinedPhiOnGrid (design);
        forEachBin (N, [&] (std::size_t k) {
            if (range.contains (grid[k]))
                T[k] = withPhase (std::abs (T[k]), phi[k]);
        });
    }

    return range;
}

// The grid points where a target is imposed, with T's values there, into
// rangeFrequencies and rangeValues: with both ranges set, from the smaller
// lower bound to the larger upper bound; with one, its range. A range that
// holds no grid point gives a single zero.
void storeTargetRange (TargetResponse& t, const Matrix& grid, std::size_t N, const Range& magnitudeRange,
                       const Range& phaseRange)
{
    const auto inTargetRange = [&] (double f) {
        if (magnitudeRange.set && phaseRange.set)
            return (f >= magnitudeRange.lo || f >= phaseRange.lo) && (f <= magnitudeRange.hi || f <= phaseRange.hi);
        return magnitudeRange.contains (f) || phaseRange.contains (f);
    };

    std::size_t count = 0;
    for (std::size_t k = 0; k < N; ++k)
        if (inTargetRange (grid[k]))
            ++count;

    makeRow (t.rangeFrequencies, std::max<std::size_t> (count, 1));
    makeRow (t.rangeValues, std::max<std::size_t> (count, 1));
    t.rangeFrequencies[0] = 0.0;
    t.rangeValues[0] = Complex();
    for (std::size_t k = 0, m = 0; k < N; ++k)
    {
        if (inTargetRange (grid[k]))
        {
            t.rangeFrequencies[m] = grid[k];
            t.rangeValues[m] = t.target[k];
            ++m;
        }
    }
}

// The correction T / S. A bin at or below the correctable floor (see
// correctableFloor) is left alone (1).
void computeCorrection (ComplexMatrix& correction, const ComplexMatrix& T, const ComplexMatrix& S, std::size_t N)
{
    makeRow (correction, N);
    const double floor = correctableFloor (S, N);
    forEachBin (N, [&] (std::size_t k) {
        correction[k] = std::abs (S[k]) <= floor ? Complex (1.0, 0.0) : rdivide (T[k], S[k]);
    });
}

// The crossover's gain in dB on the grid, when the target has a crossover.
Matrix crossoverDbOnGrid (const TargetShapes& s, const Matrix& grid, std::size_t N)
{
    Matrix dB (1, N);
    for (std::size_t k = 0; k < N; ++k)
        dB[k] = gainToDb (std::abs (crossoverResponse (s, grid[k])));
    return dB;
}
} // namespace

Matrix userDefinedMagOnGrid (const DesignDocument& design)
{
    const auto& t = design.targetResponse;
    return userCurveOnGrid (t.userDefinedMagFreq, t.userDefinedMag, design.frequencyGrid, dbToGain);
}

Matrix userDefinedMagDb (const TargetResponse& target, const Matrix& frequencies)
{
    return userCurveOnGrid (target.userDefinedMagFreq, target.userDefinedMag, frequencies, [] (double dB) { return dB; });
}

Matrix userDefinedPhiOnGrid (const DesignDocument& design)
{
    const auto& t = design.targetResponse;
    return userCurveOnGrid (t.userDefinedPhiFreq, t.userDefinedPhi, design.frequencyGrid, degreesToRadians);
}

void computeTarget (DesignDocument& design)
{
    auto& t = design.targetResponse;
    const Matrix& grid = design.frequencyGrid;
    const ComplexMatrix& S = design.inputData.spectrum;
    const std::size_t N = std::min (grid.size(), S.size());

    // Copy assignments keep the storage of the previous recalculation.
    ComplexMatrix& T = t.target;
    T = S;

    const bool shaped = anyShapeOn (t.shapes) && t.targetMagnitude != TargetMagnitude::none;
    const ComplexMatrix H = shaped ? shapesOnGrid (t.shapes, grid) : ComplexMatrix();
    const ComplexMatrix* shapes = shaped ? &H : nullptr;
    Range magnitudeRange, phaseRange;

    if (t.targetMagnitude == TargetMagnitude::none && t.targetPhase == TargetPhase::none)
    {
        // No target: the measurement itself, with the range of the plots left as it was.
        t.rangeValues = S;
    }
    else
    {
        // Magnitude first, so that a phase target keeps the magnitude it gave.
        magnitudeRange = imposeMagnitudeTarget (design, T, N, shapes);
        phaseRange = imposePhaseTarget (design, T, N, shapes);
        storeTargetRange (t, grid, N, magnitudeRange, phaseRange);
    }

    auto& correction = design.filterResponse.correction;
    computeCorrection (correction, T, S, N);

    const bool crossover = shaped && crossoverOn (t.shapes);
    const Matrix crossoverDb = crossover ? crossoverDbOnGrid (t.shapes, grid, N) : Matrix();
    limitCorrection (correction, t, magnitudeRange, grid, crossover ? &crossoverDb : nullptr, N);
    fadeCorrectionEdges (correction, grid, N, magnitudeRange, phaseRange, t.edgeOctaves);
}

} // namespace kelvo
