#include "design/MeasurementPreparation.h"

#include "numeric/Operations.h"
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

Matrix impulseAt (std::size_t n, std::size_t position, double value = 1.0)
{
    Matrix m (1, n, 0.0);
    m[position] = value;
    return m;
}

// The window expected from its pieces: ones before `fallStart`, then the
// given values, zeros elsewhere.
void expectWindow (const Matrix& window, std::size_t onesEnd, std::size_t valuesStart, const std::vector<double>& values)
{
    for (std::size_t i = 0; i < window.size(); ++i)
    {
        double expected = i < onesEnd ? 1.0 : 0.0;
        if (i >= valuesStart && i - valuesStart < values.size())
            expected = values[i - valuesStart];
        ASSERT_NEAR (window[i], expected, 1e-15) << "sample " << i;
    }
}

std::vector<double> hannValues (std::size_t length, std::size_t from, std::size_t to)
{
    const Matrix w = hann (length);
    return { w.begin() + from, w.begin() + to + 1 };
}

TEST (PrepareMeasurement, WithoutAMeasurementTheSpectrumIsTheReferenceLevel)
{
    auto design = designAt (4096);
    prepareMeasurement (design);

    const auto& in = design.inputData;
    ASSERT_EQ (in.spectrum.size(), 2049u);
    for (const auto& z : in.spectrum.values())
    {
        ASSERT_NEAR (z.real(), 10000.0, 1e-9);
        ASSERT_NEAR (z.imag(), 0.0, 1e-9);
    }
    EXPECT_EQ (in.window, ones (1, 4096));
    EXPECT_EQ (in.shiftedImpulseResponse, impulseAt (4096, 0));
}

TEST (PrepareMeasurement, ShiftIsCircular)
{
    struct Case { std::int32_t shift; std::size_t peak; };
    for (const auto c : { Case { 10, 10 }, Case { -1, 4095 }, Case { 4096, 0 }, Case { -4097, 4095 } })
    {
        auto design = designAt (4096);
        design.inputData.shift = c.shift;
        prepareMeasurement (design);
        EXPECT_EQ (design.inputData.shiftedImpulseResponse, impulseAt (4096, c.peak)) << "shift " << c.shift;
    }
}

struct GateCase
{
    const char* name;
    int windowType;
    std::uint64_t length;
    std::size_t peak;
    std::size_t onesEnd;
    std::size_t valuesStart;
    std::vector<double> values;
};

class Gating : public ::testing::TestWithParam<GateCase>
{
};

TEST_P (Gating, PlacesTheWindowAroundThePeak)
{
    const auto& c = GetParam();
    auto design = designAt (4096);
    design.inputData.impulseResponse = impulseAt (4096, c.peak, -0.5);
    design.inputData.windowType = c.windowType;
    design.inputData.windowLength = c.length;
    prepareMeasurement (design);
    expectWindow (design.inputData.window, c.onesEnd, c.valuesStart, c.values);
}

INSTANTIATE_TEST_SUITE_P (
    Windows, Gating,
    ::testing::Values (
        GateCase { "HannAroundSample100", 2, 4, 100, 0, 99, { 0.0, 0.75, 0.75, 0.0 } },
        GateCase { "HannOfOddLength", 2, 5, 100, 0, 99, { 0.0, 0.5, 1.0, 0.5, 0.0 } },
        GateCase { "HannAtSample0KeepsTheSecondHalf", 2, 8, 0, 0, 0, hannValues (8, 3, 7) },
        GateCase { "HannOfLength0IsSilent", 2, 0, 100, 0, 0, {} },
        GateCase { "HannHalfKeepsEverythingBeforeThePeak", 3, 10, 100, 100, 100, hannValues (20, 9, 19) },
        GateCase { "HannHalfAtSample0HasNoOnes", 3, 10, 0, 0, 0, hannValues (20, 9, 19) },
        GateCase { "HannHalfOfLength0EndsAtThePeak", 3, 0, 100, 100, 100, { 0.0 } },
        GateCase { "HannHalfOfLength1", 3, 1, 100, 100, 100, { 0.0, 0.0 } },
        GateCase { "NoneStaysOnes", 1, 10, 100, 4096, 0, {} },
        GateCase { "UnknownTypeStaysOnes", 7, 10, 100, 4096, 0, {} }),
    [] (const auto& tested) { return std::string (tested.param.name); });

TEST (PrepareMeasurement, TheEarliestOfEqualPeaksWins)
{
    auto design = designAt (4096);
    Matrix ir (1, 4096, 0.0);
    ir[300] = -1.0;
    ir[50] = 1.0;
    ir[80] = -1.0;
    design.inputData.impulseResponse = ir;
    design.inputData.windowType = 2;
    design.inputData.windowLength = 4;
    prepareMeasurement (design);
    expectWindow (design.inputData.window, 0, 49, { 0.0, 0.75, 0.75, 0.0 });
}

TEST (PrepareMeasurement, SpectrumIsTheGatedResponseAtTheReferenceLevel)
{
    auto design = designAt (64);
    Matrix ir (1, 64, 0.0);
    ir[1] = 1.0;
    ir[2] = 0.5;
    design.inputData.impulseResponse = ir;
    design.inputData.refLevel = 20.0;
    design.inputData.windowType = 3;
    design.inputData.windowLength = 1; // hann (2): the peak sample and the next become 0
    prepareMeasurement (design);

    // Only the gated-out samples are gone: nothing is left but zeros.
    for (const auto& z : design.inputData.spectrum.values())
        ASSERT_EQ (std::abs (z), 0.0);

    design.inputData.windowType = 1;
    prepareMeasurement (design);
    // 10 (1 e^{-i w} + 0.5 e^{-2 i w}) at w = 2 pi k / 64.
    for (std::size_t k = 0; k <= 32; ++k)
    {
        const double w = 2.0 * std::numbers::pi * static_cast<double> (k) / 64.0;
        const Complex expected = 10.0 * (std::polar (1.0, -w) + std::polar (0.5, -2.0 * w));
        ASSERT_NEAR (std::abs (design.inputData.spectrum[k] - expected), 0.0, 1e-12) << k;
    }
}

TEST (PrepareMeasurement, OrdinaryAndMinimumPhaseMeasurementsKeepTheirMagnitude)
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 50.0, 0.707, 0.0 }, { IirType::peakingEq, 1500.0, 2.0, 5.0 } };
    system.delaySeconds = 0.002;
    system.levelDb = 90.0;

    for (const bool minimumPhase : { false, true })
    {
        auto design = designAt (8192);
        test::storeMeasurement (design, system, minimumPhase);
        prepareMeasurement (design);

        const auto& in = design.inputData;
        for (std::size_t k = 1; k < design.numBins(); ++k)
        {
            const double measured = std::abs (in.resampledResponse[k]);
            ASSERT_NEAR (std::abs (in.spectrum[k]) / measured, 1.0, 1e-9) << k << (minimumPhase ? " minimum phase" : " ordinary");
        }

        if (! minimumPhase) // the measured delay and phase survive as well
        {
            for (std::size_t k = 100; k < design.numBins(); k += 97)
                ASSERT_NEAR (std::abs (in.spectrum[k] / in.resampledResponse[k] - 1.0), 0.0, 1e-9) << k;
        }
    }
}

} // namespace
} // namespace kelvo
