// The vertical limits of the main plots: each plot has fixed limits, which it
// keeps while its main curve (the measurement, the filter, the result) fits
// them, and limits that follow the curve when it lies outside them: a WAV
// impulse response imported at full scale (0 dB), or an impulse response
// scaled down by a high reference level.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

struct AxisLimits
{
    double lo = 0, hi = 0;

    bool operator== (const AxisLimits&) const = default;
};

// Level limits in dB: fixed while the curve's largest finite level lies
// within them; otherwise a span as wide as fixed that ends at the first
// multiple of 10 dB above that level. A curve without a finite level keeps
// fixed.
AxisLimits levelAxisLimits (AxisLimits fixed, const Matrix& levels);

// Group delay limits in ms for delays (ms) at the frequencies (Hz): the span
// from the 2nd to the 98th percentile of the delays between 20 Hz and 20 kHz
// (each value weighted by the share of a logarithmic frequency axis its bin
// covers, as the plot shows them), widened to take in 0 ms, with 5 % of the
// span to spare at a side away from 0, at least 1 ms wide and rounded out to
// multiples of a step of 1, 2 or 5 x 10^k. The sharp peaks of the group delay
// at the nulls of a response stay outside. Delays without a finite value in
// that band give 0 .. 1 ms.
AxisLimits groupDelayAxisLimits (const Matrix& frequencies, const Matrix& delays);

// The limit of a time axis running from -limit to limit: fixedLimit while the
// largest magnitude of the curve's finite samples lies within a tenth of
// fixedLimit .. fixedLimit; otherwise that magnitude with 5 % to spare. A curve
// without a finite sample other than 0 keeps fixedLimit.
double timeAxisLimit (double fixedLimit, const Matrix& samples);

} // namespace kelvo
