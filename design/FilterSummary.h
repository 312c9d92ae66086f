// What a user needs to know about a filter before loading it into a
// convolver: how much it boosts at most and where, its gain at 0 Hz, its
// largest coefficient and where that sits (the filter's delay).
#pragma once

#include "numeric/Matrix.h"

#include <cstddef>

namespace kelvo
{

struct FilterSummary
{
    double sampleRate = 0.0;          // Hz
    std::size_t taps = 0;
    double peakGain = 0.0;            // largest |H| on the dense grid, linear
    double peakGainDb = 0.0;          // dB
    double peakGainHz = 0.0;          // Hz, where peakGain occurs (the first such bin)
    double dcGainDb = 0.0;            // dB, |H| at 0 Hz
    double maxAbsCoefficient = 0.0;
    std::size_t peakSample = 0;       // index of the largest |coefficient| (the first such)
    double peakMs = 0.0;              // peakSample in ms
    bool minimumPhase = false;        // designed as a minimum-phase filter
};

// The number of frequencies, from 0 Hz to the sample rate, on which the
// response of a filter of the given length is evaluated: the power of two at
// or above four times the length, so peaks between the bins of the design's
// own grid are not missed.
std::size_t summaryGridSize (std::size_t taps) noexcept;

// The summary of the coefficients at sample rate fs, from one transform of
// the zero-padded filter. Values that are not finite propagate (a filter
// holding NaN has a NaN peak gain).
FilterSummary summariseFilter (const Matrix& coefficients, double fs, bool minimumPhase);

// The coefficients scaled so that the peak gain on the summary's grid is
// 0 dB. A filter without gain (all zeros) or with values that are not finite
// is returned unchanged.
Matrix normalisedToPeakGain (const Matrix& coefficients);

} // namespace kelvo
