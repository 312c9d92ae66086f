// The frequency-dependent window against its definition evaluated directly
// (every sample of every bin), and its interpolated form against the exact one.
#include "design/FrequencyDependentWindow.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace kelvo
{
namespace
{

constexpr double twoPi = 2.0 * std::numbers::pi;

// A room-like response: a direct sound at `peak`, a few reflections after it
// and a decaying diffuse tail, wrapping around the end of the buffer.
ComplexMatrix roomResponse (std::size_t n, std::size_t peak, double fs)
{
    std::mt19937 random (11);
    std::normal_distribution<double> noise (0.0, 1.0);
    ComplexMatrix g (1, n);
    g[peak] = 1.0;
    g[(peak + 1) % n] = -0.4;
    const double reflections[][2] { { 0.0031, 0.5 }, { 0.0057, -0.35 }, { 0.011, 0.25 } };
    for (const auto& r : reflections)
        g[(peak + static_cast<std::size_t> (r[0] * fs)) % n] += r[1];
    for (std::size_t i = 2; i < n / 2; ++i)
        g[(peak + i) % n] += 0.02 * noise (random) * std::exp (-static_cast<double> (i) / (0.08 * fs));
    return g;
}

// The definition: the window over every sample, the transform over every sample.
ComplexMatrix directFdw (const ComplexMatrix& g, std::size_t peak, double fs, FdwCycles cycles)
{
    const std::size_t n = g.size();
    const ComplexMatrix X = fft (g, n);
    ComplexMatrix Y (1, n / 2 + 1);
    Y[0] = X[0];
    for (std::size_t k = 1; k <= n / 2; ++k)
    {
        const double f = static_cast<double> (k) * fs / static_cast<double> (n);
        const double W = cycles.at (f) * fs / f;
        if (W >= static_cast<double> (n))
        {
            Y[k] = X[k];
            continue;
        }
        Complex sum = 0.0;
        for (std::size_t j = 0; j < n; ++j)
        {
            const std::size_t apart = j > peak ? j - peak : peak - j;
            const double d = static_cast<double> (std::min (apart, n - apart));
            const double w = d <= W / 2.0 ? 0.5 * (1.0 + std::cos (twoPi * d / W)) : 0.0;
            sum += g[j].real() * w * std::polar (1.0, -twoPi * static_cast<double> ((j * k) % n) / static_cast<double> (n));
        }
        Y[k] = sum;
    }
    return Y;
}

double largestMagnitude (const ComplexMatrix& Y)
{
    double largest = 0.0;
    for (const auto& y : Y)
        largest = std::max (largest, std::abs (y));
    return largest;
}

// Interpolated against exact: within 0.05 dB and 1 degree wherever the exact
// level is within 40 dB of its largest.
void expectWithinTolerance (const ComplexMatrix& interpolated, const ComplexMatrix& exact)
{
    const double floor = largestMagnitude (exact) * dbToGain (-40.0);
    std::size_t checked = 0;
    for (std::size_t k = 1; k < exact.size(); ++k)
    {
        if (std::abs (exact[k]) < floor)
            continue;
        ++checked;
        ASSERT_NEAR (gainToDb (std::abs (interpolated[k])), gainToDb (std::abs (exact[k])), 0.05) << "bin " << k;
        ASSERT_NEAR (radiansToDegrees (std::arg (interpolated[k] / exact[k])), 0.0, 1.0) << "bin " << k;
    }
    EXPECT_GT (checked, exact.size() / 2);
}

struct Case
{
    const char* name;
    std::size_t peak;
    FdwCycles cycles;
};

const Case cases[] {
    { "15 cycles, peak near the start", 40, { 15.0, 0.0 } },
    { "3 to 30 cycles, peak in the middle", 2048, { 3.0, 30.0 } },
    { "8 cycles, peak near the end (window wraps)", 4090, { 8.0, 0.0 } },
};

TEST (FrequencyDependentWindow, ExactFormIsTheDefinitionAtEveryBin)
{
    constexpr std::size_t n = 4096;
    constexpr double fs = 48000.0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const ComplexMatrix g = roomResponse (n, c.peak, fs);
        const ComplexMatrix direct = directFdw (g, c.peak, fs, c.cycles);
        const ComplexMatrix exact = fdwSpectrumExact (g, fft (g, n), c.peak, fs, c.cycles);
        const double scale = largestMagnitude (direct);
        ASSERT_EQ (exact.size(), direct.size());
        for (std::size_t k = 0; k < direct.size(); ++k)
            ASSERT_LT (std::abs (exact[k] - direct[k]), 1e-10 * scale) << "bin " << k;

        // The interpolated form, at the IR length where most bins are exact.
        expectWithinTolerance (fdwSpectrum (g, fft (g, n), c.peak, fs, c.cycles), direct);
    }
}

TEST (FrequencyDependentWindow, InterpolationStaysWithinToleranceAt65536)
{
    constexpr std::size_t n = 65536;
    constexpr double fs = 96000.0;
    for (const auto& c : { Case { "15 cycles", 300, { 15.0, 0.0 } }, Case { "5 to 40 cycles", 65000, { 5.0, 40.0 } } })
    {
        SCOPED_TRACE (c.name);
        const ComplexMatrix g = roomResponse (n, c.peak, fs);
        const ComplexMatrix X = fft (g, n);
        expectWithinTolerance (fdwSpectrum (g, X, c.peak, fs, c.cycles), fdwSpectrumExact (g, X, c.peak, fs, c.cycles));
    }
}

TEST (FrequencyDependentWindow, CyclesGoLinearlyInLogFrequency)
{
    const FdwCycles constant { 15.0, 0.0 }, sloped { 4.0, 10.0 };
    const std::pair<double, double> table[] { { 10.0, 4.0 }, { 20.0, 4.0 }, { 200.0, 6.0 }, { 2000.0, 8.0 },
                                              { 20000.0, 10.0 }, { 40000.0, 10.0 } };
    for (const auto& [f, cycles] : table)
    {
        EXPECT_NEAR (sloped.at (f), cycles, 1e-12) << f << " Hz";
        EXPECT_EQ (constant.at (f), 15.0);
    }
    EXPECT_FALSE ((FdwCycles { 0.0, 20.0 }.isOn()));
}

} // namespace
} // namespace kelvo
