// Lining the channels of a project up in time: each channel's filter is
// delayed by whole samples so that the main peak of every corrected channel
// (its measurement convolved with its filter) arrives at the sample of the
// latest one. The delay shifts the coefficients without wrapping them; a
// filter whose shifted tail no longer fits in the IR length is not cut but
// reported.
#pragma once

#include "design/Channels.h"

#include <cstdint>
#include <vector>

namespace kelvo
{

// A shifted filter fits while what it pushes past the IR length holds at most
// this fraction of its energy (-60 dB: the response changes by less than
// 0.01 dB). A filter that fills the IR length (no filter window) fits a
// delay only while its own tail there is that faint.
inline constexpr double negligibleTailEnergy = 1.0e-6;

struct ChannelDelay
{
    std::int64_t arrival = 0;   // samples from the measurement's time zero to the corrected main peak
    std::uint64_t delay = 0;    // samples the filter is delayed by
    bool fits = true;           // the delayed filter fits in the IR length
};

// The sample, counted from the measurement's time zero, at which the main
// peak (largest magnitude, the first such) of the recalculated design's
// measurement convolved with its filter arrives; linear convolution, so
// nothing wraps. Without a measurement, the filter's own peak.
std::int64_t correctedArrival (const DesignDocument& design);

// The delays that bring every arrival to the latest one: max - arrival.
std::vector<std::uint64_t> alignmentDelays (const std::vector<std::int64_t>& arrivals);

// The coefficients delayed by `delay` samples: zeros in front, the last
// `delay` samples dropped (same length).
Matrix delayedCoefficients (const Matrix& coefficients, std::uint64_t delay);

// Whether delaying drops nothing but a negligible tail (negligibleTailEnergy).
bool fitsAfterDelay (const Matrix& coefficients, std::uint64_t delay);

// Each channel's arrival, delay and fit, in project order; the channels'
// designs must be recalculated. The arrivals are found side by side. With
// alignChannels off, or a single channel, every delay is 0.
std::vector<ChannelDelay> alignChannels (const Project& project);

// The first channel in `delays` whose delayed filter does not fit, or
// channels.size() when all fit.
std::size_t firstChannelNotFitting (const std::vector<ChannelDelay>& delays);

} // namespace kelvo
