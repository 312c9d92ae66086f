#include "design/FilterSummary.h"

#include "design/FilterLatency.h"

#include "numeric/Operations.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelvo
{

namespace
{
struct Peak
{
    double magnitude = 0.0;
    std::size_t bin = 0;
};

// The largest |H| over the bins 0 .. M/2 of the zero-padded filter's
// transform; a NaN anywhere makes the peak NaN.
Peak responsePeak (const ComplexMatrix& spectrum, std::size_t gridSize)
{
    Peak peak;
    for (std::size_t k = 0; k <= gridSize / 2; ++k)
    {
        const double magnitude = std::abs (spectrum[k]);
        if (std::isnan (magnitude))
            return { magnitude, k };
        if (magnitude > peak.magnitude)
            peak = { magnitude, k };
    }
    return peak;
}

ComplexMatrix paddedSpectrum (const Matrix& coefficients, std::size_t taps)
{
    const auto gridSize = summaryGridSize (taps);
    ComplexMatrix padded (1, gridSize);
    for (std::size_t i = 0; i < taps; ++i)
        padded[i] = coefficients[i];
    return fft (padded, gridSize);
}

std::size_t tapsOf (const Matrix& coefficients)
{
    return coefficients.empty() ? 0 : length (coefficients);
}
} // namespace

std::size_t summaryGridSize (std::size_t taps) noexcept
{
    return std::bit_ceil (std::max<std::size_t> (4 * taps, 2));
}

FilterSummary summariseFilter (const Matrix& coefficients, double fs, bool minimumPhase)
{
    FilterSummary s;
    s.sampleRate = fs;
    s.taps = tapsOf (coefficients);
    s.minimumPhase = minimumPhase;

    for (std::size_t i = 0; i < s.taps; ++i)
    {
        const double magnitude = std::abs (coefficients[i]);
        if (magnitude > s.maxAbsCoefficient || (std::isnan (magnitude) && ! std::isnan (s.maxAbsCoefficient)))
        {
            s.maxAbsCoefficient = magnitude;
            s.peakSample = i;
        }
    }
    s.peakMs = static_cast<double> (s.peakSample) / fs * 1000.0;
    s.groupDelayMs1k = groupDelaySamples (coefficients, latencyReferenceHz, fs) / fs * 1000.0;

    const auto gridSize = summaryGridSize (s.taps);
    const auto spectrum = paddedSpectrum (coefficients, s.taps);
    const auto peak = responsePeak (spectrum, gridSize);

    s.peakGain = peak.magnitude;
    s.peakGainDb = gainToDb (peak.magnitude);
    s.peakGainHz = static_cast<double> (peak.bin) * fs / static_cast<double> (gridSize);
    s.dcGainDb = gainToDb (std::abs (spectrum[0]));
    return s;
}

double windowLossDb (const FilterResponse& filter)
{
    const auto& unwindowed = filter.impulseResponse;
    const auto& windowed = filter.coefficients;
    double before = 0.0, after = 0.0;
    for (std::size_t i = 0; i < std::min (unwindowed.size(), windowed.size()); ++i)
    {
        before += unwindowed[i] * unwindowed[i];
        after += windowed[i] * windowed[i];
    }

    if (! (before > 0.0) || after >= before)
        return 0.0;
    return 10.0 * std::log10 (before / after);
}

FilterSummary summariseDesign (const DesignDocument& design)
{
    const auto& filter = design.filterResponse;
    auto summary = summariseFilter (filter.coefficients, design.fs, filter.minimumPhase);
    summary.windowLossDb = windowLossDb (filter);
    return summary;
}

Matrix normalisedToPeakGain (const Matrix& coefficients)
{
    const auto taps = tapsOf (coefficients);
    const auto peak = responsePeak (paddedSpectrum (coefficients, taps), summaryGridSize (taps));

    if (! std::isfinite (peak.magnitude) || peak.magnitude <= 0.0)
        return coefficients;
    return coefficients / peak.magnitude;
}

std::vector<Matrix> normalisedTogether (const std::vector<Matrix>& filters)
{
    double largest = 0.0;
    for (const auto& coefficients : filters)
    {
        const auto taps = tapsOf (coefficients);
        const auto peak = responsePeak (paddedSpectrum (coefficients, taps), summaryGridSize (taps));
        if (std::isfinite (peak.magnitude))
            largest = std::max (largest, peak.magnitude);
    }

    if (largest <= 0.0)
        return filters;

    std::vector<Matrix> scaled;
    scaled.reserve (filters.size());
    for (const auto& coefficients : filters)
        scaled.push_back (coefficients / largest);
    return scaled;
}

} // namespace kelvo
