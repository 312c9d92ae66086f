/*
 * Checks how resampleMeasurement turns measurement points (fi, mag_i, phi_i) into
 * resampledResponse on the design's bin grid and into impulseResponse. The cases are no
 * measurement, a pure delay with ordinary and minimum phase, a level against the reference level,
 * a known filter chain, and a single point. Two cases also run prepareMeasurement afterwards, to
 * show that the spectrum it builds goes back to the measured level.
 */
#include "io/ResampleMeasurement.h"

#include "design/MeasurementPreparation.h"
#include "numeric/Operations.h"
#include "support/DesignFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvo
{
namespace
{

using test::designAt;

// Asserts that ir is zero everywhere except at position, where it holds height, all within
// tolerance. ASSERT stops at the first wrong sample and names its index.
void expectImpulse (const Matrix& ir, std::size_t position, double height, double tolerance)
{
    for (std::size_t i = 0; i < ir.size(); ++i)
        ASSERT_NEAR (ir[i], i == position ? height : 0.0, tolerance) << "sample " << i;
}

// Points every 100 Hz from 0 Hz to beyond fs/2 with a flat magnitude and the
// phase of a pure delay, wrapped as a measurement file holds it.
void storeDelay (DesignDocument& design, double magnitude, double delaySeconds, bool minimumPhase)
{
    std::vector<double> fi, mag, phi;
    // The last point is at least fs/2 + 100 Hz, so every bin up to fs/2 lies inside the measured
    // range. At 48 kHz the points run from 0 to 24200 Hz.
    for (double f = 0.0; f <= design.fs / 2.0 + 200.0; f += 100.0)
    {
        fi.push_back (f);
        mag.push_back (magnitude);
        // std::remainder wraps the delay's phase into [-pi, pi], as a measurement file stores it.
        // For 1 ms at 1000 Hz, -2pi wraps to 0.
        phi.push_back (std::remainder (-2.0 * std::numbers::pi * f * delaySeconds, 2.0 * std::numbers::pi));
    }
    auto& in = design.inputData;
    in.fi = Matrix::row (fi);
    in.mag_i = Matrix::row (mag);
    in.phi_i = Matrix::row (phi);
    in.fileName = "delay.frd";
    in.minimumPhase = minimumPhase;
    resampleMeasurement (design);
}

TEST (ResampleMeasurement, WithoutAMeasurementTheResponseIsFlat)
{
    auto design = designAt (1024);
    // The ones are preset so the test shows that resampling overwrites impulseResponse rather than
    // leaving it as it was.
    design.inputData.impulseResponse = ones (1, 1024);
    resampleMeasurement (design);

    // 1024 samples give 1024/2 + 1 = 513 bins, all exactly unity.
    EXPECT_EQ (design.inputData.resampledResponse, ComplexMatrix (1, 513, Complex (1.0, 0.0)));
    // The tolerance of 0 requires an exact unit impulse at sample 0.
    expectImpulse (design.inputData.impulseResponse, 0, 1.0, 0.0);
}

struct DelayCase
{
    bool minimumPhase;
    double delaySeconds;
    std::size_t impulseAt;
};

TEST (ResampleMeasurement, TimeZeroSitsAtTheCentreOrAtTheStart)
{
    // 1 ms is 48 samples at 48 kHz. The minimum-phase version of a delay is
    // no delay at all.
    for (const auto c : { DelayCase { false, 0.0, 2048 }, DelayCase { false, 0.001, 2048 + 48 },
                          DelayCase { true, 0.0, 0 }, DelayCase { true, 0.001, 0 } })
    {
        SCOPED_TRACE (::testing::Message() << (c.minimumPhase ? "minimum phase" : "ordinary") << ", delay " << c.delaySeconds);
        auto design = designAt (4096);
        storeDelay (design, 10000.0, c.delaySeconds, c.minimumPhase);

        const auto& in = design.inputData;
        // 4096 samples give 4096/2 + 1 = 2049 bins.
        ASSERT_EQ (in.resampledResponse.size(), 2049u);
        for (std::size_t k = 0; k < 2049; ++k)
            ASSERT_NEAR (std::abs (in.resampledResponse[k]), 10000.0, 1e-6) << k;
        // The magnitude 10000 is 80 dB, and it yields a unit impulse, so the impulse is scaled to
        // the reference level. An ordinary-phase impulse sits at 4096/2 = 2048, plus 48 samples of
        // delay, which gives 2096. A minimum-phase impulse sits at 0.
        expectImpulse (in.impulseResponse, c.impulseAt, 1.0, 1e-9);
    }
}

TEST (ResampleMeasurement, ImpulseResponseIsRelativeToTheReferenceLevel)
{
    auto design = designAt (512);
    design.inputData.refLevel = 70.0;
    // A 76 dB measurement against a 70 dB reference leaves 6 dB, so the impulse at 512/2 = 256 has
    // a height of 10^(6/20), about 1.995.
    storeDelay (design, std::pow (10.0, 76.0 / 20.0), 0.0, false);
    expectImpulse (design.inputData.impulseResponse, 256, std::pow (10.0, 6.0 / 20.0), 1e-9);

    // Preparation restores the measured level.
    prepareMeasurement (design);
    // Every bin of the prepared spectrum is back at 76 dB.
    for (const auto& z : design.inputData.spectrum.values())
        ASSERT_NEAR (std::abs (z), std::pow (10.0, 76.0 / 20.0), 1e-6);
}

TEST (ResampleMeasurement, FollowsAKnownSystemBetweenItsPoints)
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 60.0, 0.707, 0.0 },
                        { IirType::peakingEq, 2500.0, 2.0, 6.0 },
                        { IirType::lowPass1, 15000.0, 0.707, 0.0 } };
    system.delaySeconds = 0.0031;
    system.levelDb = 85.0;

    auto design = designAt (16384);
    test::storeMeasurement (design, system, false);

    const auto& H = design.inputData.resampledResponse;
    // Only bins from 30 Hz to 20 kHz are compared. Magnitude must agree within 0.01 dB and phase
    // within 0.01 rad. The phase difference is wrapped first, so a 2pi jump between the two
    // arguments does not count as an error.
    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        const double f = design.frequencyGrid[k];
        if (f < 30.0 || f > 20000.0)
            continue;
        const Complex expected = system.at (f);
        ASSERT_NEAR (test::toDb (std::abs (H[k])), test::toDb (std::abs (expected)), 0.01) << f << " Hz";
        ASSERT_NEAR (std::remainder (std::arg (H[k]) - std::arg (expected), 2.0 * std::numbers::pi), 0.0, 0.01) << f << " Hz";
    }
}

TEST (ResampleMeasurement, AMeasurementOfFewerThanTwoPointsIsTakenAsFlat)
{
    for (const bool minimumPhase : { false, true })
    {
        auto design = designAt (1024);
        auto& in = design.inputData;
        in.fileName = "one-point.frd";
        in.minimumPhase = minimumPhase;
        // A single point at 0 Hz cannot be interpolated, so the response falls back to flat. The
        // impulse then sits at 0 for minimum phase and at 1024/2 = 512 otherwise.
        in.fi = { 0.0 };
        in.mag_i = { 0.0 };
        in.phi_i = { 0.0 };
        resampleMeasurement (design);

        EXPECT_EQ (in.resampledResponse, ComplexMatrix (1, 513, Complex (1.0, 0.0)));
        expectImpulse (in.impulseResponse, minimumPhase ? 0 : 512, 1.0, 0.0);

        // It prepares into a flat spectrum at the reference level.
        prepareMeasurement (design);
        for (const auto& z : in.spectrum.values())
            ASSERT_NEAR (std::abs (z - Complex (10000.0, 0.0)), 0.0, 1e-9);
    }
}

} // namespace
} // namespace kelvo
