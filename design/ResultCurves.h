// The result of correcting the gated measurement with the filter, as the
// main plots show it. Computed for display only; nothing is stored back.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// The gated input IR (shiftedImpulseResponse times window) convolved with the
// filter coefficients: the real part of ifft (fft (g, L) * fft (c, L), L),
// L = 2 nfft samples.
Matrix resultImpulseResponse (const DesignDocument& design);

// n / fs * 1000 ms for n = 0 .. length - 1.
Matrix resultTimeAxis (double fs, std::size_t length);

// inputData.spectrum times filterResponse.windowedResponse, per bin.
ComplexMatrix resultResponse (const DesignDocument& design);

} // namespace kelvo
