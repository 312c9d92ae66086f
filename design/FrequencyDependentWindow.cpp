#include "design/FrequencyDependentWindow.h"

#include "numeric/Parallel.h"
#include "numeric/Units.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kelvo
{

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;

// The response folded about its peak: for d = 0 .. n/2 the sum and the
// difference of the samples d after and d before it (circularly), the forms
// in which a window symmetric about the peak meets the transform.
struct Folded
{
    std::vector<double> sum, difference;
    std::size_t peak;

    Folded (const ComplexMatrix& g, std::size_t peak_)
        : peak (peak_)
    {
        const std::size_t n = g.size();
        sum.resize (n / 2 + 1);
        difference.resize (n / 2 + 1);
        for (std::size_t d = 0; d <= n / 2; ++d)
        {
            const std::size_t after = (peak + d) % n, before = (peak + n - d) % n;
            sum[d] = g[after].real() + g[before].real();
            difference[d] = g[after].real() - g[before].real();
        }
    }
};

// Bin k of g windowed to W < n samples around its peak:
//   e^(-i theta p) [g_p + sum_d w(d) (sum_d cos (theta d) - i difference_d sin (theta d))]
// with theta = 2 pi k / n. The cosine and sine of theta d are carried from
// sample to sample by a rotation in the form that keeps small angles
// accurate, the window's cosine by its three-term recurrence.
Complex windowedBin (const Folded& folded, std::size_t n, double W, std::size_t k)
{
    const auto reach = static_cast<std::size_t> (std::floor (W / 2.0));
    const double theta = twoPi * static_cast<double> (k) / static_cast<double> (n);
    const double a = 2.0 * std::pow (std::sin (theta / 2.0), 2.0), b = std::sin (theta);
    const double twiceWindowCos = 2.0 * std::cos (twoPi / W);

    double re = 0.5 * folded.sum[0], im = 0.0; // the peak sample, counted once
    double c = 1.0, s = 0.0;
    double windowCos = 1.0, windowCosBefore = std::cos (twoPi / W);
    for (std::size_t d = 1; d <= reach; ++d)
    {
        const double cNext = c - (a * c + b * s);
        s = s - (a * s - b * c);
        c = cNext;
        const double windowCosNext = twiceWindowCos * windowCos - windowCosBefore;
        windowCosBefore = windowCos;
        windowCos = windowCosNext;

        const double w = 0.5 * (1.0 + windowCos);
        re += w * folded.sum[d] * c;
        im -= w * folded.difference[d] * s;
    }

    const auto turnsAtPeak = static_cast<double> ((static_cast<unsigned long long> (folded.peak) * k) % n);
    return Complex (re, im) * std::polar (1.0, -twoPi * turnsAtPeak / static_cast<double> (n));
}

struct Bins
{
    std::size_t n, half;
    double fs;

    double frequency (std::size_t k) const noexcept { return static_cast<double> (k) * fs / static_cast<double> (n); }
};

Complex exactBin (const Folded& folded, const ComplexMatrix& X, const Bins& bins, FdwCycles cycles, std::size_t k)
{
    if (k == 0)
        return X[0];
    const double f = bins.frequency (k);
    const double W = cycles.at (f) * bins.fs / f;
    if (! (W < static_cast<double> (bins.n)))
        return X[k];
    return windowedBin (folded, bins.n, W, k);
}

// The bins computed exactly: 1, then each next the last bin within 1/96
// octave of the one before, and within a tenth of the window's resolution
// there (f / (10 cycles): many cycles give a finely detailed spectrum), or
// the next bin where none is; and n/2.
std::vector<std::size_t> exactBins (const Bins& bins, FdwCycles cycles)
{
    std::vector<std::size_t> exact;
    const double octaveStep = std::exp2 (1.0 / 96.0) - 1.0;
    for (std::size_t k = 1; k < bins.half;)
    {
        exact.push_back (k);
        const double step = std::min (octaveStep, 1.0 / (10.0 * cycles.at (bins.frequency (k))));
        const auto within = static_cast<std::size_t> (std::floor (static_cast<double> (k) * (1.0 + step)));
        k = std::max (k + 1, within);
    }
    exact.push_back (bins.half);
    return exact;
}

// The phase of a delay of `peak` samples (taken as the nearer of peak and
// peak - n) at bin k.
Complex delayAt (std::size_t k, std::size_t peak, std::size_t n)
{
    const double delay = peak <= n / 2 ? static_cast<double> (peak) : static_cast<double> (peak) - static_cast<double> (n);
    const double turns = std::fmod (delay * static_cast<double> (k), static_cast<double> (n));
    return std::polar (1.0, -twoPi * turns / static_cast<double> (n));
}

double wrapPhase (double p)
{
    return p - twoPi * std::round (p / twoPi);
}

// The exact bins' natural logarithm of the magnitude and phase, the phase of
// the delay to the peak taken out and the rest unwrapped along the bins.
struct LogSpectrum
{
    std::vector<double> bin, level, phase;
};

LogSpectrum logSpectrumAt (const ComplexMatrix& Y, const std::vector<std::size_t>& exact, std::size_t peak, std::size_t n)
{
    constexpr double tiny = 1e-300;
    LogSpectrum s;
    for (const auto k : exact)
    {
        const Complex r = Y[k] / delayAt (k, peak, n);
        const double p = std::arg (r);
        s.bin.push_back (static_cast<double> (k));
        s.level.push_back (std::log (std::max (std::abs (r), tiny)));
        s.phase.push_back (s.phase.empty() ? p : s.phase.back() + wrapPhase (p - s.phase.back()));
    }
    return s;
}

// Fills the bins between exact bins i and i + 1 with the cubic through the
// level and phase of the four exact bins around them (fewer at the ends).
void interpolateBetween (ComplexMatrix& Y, const std::vector<std::size_t>& exact, const LogSpectrum& s, std::size_t i,
                         std::size_t peak, std::size_t n)
{
    if (exact[i + 1] <= exact[i] + 1)
        return;
    const std::size_t count = std::min<std::size_t> (4, exact.size());
    const std::size_t first = std::min (i > 0 ? i - 1 : 0, exact.size() - count);

    for (std::size_t k = exact[i] + 1; k < exact[i + 1]; ++k)
    {
        const double x = static_cast<double> (k);
        double level = 0.0, phase = 0.0;
        for (std::size_t a = first; a < first + count; ++a)
        {
            double basis = 1.0;
            for (std::size_t b = first; b < first + count; ++b)
                if (b != a)
                    basis *= (x - s.bin[b]) / (s.bin[a] - s.bin[b]);
            level += basis * s.level[a];
            phase += basis * s.phase[a];
        }
        Y[k] = std::polar (std::exp (level), phase) * delayAt (k, peak, n);
    }
}
} // namespace

double FdwCycles::at (double f) const noexcept
{
    if (high <= 0.0)
        return low;
    const double t = std::clamp ((std::log10 (f) - std::log10 (20.0)) / 3.0, 0.0, 1.0);
    return low + (high - low) * t;
}

ComplexMatrix fdwSpectrumExact (const ComplexMatrix& g, const ComplexMatrix& X, std::size_t peak, double fs,
                                FdwCycles cycles)
{
    const Bins bins { g.size(), g.size() / 2, fs };
    const Folded folded (g, peak);
    ComplexMatrix Y (1, bins.half + 1);
    parallelRanges (bins.half + 1, 64, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
            Y[k] = exactBin (folded, X, bins, cycles, k);
    });
    return Y;
}

ComplexMatrix fdwSpectrum (const ComplexMatrix& g, const ComplexMatrix& X, std::size_t peak, double fs, FdwCycles cycles)
{
    const Bins bins { g.size(), g.size() / 2, fs };
    ComplexMatrix Y (1, bins.half + 1);
    Y[0] = X[0];
    if (bins.half == 0)
        return Y;

    const auto exact = exactBins (bins, cycles);
    const Folded folded (g, peak);
    // The low bins cost the most (the widest windows): each share takes
    // every shares-th bin, so the shares cost about the same.
    const std::size_t shares = std::min<std::size_t> (4 * parallelThreads(), exact.size());
    parallelFor (shares, [&] (std::size_t share) {
        for (std::size_t i = share; i < exact.size(); i += shares)
            Y[exact[i]] = exactBin (folded, X, bins, cycles, exact[i]);
    });
    const LogSpectrum logs = logSpectrumAt (Y, exact, peak, bins.n);
    parallelRanges (exact.size() - 1, 64, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            interpolateBetween (Y, exact, logs, i, peak, bins.n);
    });
    return Y;
}

} // namespace kelvo
