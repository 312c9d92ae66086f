// How late a filter plays what it is given: the position of its main peak
// (the largest coefficient, where a correction filter's impulse sits) and its
// group delay at 1 kHz. A convolver's latency compensation takes the first;
// the second tells how far the filter's phase strays from that near the
// middle of the audio band. A minimum-phase filter has both near 0.
#pragma once

#include "numeric/Matrix.h"

#include <cstddef>

namespace kelvo
{

struct FilterLatency
{
    std::size_t latencySamples = 0;   // index of the largest |coefficient| (the first such)
    double latencyMs = 0.0;           // latencySamples in ms
    double groupDelayMs1k = 0.0;      // ms, group delay at 1 kHz; NaN when fs <= 2 kHz or H(1 kHz) = 0
};

// The frequency the group delay is stated at, in Hz.
inline constexpr double latencyReferenceHz = 1000.0;

// The group delay -dphi/domega of the filter h at frequencyHz, in samples,
// computed exactly from the discrete-time Fourier transform at that one
// frequency: Re{ DTFT(n h[n]) / DTFT(h[n]) }. NaN where |H| is 0 (within
// rounding: below 1e-12 of the sum of |h[n]|) or the
// frequency lies above half the sample rate.
double groupDelaySamples (const Matrix& coefficients, double frequencyHz, double fs);

// The latency of the coefficients at sample rate fs.
FilterLatency filterLatency (const Matrix& coefficients, double fs);

} // namespace kelvo
