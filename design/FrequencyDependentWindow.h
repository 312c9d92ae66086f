// The frequency-dependent window: at each frequency the gated impulse
// response is seen through a Hann window a fixed number of cycles of that
// frequency wide, centred on its peak, so that late reflections count less
// as the frequency rises.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

struct FdwCycles
{
    double low = 0.0;   // cycles; 0: no window
    double high = 0.0;  // cycles at 20 kHz; 0: `low` at every frequency

    bool isOn() const noexcept { return low > 0.0; }

    // low at and below 20 Hz, high at and above 20 kHz, linear in log10 f
    // between; low everywhere when high is 0.
    double at (double f) const noexcept;
};

// One-sided spectra (bins 0 .. n/2) of the real n-sample response g (time
// zero at sample 0) seen through the window at every bin k > 0: a Hann window
// w(d) = 0.5 (1 + cos (2 pi d / W)), |d| <= W/2, of W = cycles (f_k) fs / f_k
// samples, d counted circularly from sample `peak`, then transformed at bin k
// (unscaled, time origin sample 0). Where W >= n, and at bin 0, the bin of the
// unwindowed transform X (at least n/2 + 1 bins) is taken.
//
// fdwSpectrum computes it exactly at bins no sparser than 1/96 octave, nor
// than a tenth of the window's resolution f / cycles (at every bin where bins
// are sparser than that), and interpolates between them:
// the cubic through four exact bins, of the level in dB and of the phase
// unwrapped, the phase of a delay to `peak` taken out for the interpolation. fdwSpectrumExact computes every bin exactly, O(n^2).
ComplexMatrix fdwSpectrum (const ComplexMatrix& g, const ComplexMatrix& X, std::size_t peak, double fs, FdwCycles cycles);
ComplexMatrix fdwSpectrumExact (const ComplexMatrix& g, const ComplexMatrix& X, std::size_t peak, double fs,
                                FdwCycles cycles);

} // namespace kelvo
