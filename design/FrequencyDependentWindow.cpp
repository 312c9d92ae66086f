#include "design/FrequencyDependentWindow.h"

#include "numeric/Parallel.h"
#include "numeric/Units.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
    std::size_t extent = 0;   // the last d with a sample other than 0 (a gate leaves the ends 0)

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
            if (g[after].real() != 0.0 || g[before].real() != 0.0)
                extent = d;
        }
    }
};

// Four doubles side by side, which the compiler runs on the vector unit.
using Lanes = double __attribute__ ((vector_size (4 * sizeof (double))));
constexpr std::size_t lanes = 4;

// A cosine and sine carried from sample to sample by a rotation of a fixed
// angle: c + i s times e^(i angle).
struct Rotation
{
    double cosine, sine;

    explicit Rotation (double angle) : cosine (std::cos (angle)), sine (std::sin (angle)) {}

    void turn (Lanes& c, Lanes& s) const noexcept
    {
        const Lanes cNext = cosine * c - sine * s;
        s = sine * c + cosine * s;
        c = cNext;
    }
};

// On x86-64, GCC builds the sums below twice, for the baseline vector unit
// and for AVX2 with fused multiply-adds (twice as wide), and the loader picks
// the one the processor runs.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__clang__)
    #define KELVO_WIDEST_VECTORS __attribute__ ((target_clones ("arch=x86-64-v3", "default")))
#else
    #define KELVO_WIDEST_VECTORS
#endif

// Bin k of g windowed to W < n samples around its peak:
//   e^(-i theta p) [g_p + sum_d w(d) (sum_d cos (theta d) - i difference_d sin (theta d))]
// with theta = 2 pi k / n. The samples d are taken four at a time, each of
// the four with its own cosines of the transform and of the window, which
// turn by four samples' angle from step to step.
KELVO_WIDEST_VECTORS Complex windowedBin (const Folded& folded, std::size_t n, double W, std::size_t k)
{
    // Samples beyond the extent add nothing.
    const auto reach = std::min (static_cast<std::size_t> (std::floor (W / 2.0)), folded.extent);
    const double theta = twoPi * static_cast<double> (k) / static_cast<double> (n);
    const double phi = twoPi / W;
    const Rotation transformStep (theta * static_cast<double> (lanes)), windowStep (phi * static_cast<double> (lanes));

    Lanes c, s, wc, ws;
    for (std::size_t r = 0; r < lanes; ++r)
    {
        const auto d = static_cast<double> (r + 1);
        c[r] = std::cos (theta * d);
        s[r] = std::sin (theta * d);
        wc[r] = std::cos (phi * d);
        ws[r] = std::sin (phi * d);
    }

    const double* sum = folded.sum.data();
    const double* difference = folded.difference.data();
    const std::size_t whole = reach / lanes * lanes;
    Lanes re {}, im {};
    for (std::size_t d = 1; d <= whole; d += lanes)
    {
        Lanes sums, differences;
        std::memcpy (&sums, sum + d, sizeof (Lanes));
        std::memcpy (&differences, difference + d, sizeof (Lanes));
        const Lanes w = 0.5 + 0.5 * wc;
        re += w * sums * c;
        im -= w * differences * s;
        transformStep.turn (c, s);
        windowStep.turn (wc, ws);
    }
    // The last reach - whole samples, in the first lanes.
    for (std::size_t r = 0; whole + 1 + r <= reach; ++r)
    {
        const double w = 0.5 + 0.5 * wc[r];
        re[r] += w * sum[whole + 1 + r] * c[r];
        im[r] -= w * difference[whole + 1 + r] * s[r];
    }

    // The peak sample is counted once.
    const double totalRe = 0.5 * folded.sum[0] + (re[0] + re[1]) + (re[2] + re[3]);
    const double totalIm = (im[0] + im[1]) + (im[2] + im[3]);
    const auto turnsAtPeak = static_cast<double> ((static_cast<unsigned long long> (folded.peak) * k) % n);
    return Complex (totalRe, totalIm) * std::polar (1.0, -twoPi * turnsAtPeak / static_cast<double> (n));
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

// The phase (rad) of a delay of `peak` samples (taken as the nearer of peak
// and peak - n) at bin k, within one turn.
double delayPhaseAt (std::size_t k, std::size_t peak, std::size_t n)
{
    const double delay = peak <= n / 2 ? static_cast<double> (peak) : static_cast<double> (peak) - static_cast<double> (n);
    const double turns = std::fmod (delay * static_cast<double> (k), static_cast<double> (n));
    return -twoPi * turns / static_cast<double> (n);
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
        const Complex r = Y[k] * std::polar (1.0, -delayPhaseAt (k, peak, n));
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

    // The level and phase of each exact bin over the denominator of its
    // Lagrange basis polynomial.
    double level[4], phase[4];
    for (std::size_t a = 0; a < count; ++a)
    {
        double denominator = 1.0;
        for (std::size_t b = 0; b < count; ++b)
            if (b != a)
                denominator *= s.bin[first + a] - s.bin[first + b];
        level[a] = s.level[first + a] / denominator;
        phase[a] = s.phase[first + a] / denominator;
    }

    for (std::size_t k = exact[i] + 1; k < exact[i + 1]; ++k)
    {
        const double x = static_cast<double> (k);
        double levelAtK = 0.0, phaseAtK = 0.0;
        for (std::size_t a = 0; a < count; ++a)
        {
            double numerator = 1.0;
            for (std::size_t b = 0; b < count; ++b)
                if (b != a)
                    numerator *= x - s.bin[first + b];
            levelAtK += numerator * level[a];
            phaseAtK += numerator * phase[a];
        }
        Y[k] = std::polar (std::exp (levelAtK), phaseAtK + delayPhaseAt (k, peak, n));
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
