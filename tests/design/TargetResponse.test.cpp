/*
 * Checks computeTarget and the two user-curve helpers. Each fixture test sets options on
 * design.targetResponse, runs computeTarget, and reads back three results: the target T, the
 * correction C in filterResponse, and the imposed range in rangeFrequencies and rangeValues. The
 * option numbers used are 1 none, 2 flat and 3 user for the magnitude, and 1 none, 2 zero, 3
 * minimum and 4 user for the phase. Several tests call computeTarget repeatedly on one design,
 * changing a single bin or option each time, so every call must rebuild its outputs from the
 * current inputs.
 */
#include "design/TargetResponse.h"

#include "numeric/Operations.h"
#include "support/DesignFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvo
{
namespace
{

using test::toDb;

// 20·log10(10000) = 80, so any target stated relative to the reference level is scaled by this
// value.
constexpr double a = 10000.0; // the flat target at the default reference level of 80 dB

// A design at nfft 4096 (grid step 11.71875 Hz) whose measured spectrum varies
// in magnitude and phase from bin to bin.
class ComputeTarget : public ::testing::Test
{
protected:
    // Fills every bin with a magnitude between 0.6 a and 1.4 a, from the sine, and a phase that
    // falls by 0.01 rad per bin, so each bin's correction differs from its neighbours'.
    ComputeTarget()
    {
        auto& S = design.inputData.spectrum;
        S = ComplexMatrix (1, design.numBins());
        for (std::size_t k = 0; k < S.size(); ++k)
            S[k] = std::polar (a * (1.0 + 0.4 * std::sin (0.003 * static_cast<double> (k))), phaseAt (k));
    }

    // std::remainder wraps into [-π, π], the same range std::arg returns, so the stored phase can
    // be compared directly; e.g. k = 500 gives -4.7 + 2π ≈ 1.583.
    static double phaseAt (std::size_t k) { return std::remainder (-0.01 * static_cast<double> (k) + 0.3, 2.0 * std::numbers::pi); }

    double gridAt (std::size_t k) const { return design.frequencyGrid[k]; }

    // S is the measurement, T the computed target and C the correction, named to match the checks.
    const ComplexMatrix& S() const { return design.inputData.spectrum; }
    const ComplexMatrix& T() const { return design.targetResponse.target; }
    const ComplexMatrix& C() const { return design.filterResponse.correction; }

    DesignDocument design;
};

// With both options at their defaults, the target and the range values are the whole measurement,
// the stored range frequencies are left as they were, and every correction is 1.
TEST_F (ComputeTarget, NoneAndNoneKeepTheMeasurementAndTheOldRange)
{
    design.targetResponse.rangeFrequencies = { 1.0, 2.0, 3.0 };
    // A zeroed bin must still give a correction of 1, not 0 / 0.
    design.inputData.spectrum[7] = Complex (0.0, 0.0);
    computeTarget (design);

    EXPECT_EQ (T(), S());
    EXPECT_EQ (design.targetResponse.rangeValues, S());
    EXPECT_EQ (design.targetResponse.rangeFrequencies, (Matrix { 1.0, 2.0, 3.0 }));
    for (const auto& c : C().values())
        ASSERT_NEAR (std::abs (c - Complex (1.0, 0.0)), 0.0, 1e-15);
}

TEST_F (ComputeTarget, FlatTakesTheReferenceLevelAndKeepsTheMeasuredPhase)
{
    // 93.75 Hz is bin 8 on the 11.71875 Hz grid, so bins 0 to 7 fall below the default magnitude
    // range and keep the measurement.
    design.targetResponse.targetMagnitude = 2; // [93.75, 24000]
    // The fixture's corrections lie between -2.9 dB (1 / 1.4) and +4.4 dB (1 / 0.6), so 100 dB
    // limits never clamp them.
    design.targetResponse.limitBoost = design.targetResponse.limitCut = 100.0;
    computeTarget (design);

    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        if (gridAt (k) < 93.75)
        {
            ASSERT_EQ (T()[k], S()[k]) << gridAt (k) << " Hz";
            ASSERT_NEAR (std::abs (C()[k] - Complex (1.0, 0.0)), 0.0, 1e-15);
            continue;
        }
        ASSERT_NEAR (std::abs (T()[k]), a, 1e-9) << gridAt (k) << " Hz"; // 93.75 Hz itself included
        ASSERT_NEAR (std::arg (T()[k]), phaseAt (k), 1e-12) << gridAt (k) << " Hz";
        // The flat target keeps the measured phase, so T / S is real and positive and equals a /
        // |S|.
        ASSERT_NEAR (std::abs (C()[k] - a / std::abs (S()[k])), 0.0, 1e-12) << gridAt (k) << " Hz";
    }
}

// One row of the single-limit table, with the correction given in dB before and after the limit is
// applied.
struct LimitCase
{
    double limit;    // dB
    double rawDb;    // the correction before the limit
    double resultDb; // after it
};

// Trace of the first row: the spectrum is a / 100, the target a, the raw correction 100 = 40 dB,
// and the 12 dB limit brings it to 12 dB with the phase unchanged.
TEST_F (ComputeTarget, BoostCutLimitClampsTheMagnitudeAndKeepsThePhase)
{
    const LimitCase cases[] = {
        { 12.0, 40.0, 12.0 }, { 12.0, -30.0, -12.0 }, { 12.0, 5.0, 5.0 }, { 12.0, -11.9, -11.9 }, { 12.0, 0.0, 0.0 },
        // A negative limit L sends everything to L or -L dB: the first test
        // catches g > L, the second g < -L, both with the unclamped g.
        { -5.0, 0.0, 5.0 }, { -5.0, -10.0, 5.0 }, { -5.0, 10.0, -5.0 }, { -5.0, 4.9, 5.0 }, { -5.0, 5.1, -5.0 },
        { -5.0, -4.9, 5.0 },
    };

    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.targetPhase = 2; // real target: the correction's phase is minus the measured one
    // With singleLimit set, limitBoostCut is used and limitBoost and limitCut are not read.
    design.targetResponse.singleLimit = true; // the one limit of an older project

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "limit " << c.limit << " dB, raw " << c.rawDb << " dB");
        // Bin 500 is 5859.375 Hz, inside the default magnitude range; only this bin is rewritten
        // on each pass.
        const std::size_t k = 500;
        design.targetResponse.limitBoostCut = c.limit;
        // Dividing by 10^(rawDb/20) puts the measurement rawDb below the target, so |T / S| is
        // exactly rawDb before limiting.
        design.inputData.spectrum[k] = std::polar (a / std::pow (10.0, c.rawDb / 20.0), phaseAt (k));
        computeTarget (design);

        EXPECT_NEAR (toDb (std::abs (C()[k])), c.resultDb, 1e-9);
        EXPECT_NEAR (std::arg (C()[k]), -phaseAt (k), 1e-9);
        EXPECT_NEAR (std::abs (T()[k]), a, 1e-9); // the target itself is not limited
    }
}

// Here the 12 dB expected inside the range is the default boost limit, since no limit is set.
// Outside 1 to 2 kHz the phase curve alone turns the target, so the correction has magnitude 1,
// i.e. 0 dB.
TEST_F (ComputeTarget, LimitActsOnlyInsideTheMagnitudeRange)
{
    auto& t = design.targetResponse;
    t.targetMagnitude = 2;
    t.fminMagnitude = 1000.0;
    t.fmaxMagnitude = 2000.0;
    t.targetPhase = 4; // a phase curve over a wider range turns the correction there
    t.userDefinedPhiFreq = { 100.0, 20000.0 };
    t.userDefinedPhi = { 0.0, 0.0 };
    // 20 dB below the target: every correction inside the range needs the limit.
    for (auto& z : design.inputData.spectrum)
        z *= 0.1;
    computeTarget (design);

    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        const double g = toDb (std::abs (C()[k]));
        const double f = gridAt (k);
        if (f >= 1000.0 && f <= 2000.0)
            ASSERT_NEAR (g, 12.0, 1e-9) << f;
        else
            ASSERT_NEAR (g, 0.0, 1e-9) << f;
    }
}

// Inside 1 to 5 kHz the target is exactly real and equal to a; from 20 Hz up elsewhere it is the
// flat level with the measured phase; below 20 Hz nothing is checked.
TEST_F (ComputeTarget, PhaseZeroMakesTheTargetRealOnlyInItsRange)
{
    auto& t = design.targetResponse;
    t.targetMagnitude = 2;
    t.fminMagnitude = 20.0;
    t.targetPhase = 2;
    t.fminPhase = 1000.0;
    t.fmaxPhase = 5000.0;
    computeTarget (design);

    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        const double f = gridAt (k);
        if (f >= 1000.0 && f <= 5000.0)
        {
            ASSERT_EQ (T()[k].imag(), 0.0) << f;
            ASSERT_NEAR (T()[k].real(), a, 1e-9) << f;
        }
        else if (f >= 20.0)
        {
            ASSERT_NEAR (std::abs (T()[k] - std::polar (a, phaseAt (k))), 0.0, 1e-9) << f;
        }
    }
}

// When the measurement is flagged as minimum phase, its own phase is taken as the minimum phase,
// so with no magnitude option the target reproduces S to a relative 1e-9.
TEST_F (ComputeTarget, PhaseMinOfAMinimumPhaseMeasurementIsTheMeasuredPhase)
{
    design.inputData.minimumPhase = true;
    design.targetResponse.targetPhase = 3;
    computeTarget (design);

    for (std::size_t k = 0; k < design.numBins(); ++k)
        ASSERT_NEAR (std::abs (T()[k] - S()[k]), 0.0, 1e-9 * std::abs (S()[k])) << gridAt (k);
}

// A 90° user phase over 100 Hz to 1 kHz sets arg T to π/2 there and keeps |S|; bins outside the
// curve's span keep S exactly.
TEST_F (ComputeTarget, UserDefinedPhaseTurnsTheTarget)
{
    auto& t = design.targetResponse;
    t.targetPhase = 4;
    t.userDefinedPhiFreq = { 100.0, 1000.0 };
    t.userDefinedPhi = { 90.0, 90.0 };
    computeTarget (design);

    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        const double f = gridAt (k);
        if (f >= 100.0 && f <= 1000.0)
        {
            ASSERT_NEAR (std::arg (T()[k]), std::numbers::pi / 2.0, 1e-12) << f;
            ASSERT_NEAR (std::abs (T()[k]), std::abs (S()[k]), 1e-9) << f;
        }
        else
            ASSERT_EQ (T()[k], S()[k]) << f;
    }
}

// Curves of a single point give no interpolation span, so neither is applied.
TEST_F (ComputeTarget, AUserCurveOfOneValueIsIgnored)
{
    auto& t = design.targetResponse;
    t.targetMagnitude = 3;
    t.userDefinedMagFreq = { 1000.0 };
    t.userDefinedMag = { 6.0 };
    t.targetPhase = 4;
    t.userDefinedPhiFreq = { 1000.0 };
    t.userDefinedPhi = { 45.0 };
    computeTarget (design);

    EXPECT_EQ (T(), S());
    // No option imposes a range: a single zero.
    EXPECT_EQ (t.rangeFrequencies, Matrix (1, 1, 0.0));
    EXPECT_EQ (t.rangeValues, ComplexMatrix (1, 1));
}

// A six-bin grid checks the user magnitude by hand. The curve's 0 dB maps to a, and the
// interpolation is in log10 f, so √(100·1000) ≈ 316 Hz lies halfway between the points and gets -3
// dB.
TEST (UserDefinedMagnitudeTarget, FollowsTheCurveOverLogFrequencyRelativeToTheReferenceLevel)
{
    DesignDocument design;
    design.frequencyGrid = { 0.0, 50.0, 100.0, std::sqrt (100.0 * 1000.0), 1000.0, 5000.0 };
    const ComplexMatrix S { std::polar (3.0, 0.1), std::polar (2.0, 0.2), std::polar (5.0, -0.3),
                            std::polar (7.0, 1.0), std::polar (1.0, 3.0), std::polar (4.0, -2.0) };
    design.inputData.spectrum = S;
    auto& t = design.targetResponse;
    t.targetMagnitude = 3;
    t.userDefinedMagFreq = { 100.0, 1000.0 };
    t.userDefinedMag = { 0.0, -6.0 };
    t.singleLimit = true; // a project with one limit, which left user targets alone
    computeTarget (design);

    // Bins at 0, 50 and 5000 Hz lie outside the curve's span and keep the measurement exactly.
    EXPECT_EQ (t.target[0], S[0]);
    EXPECT_EQ (t.target[1], S[1]);
    EXPECT_EQ (t.target[5], S[5]);
    // The first two entries are not read; the loop starts at bin 2.
    const double expected[] = { 0.0, 0.0, a, a * std::pow (10.0, -3.0 / 20.0), a * std::pow (10.0, -6.0 / 20.0) };
    for (std::size_t k = 2; k <= 4; ++k)
    {
        EXPECT_NEAR (std::abs (t.target[k]), expected[k], 1e-9) << k;
        EXPECT_NEAR (std::arg (t.target[k]), std::arg (S[k]), 1e-12) << k;
    }
    // The user magnitude is not limited.
    EXPECT_NEAR (std::abs (design.filterResponse.correction[2]), a / 5.0, 1e-9);
    // The range covers only the grid points inside the curve's span, 100 Hz to 1 kHz.
    EXPECT_EQ (t.rangeFrequencies, (Matrix { 100.0, std::sqrt (100.0 * 1000.0), 1000.0 }));
}

struct OnGridCase
{
    double f;
    double dB;
};

// userDefinedMagOnGrid returns linear gains and holds the end values beyond the curve. 0 Hz is
// read as 1e-4 Hz, so the curve runs from log10 = -4 to 2, six decades for 18 dB. At 1 Hz that is
// 4/6 of the way, -12 + 12 = 0 dB.
TEST (UserDefinedCurveOnGrid, HoldsTheEndsAndTreats0HzAsATenThousandthOfAHertz)
{
    DesignDocument design;
    design.frequencyGrid = { 0.0, 1.0, 50.0, 100.0, 200.0 };
    auto& t = design.targetResponse;
    t.userDefinedMagFreq = { 0.0, 100.0 };
    t.userDefinedMag = { -12.0, 6.0 };
    t.userDefinedPhiFreq = { 100.0, 1000.0 };
    t.userDefinedPhi = { 0.0, 90.0 };

    const OnGridCase magnitude[] = { { 0.0, -12.0 }, { 1.0, -12.0 + 18.0 * 4.0 / 6.0 },
                                     { 50.0, -12.0 + 18.0 * (std::log10 (50.0) + 4.0) / 6.0 },
                                     { 100.0, 6.0 }, { 200.0, 6.0 } };
    const Matrix mag = userDefinedMagOnGrid (design);
    ASSERT_EQ (mag.size(), 5u);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_NEAR (toDb (mag[k]), magnitude[k].dB, 1e-9) << magnitude[k].f << " Hz";

    // The phase helper reads design.frequencyGrid, so changing the grid alone re-samples the same
    // curve. Its output is in radians: 45° at the log midpoint, π/4; 0 below 100 Hz and 90° above
    // 1 kHz are the held end values.
    design.frequencyGrid = { 0.0, 50.0, std::sqrt (100.0 * 1000.0), 2000.0 };
    const Matrix phi = userDefinedPhiOnGrid (design);
    const double radians[] = { 0.0, 0.0, std::numbers::pi / 4.0, std::numbers::pi / 2.0 };
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_NEAR (phi[k], radians[k], 1e-12) << design.frequencyGrid[k] << " Hz";
}

struct RangeCase
{
    const char* name;
    int targetMagnitude;
    int targetPhase;
    double lo, hi; // expected span of rangeFrequencies; lo > hi: none
};

// Reuses the ComputeTarget fixture, so every parameter starts from the same varied spectrum.
class TargetRange : public ComputeTarget, public ::testing::WithParamInterface<RangeCase>
{
};

// Both user curves are set in every case, but only the chosen options may widen the range. The
// expected range is the grid points between lo and hi, gap included, together with the target
// values at those points.
TEST_P (TargetRange, CoversTheGridPointsWhereATargetIsImposed)
{
    const auto& c = GetParam();
    auto& t = design.targetResponse;
    t.targetMagnitude = c.targetMagnitude;
    t.fminMagnitude = 100.0;
    t.fmaxMagnitude = 1000.0;
    t.userDefinedMagFreq = { 200.0, 300.0 };
    t.userDefinedMag = { 1.0, 2.0 };
    t.targetPhase = c.targetPhase;
    t.fminPhase = 2000.0;
    t.fmaxPhase = 5000.0;
    t.userDefinedPhiFreq = { 150.0, 12000.0 };
    t.userDefinedPhi = { 10.0, 20.0 };
    computeTarget (design);

    std::vector<double> frequencies;
    std::vector<Complex> values;
    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        if (gridAt (k) >= c.lo && gridAt (k) <= c.hi)
        {
            frequencies.push_back (gridAt (k));
            values.push_back (T()[k]);
        }
    }
    // Mirrors the single-zero form that computeTarget stores when no option imposes a range.
    if (frequencies.empty())
    {
        frequencies.push_back (0.0);
        values.emplace_back();
    }
    EXPECT_EQ (t.rangeFrequencies, Matrix::row (frequencies));
    EXPECT_EQ (t.rangeValues, ComplexMatrix::row (values));
}

// The flat range is 100 Hz to 1 kHz, the phase zero and minimum range 2 to 5 kHz, the user
// magnitude 200 to 300 Hz and the user phase 150 Hz to 12 kHz. Combined options span from the
// lowest start to the highest end. Test names come from the name field.
INSTANTIATE_TEST_SUITE_P (
    Options, TargetRange,
    ::testing::Values (RangeCase { "FlatAndPhaseZeroSpanTheGap", 2, 2, 100.0, 5000.0 },
                       RangeCase { "FlatAndPhaseMin", 2, 3, 100.0, 5000.0 },
                       RangeCase { "FlatAlone", 2, 1, 100.0, 1000.0 },
                       RangeCase { "PhaseZeroAlone", 1, 2, 2000.0, 5000.0 },
                       RangeCase { "UserMagnitudeAlone", 3, 1, 200.0, 300.0 },
                       RangeCase { "UserMagnitudeAndUserPhase", 3, 4, 150.0, 12000.0 },
                       RangeCase { "FlatAndUserPhase", 2, 4, 100.0, 12000.0 }),
    [] (const auto& tested) { return std::string (tested.param.name); });

// A bin whose measured spectrum is exactly zero cannot be corrected: its
// correction is 1, not the NaN of 0 / 0, whatever the target.
TEST_F (ComputeTarget, AZeroInTheMeasuredSpectrumLeavesThatBinUncorrected)
{
    // Cases with no phase option keep fmin at 93.75 Hz, so bin 0 lies outside every range; the
    // others set fmin to 0 so that bin 0 is inside.
    struct Case { int magnitude, phase; double fmin; };
    for (const auto c : { Case { 1, 1, 93.75 }, Case { 2, 1, 93.75 }, Case { 2, 2, 0.0 }, Case { 2, 3, 0.0 }, Case { 1, 2, 0.0 } })
    {
        SCOPED_TRACE (::testing::Message() << "magnitude " << c.magnitude << ", phase " << c.phase);
        design.targetResponse.targetMagnitude = c.magnitude;
        design.targetResponse.targetPhase = c.phase;
        design.targetResponse.fminMagnitude = c.fmin;
        design.targetResponse.fminPhase = c.fmin;
        design.inputData.spectrum[0] = Complex (0.0, 0.0);
        // Bin 300 is 3515.625 Hz. The negative zero must be treated as zero too.
        design.inputData.spectrum[300] = Complex (-0.0, 0.0);
        computeTarget (design);

        EXPECT_EQ (C()[0], Complex (1.0, 0.0));
        EXPECT_EQ (C()[300], Complex (1.0, 0.0));
        for (const auto& z : C().values())
            ASSERT_TRUE (std::isfinite (z.real()) && std::isfinite (z.imag()));
    }
}

// Bins where the measured spectrum is rounding noise, far below its peak,
// are not corrected either, whatever the target; a bin well above that floor
// is corrected as usual.
TEST_F (ComputeTarget, BinsFarBelowTheSpectrumsPeakAreLeftUncorrected)
{
    // 1 + 0.4·sin reaches at most 1.4.
    const double peak = a * 1.4; // the fixture's spectrum peaks at 1.4 a
    const std::size_t noise0 = 0, noise1 = 300, weak = 500;
    design.inputData.spectrum[noise0] = Complex (-1.5e-12, 0.0);                   // about -320 dB
    design.inputData.spectrum[noise1] = std::polar (peak * 1e-6, 2.0);            // -120 dB
    design.inputData.spectrum[weak] = std::polar (peak * std::pow (10.0, -4.5), -1.0); // -90 dB

    auto& t = design.targetResponse;
    // Curves from 0 to 30 kHz, fmin at 0 and 200 dB limits leave the noise floor as the only
    // reason for a bin to stay at 1.
    t.userDefinedMagFreq = { 0.0, 30000.0 };
    t.userDefinedMag = { 0.0, -6.0 };
    t.userDefinedPhiFreq = { 0.0, 30000.0 };
    t.userDefinedPhi = { 45.0, 45.0 };
    t.fminMagnitude = t.fminPhase = 0.0;
    t.limitBoost = t.limitCut = 200.0;

    struct Case { int magnitude, phase; };
    for (const auto c : { Case { 1, 1 }, Case { 2, 1 }, Case { 3, 1 }, Case { 1, 2 }, Case { 2, 3 }, Case { 3, 4 }, Case { 1, 4 } })
    {
        SCOPED_TRACE (::testing::Message() << "magnitude " << c.magnitude << ", phase " << c.phase);
        t.targetMagnitude = c.magnitude;
        t.targetPhase = c.phase;
        computeTarget (design);

        EXPECT_EQ (C()[noise0], Complex (1.0, 0.0));
        EXPECT_EQ (C()[noise1], Complex (1.0, 0.0));
        // The weak bin, at -90 dB, is corrected exactly as rdivide(T, S), while the bins at -120
        // dB and below stay at 1; each case is checked in turn.
        EXPECT_EQ (C()[weak], rdivide (T()[weak], S()[weak]));
        // With none and none the target equals S, so C is 1 and the check below cannot apply.
        if (c.magnitude != 1 || c.phase != 1)
        {
            EXPECT_GT (std::abs (C()[weak] - Complex (1.0, 0.0)), 0.5);
        }
    }
}

} // namespace
} // namespace kelvo
