// What a user needs to know about a filter before loading it into a
// convolver: how much it boosts at most and where, its gain at 0 Hz, its
// largest coefficient and where that sits (the filter's delay, its
// latency), its group delay at 1 kHz, and how much
// of the filter its window cuts away.
#pragma once

#include "design/DesignDocument.h"
#include "numeric/Matrix.h"

#include <cstddef>
#include <vector>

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
    double groupDelayMs1k = 0.0;      // ms, see FilterLatency.h
    bool minimumPhase = false;        // designed as a minimum-phase filter
    double windowLossDb = 0.0;        // dB, see windowLossDb; 0 unless summarised from a design
};

// The design panel warns from this loss on: a window that removes more has
// cut into the filter itself, not only trimmed its tails.
inline constexpr double windowLossWarningDb = 1.0;

// The number of frequencies, from 0 Hz to the sample rate, on which the
// response of a filter of the given length is evaluated: the power of two at
// or above four times the length, so peaks between the bins of the design's
// own grid are not missed.
std::size_t summaryGridSize (std::size_t taps) noexcept;

// The summary of the coefficients at sample rate fs, from one transform of
// the zero-padded filter. Values that are not finite propagate (a filter
// holding NaN has a NaN peak gain).
FilterSummary summariseFilter (const Matrix& coefficients, double fs, bool minimumPhase);

// How much of the unwindowed filter's energy (impulseResponse) the filter
// window removes, in dB: 10 log10 (energy of impulseResponse / energy of
// coefficients); 0 when nothing is removed or there is no filter, +inf when
// the window removes everything.
double windowLossDb (const FilterResponse& filter);

// The summary of a recalculated design's filter: summariseFilter of its
// coefficients at its sample rate, with its windowLossDb.
FilterSummary summariseDesign (const DesignDocument& design);

// The coefficients scaled so that the peak gain on the summary's grid is
// 0 dB. A filter without gain (all zeros) or with values that are not finite
// is returned unchanged.
Matrix normalisedToPeakGain (const Matrix& coefficients);

// Filters played together scaled by one gain, so they keep their balance:
// the largest peak gain of any of them to 0 dB. One filter comes back as
// normalisedToPeakGain gives it; filters without gain or with values that
// are not finite do not count.
std::vector<Matrix> normalisedTogether (const std::vector<Matrix>& filters);

} // namespace kelvo
