// The average of the spectra of several measurements of the same system
// (microphone positions), weighted.
#pragma once

#include "numeric/Matrix.h"

#include <vector>

namespace kelvo
{

struct WeightedSpectrum
{
    const ComplexMatrix* spectrum;  // one-sided, bins 0 .. nfft/2
    double weight;
};

// The weighted mean of the spectra, bin by bin, in mode `averaging`
// (Averaging IDs): RMS the power mean of the magnitudes, dB the mean of the
// levels (a geometric mean), vector the complex mean. The RMS and dB averages
// take the minimum phase of their magnitude (toMinimumPhase of the full
// Hermitian spectrum of nfft bins). The weights must not all be 0.
ComplexMatrix averageSpectra (const std::vector<WeightedSpectrum>& spectra, int averaging, std::size_t nfft);

} // namespace kelvo
