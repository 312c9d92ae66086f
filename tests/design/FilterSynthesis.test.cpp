#include "design/FilterSynthesis.h"

#include "design/Recalculate.h"
#include "numeric/Spectral.h"
#include "support/DesignFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvo
{
namespace
{

using test::designAt;

struct NeutralCase
{
    std::uint64_t nfft;
    bool minimumPhase;
    std::size_t impulseAt;
};

// No measurement, targets None, no user filter, window None: the filter does
// nothing, so it is a unit impulse at its time origin.
TEST (Recalculate, NeutralDesignGivesAUnitImpulseAtTheTimeOrigin)
{
    for (const auto c : { NeutralCase { 4096, false, 2048 }, NeutralCase { 4096, true, 0 },
                          NeutralCase { 32, false, 16 }, NeutralCase { 65536, true, 0 } })
    {
        SCOPED_TRACE (::testing::Message() << "nfft " << c.nfft << (c.minimumPhase ? " minimum phase" : ""));
        auto design = designAt (c.nfft);
        design.filterResponse.minimumPhase = c.minimumPhase;
        recalculate (design);

        const auto& f = design.filterResponse;
        ASSERT_EQ (f.coefficients.size(), c.nfft);
        for (std::size_t i = 0; i < c.nfft; ++i)
        {
            const double expected = i == c.impulseAt ? 1.0 : 0.0;
            ASSERT_NEAR (f.impulseResponse[i], expected, 1e-12) << i;
            ASSERT_NEAR (f.coefficients[i], expected, 1e-12) << i;
        }
        ASSERT_EQ (f.windowedResponse.size(), c.nfft / 2 + 1);
        for (const auto& z : f.windowedResponse.values())
            ASSERT_NEAR (std::abs (z - Complex (1.0, 0.0)), 0.0, 1e-12);
    }
}

struct WindowCase
{
    const char* name;
    int windowType;
    std::uint64_t length;
    std::int32_t shift;
    std::size_t onesEnd;
    std::size_t valuesStart;
    std::vector<double> values;
};

std::vector<double> hannValues (std::size_t length, std::size_t from, std::size_t to)
{
    const Matrix w = hann (length);
    return { w.begin() + from, w.begin() + to + 1 };
}

class FilterWindow : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P (FilterWindow, ShapesTheCoefficients)
{
    const auto& c = GetParam();
    auto design = designAt (4096);
    auto& f = design.filterResponse;
    f.windowType = c.windowType;
    f.windowLength = c.length;
    f.windowShift = c.shift;
    // A desired response that is not flat, so that every coefficient counts.
    design.filterResponse.response = ComplexMatrix (1, design.numBins());
    for (std::size_t k = 0; k < design.numBins(); ++k)
        f.response[k] = std::polar (1.0 + 0.5 * std::cos (0.01 * static_cast<double> (k)), 0.002 * static_cast<double> (k));
    f.correction = ComplexMatrix (1, design.numBins(), Complex (1.0, 0.0));

    synthesizeFilter (design);

    for (std::size_t i = 0; i < 4096; ++i)
    {
        double expected = i < c.onesEnd ? 1.0 : 0.0;
        if (i >= c.valuesStart && i - c.valuesStart < c.values.size())
            expected = c.values[i - c.valuesStart];
        ASSERT_NEAR (f.window[i], expected, 1e-15) << "sample " << i;
        ASSERT_EQ (f.coefficients[i], f.window[i] * f.impulseResponse[i]) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Windows, FilterWindow,
    ::testing::Values (
        WindowCase { "HannOfLength4", 2, 4, 2046, 0, 2046, { 0.0, 0.75, 0.75, 0.0 } },
        WindowCase { "HannCutAtTheStart", 2, 6, -2, 0, 0, hannValues (6, 2, 5) },
        WindowCase { "HannCutAtTheEnd", 2, 6, 4093, 0, 4093, hannValues (6, 0, 2) },
        WindowCase { "HannHalfAtTheOrigin", 3, 10, 0, 2048, 2048, hannValues (20, 9, 19) },
        WindowCase { "HannHalfBeforeTheBuffer", 3, 10, -3000, 0, 0, hannValues (20, 9, 19) },
        WindowCase { "HannHalfOfLength0", 3, 0, 0, 2048, 2048, { 0.0 } },
        WindowCase { "HannHalfBeyondTheBuffer", 3, 10, 4096, 4096, 0, {} },
        WindowCase { "None", 1, 10, 100, 4096, 0, {} }),
    [] (const auto& tested) { return std::string (tested.param.name); });

TEST (SynthesizeFilter, WindowedResponseIsTheSpectrumOfTheCoefficients)
{
    for (const bool minimumPhase : { false, true })
    {
        auto design = designAt (256);
        auto& f = design.filterResponse;
        f.minimumPhase = minimumPhase;
        f.windowType = 3;
        f.windowLength = 40;
        f.windowShift = minimumPhase ? -100 : 0;
        f.response = ComplexMatrix (1, design.numBins());
        for (std::size_t k = 0; k < design.numBins(); ++k)
            f.response[k] = Complex (1.0 / (1.0 + 0.1 * static_cast<double> (k)), 0.0);
        f.correction = ComplexMatrix (1, design.numBins(), Complex (2.0, 0.0));

        synthesizeFilter (design);

        // Direct transform, time zero at sample n/2 for the ordinary design.
        const double origin = minimumPhase ? 0.0 : 128.0;
        for (std::size_t k = 0; k < design.numBins(); ++k)
        {
            Complex expected;
            for (std::size_t i = 0; i < 256; ++i)
                expected += f.coefficients[i] * std::polar (1.0, -2.0 * std::numbers::pi * static_cast<double> (k) * (static_cast<double> (i) - origin) / 256.0);
            ASSERT_NEAR (std::abs (f.windowedResponse[k] - expected), 0.0, 1e-9) << k;
        }

        // The stored response carries the correction.
        EXPECT_NEAR (f.response[3].real(), 2.0 / 1.3, 1e-15);
    }
}

TEST (SynthesizeFilter, MinimumPhaseDesignStartsAtSampleZero)
{
    auto design = designAt (1024);
    auto& f = design.filterResponse;
    f.minimumPhase = true;
    // A low-pass of some sort: its minimum-phase response puts its energy first.
    f.response = ComplexMatrix (1, design.numBins());
    for (std::size_t k = 0; k < design.numBins(); ++k)
        f.response[k] = Complex (1.0 / (1.0 + static_cast<double> (k) / 20.0), 0.0);
    f.correction = ComplexMatrix (1, design.numBins(), Complex (1.0, 0.0));
    synthesizeFilter (design);

    double early = 0.0, total = 0.0;
    for (std::size_t i = 0; i < 1024; ++i)
    {
        const double e = f.impulseResponse[i] * f.impulseResponse[i];
        total += e;
        early += i < 64 ? e : 0.0;
    }
    EXPECT_GT (early / total, 0.95);
    // The magnitude is that of the desired response.
    for (std::size_t k = 0; k < design.numBins(); k += 51)
        EXPECT_NEAR (std::abs (f.windowedResponse[k]), f.response[k].real(), 1e-9) << k;
}

} // namespace
} // namespace kelvo
