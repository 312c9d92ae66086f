// The filter's latency: the main peak's position, and the group delay at
// 1 kHz against the phase of the response summed term by term, differentiated
// numerically.
#include "design/FilterLatency.h"

#include "design/FilterSummary.h"
#include "design/Recalculate.h"
#include "support/DesignFixtures.h"
#include "userfilter/IirSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace kelvo
{
namespace
{

// The phase of H at f Hz, summed term by term in long double.
long double phaseAt (const Matrix& h, double f, double fs)
{
    std::complex<long double> sum = 0.0L;
    const long double omega = 2.0L * std::numbers::pi_v<long double> * f / fs;
    for (std::size_t n = 0; n < h.size(); ++n)
        sum += static_cast<long double> (h[n]) * std::polar (1.0L, -omega * static_cast<long double> (n));
    return std::arg (sum);
}

// -dphi/domega at f, by a central difference of the phase over +-0.01 Hz, in ms.
double numericGroupDelayMs (const Matrix& h, double f, double fs)
{
    const double df = 0.01;
    auto dphi = phaseAt (h, f + df, fs) - phaseAt (h, f - df, fs);
    while (dphi > std::numbers::pi_v<long double>) dphi -= 2.0L * std::numbers::pi_v<long double>;
    while (dphi < -std::numbers::pi_v<long double>) dphi += 2.0L * std::numbers::pi_v<long double>;
    const long double seconds = -dphi / (2.0L * std::numbers::pi_v<long double> * 2.0L * df);
    return static_cast<double> (seconds * 1000.0L);
}

// A correction filter from the whole pipeline: a loudspeaker with a dip at
// 3 kHz corrected to flat, linear phase or minimum phase.
Matrix designedFilter (bool minimumPhase, std::uint64_t nfft = 4096, double fs = 48000.0)
{
    auto design = test::designAt (nfft, fs);
    test::KnownSystem speaker;
    speaker.fs = fs;
    speaker.sections = { { IirType::highPass2, 60.0, 0.707, 0.0 }, { IirType::peakingEq, 3000.0, 3.0, -8.0 } };
    speaker.delaySeconds = 0.002;
    test::storeMeasurement (design, speaker, false);
    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.fminMagnitude = 40.0;
    design.targetResponse.fmaxMagnitude = 20000.0;
    design.filterResponse.minimumPhase = minimumPhase;
    recalculate (design);
    return design.filterResponse.coefficients;
}

Matrix randomFilter (std::size_t taps, unsigned seed)
{
    std::mt19937 random (seed);
    std::normal_distribution<double> normal;
    Matrix h (1, taps);
    for (auto& v : h)
        v = normal (random) * std::exp (-static_cast<double> (&v - h.begin()) / 40.0);
    return h;
}

TEST (FilterLatency, GroupDelayAtOneKilohertzAgreesWithTheDifferentiatedPhase)
{
    struct Case
    {
        const char* name;
        Matrix h;
        double fs;
        double exactMs;   // NaN: no closed form
    };
    const double none = std::numeric_limits<double>::quiet_NaN();
    Matrix impulse (1, 512, 0.0);
    impulse[37] = -0.5;
    Matrix symmetric = randomFilter (301, 7);
    for (std::size_t n = 0; n < 150; ++n)
        symmetric[300 - n] = symmetric[n];

    const Case cases[] = {
        { "impulse at 37 samples", impulse, 44100.0, 37.0 / 44.1 },
        { "symmetric, 301 taps: (N-1)/2", symmetric, 48000.0, 150.0 / 48.0 },
        { "decaying noise", randomFilter (1000, 3), 96000.0, none },
        { "impulse late in 65536 taps", [] { Matrix m (1, 65536, 0.0); m[60000] = 1.0; return m; }(), 48000.0, 1250.0 },
        { "echo near a late impulse", [] { Matrix m (1, 65536, 0.0); m[60000] = 1.0; m[59990] = 0.25; return m; }(), 48000.0, none },
        { "linear-phase correction", designedFilter (false), 48000.0, none },
        { "minimum-phase correction", designedFilter (true), 48000.0, none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto latency = filterLatency (c.h, c.fs);
        EXPECT_NEAR (latency.groupDelayMs1k, numericGroupDelayMs (c.h, 1000.0, c.fs), 0.01);
        if (! std::isnan (c.exactMs))
            EXPECT_NEAR (latency.groupDelayMs1k, c.exactMs, 1e-9);
        EXPECT_DOUBLE_EQ (summariseFilter (c.h, c.fs, false).groupDelayMs1k, latency.groupDelayMs1k);
    }
}

TEST (FilterLatency, LatencyIsTheMainPeakExactly)
{
    Matrix h (1, 64, 0.01);
    h[20] = 0.8;
    h[41] = -0.9;   // the largest magnitude, negative
    h[50] = 0.9;    // as large, later: the first counts
    const auto latency = filterLatency (h, 48000.0);
    EXPECT_EQ (latency.latencySamples, 41u);
    EXPECT_DOUBLE_EQ (latency.latencyMs, 41.0 / 48.0);
    EXPECT_EQ (summariseFilter (h, 48000.0, false).peakSample, latency.latencySamples);
}

TEST (FilterLatency, AMinimumPhaseFiltersLatencyIsNearZeroALinearPhaseFiltersNearItsMiddle)
{
    const auto minimum = filterLatency (designedFilter (true), 48000.0);
    EXPECT_LT (minimum.latencySamples, 8u);
    EXPECT_LT (std::abs (minimum.groupDelayMs1k), 0.2);

    const auto linear = filterLatency (designedFilter (false), 48000.0);
    EXPECT_GT (linear.latencyMs, 10.0);
    EXPECT_NEAR (linear.groupDelayMs1k, linear.latencyMs, 1.0);
}

TEST (FilterLatency, GroupDelayIsNotANumberWhereItIsNotDefined)
{
    EXPECT_TRUE (std::isnan (filterLatency (Matrix { 1.0, 0.5 }, 2000.0 - 1.0).groupDelayMs1k));   // 1 kHz above fs/2
    EXPECT_TRUE (std::isnan (filterLatency (Matrix (1, 16, 0.0), 48000.0).groupDelayMs1k));        // no response
    EXPECT_TRUE (std::isnan (groupDelaySamples (Matrix { 1.0, 1.0 }, 24000.0, 48000.0)));          // a zero at fs/2
}

} // namespace
} // namespace kelvo
