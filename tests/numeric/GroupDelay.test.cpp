// Group delay from the unwrapped phase against responses whose group delay is
// known in closed form.
#include "numeric/GroupDelay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

constexpr double fs = 48000.0;
constexpr std::size_t nfft = 4096;

// z^-1 on the unit circle at w rad/sample.
Complex delayOne (double w)
{
    return std::polar (1.0, -w);
}

TEST (GroupDelay, ClosedFormsOnTheFrequencyGrid)
{
    struct Case
    {
        std::string name;
        std::function<Complex (double)> response;   // H (e^(i w))
        std::function<double (double)> samples;     // group delay at w, samples
        double toleranceMs;
    };

    // First-order sections 1 / (1 - a z^-1) and allpass (z^-1 - a) / (1 - a z^-1).
    const auto onePole = [] (double a) {
        return [a] (double w) { return 1.0 / (1.0 - a * delayOne (w)); };
    };
    const auto onePoleDelay = [] (double a) {
        return [a] (double w) { return (a * std::cos (w) - a * a) / (1.0 - 2.0 * a * std::cos (w) + a * a); };
    };
    const auto allpass = [] (double a) {
        return [a] (double w) { return (delayOne (w) - a) / (1.0 - a * delayOne (w)); };
    };
    const auto allpassDelay = [] (double a) {
        return [a] (double w) { return (1.0 - a * a) / (1.0 - 2.0 * a * std::cos (w) + a * a); };
    };
    const auto pureDelay = [] (double d) {
        return [d] (double w) { return std::polar (1.0, -w * d); };
    };
    const auto constant = [] (double d) { return [d] (double) { return d; }; };

    const std::vector<Case> cases {
        { "no delay", pureDelay (0.0), constant (0.0), 1e-12 },
        { "10 samples", pureDelay (10.0), constant (10.0), 1e-9 },
        { "1000.5 samples, 49 turns of phase", pureDelay (1000.5), constant (1000.5), 1e-9 },
        { "one pole at 0.5", onePole (0.5), onePoleDelay (0.5), 1e-6 },
        { "one pole at -0.7", onePole (-0.7), onePoleDelay (-0.7), 1e-5 },
        { "allpass at 0.9 (19 samples at 0 Hz)", allpass (0.9), allpassDelay (0.9), 2e-4 },
        { "allpass at 0.6 after 48 samples",
          [=] (double w) { return allpass (0.6) (w) * pureDelay (48.0) (w); },
          [=] (double w) { return allpassDelay (0.6) (w) + 48.0; }, 1e-5 },
    };

    ComplexMatrix X (1, nfft / 2 + 1);
    Matrix f (1, nfft / 2 + 1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (std::size_t k = 0; k <= nfft / 2; ++k)
        {
            f[k] = static_cast<double> (k) * fs / static_cast<double> (nfft);
            X[k] = c.response (2.0 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (nfft));
        }

        const auto delay = groupDelayMs (X, f);
        ASSERT_EQ (delay.size(), X.size());
        for (std::size_t k = 0; k <= nfft / 2; ++k)
        {
            const double w = 2.0 * std::numbers::pi * static_cast<double> (k) / static_cast<double> (nfft);
            ASSERT_NEAR (delay[k], c.samples (w) / fs * 1000.0, c.toleranceMs) << "bin " << k;
        }
    }
}

// The target's range: frequencies unevenly apart (less than half a turn of
// the phase apart). A pure delay's phase is a straight line in frequency, so
// every difference gives it exactly.
TEST (GroupDelay, UnevenFrequenciesAndShortInputs)
{
    const Matrix f { 100.0, 130.0, 250.0, 400.0, 410.0 };
    constexpr double delaySeconds = 0.0025;
    ComplexMatrix X (1, f.size());
    for (std::size_t k = 0; k < f.size(); ++k)
        X[k] = std::polar (2.0, -2.0 * std::numbers::pi * f[k] * delaySeconds);

    const auto delay = groupDelayMs (X, f);
    ASSERT_EQ (delay.size(), f.size());
    for (std::size_t k = 0; k < f.size(); ++k)
        EXPECT_NEAR (delay[k], 2.5, 1e-9) << k;

    EXPECT_EQ (groupDelayMs (ComplexMatrix::row ({ Complex (1.0, 1.0) }), Matrix { 50.0 }), (Matrix::row ({ 0.0 })));
    EXPECT_EQ (groupDelayMs (ComplexMatrix (1, 0), Matrix (1, 0)).size(), 0u);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto withNan = groupDelayMs (ComplexMatrix::row ({ Complex (1, 0), Complex (nan, 0), Complex (1, 0) }),
                                       Matrix { 10.0, 20.0, 30.0 });
    EXPECT_TRUE (std::isnan (withNan[0]) && std::isnan (withNan[2])) << "the slopes to a sample that is not a number";
}

} // namespace
} // namespace kelvo
