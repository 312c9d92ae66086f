// The target's shapes against the analogue formulas, the crossover as the
// design builds it, the separate boost and cut limits and the soft edges.
#include "design/CorrectionLimits.h"
#include "design/FilterSynthesis.h"
#include "design/UserFilterResponse.h"
#include "design/TargetResponse.h"
#include "design/TargetSettingsCheck.h"
#include "design/TargetShapes.h"
#include "numeric/Units.h"
#include "support/DesignFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace kelvo
{
namespace
{

using test::toDb;

// A frequency, its expected level in dB and the tolerance for it.
struct DbCase
{
    double f, dB, tolerance;
};

// Evaluates the response at each frequency of the table and compares the dB of its magnitude.
void expectTable (const char* name, const std::function<Complex (double)>& response, std::initializer_list<DbCase> table)
{
    for (const auto& c : table)
        EXPECT_NEAR (toDb (std::abs (response (c.f))), c.dB, c.tolerance) << name << " at " << c.f << " Hz";
}

// At -0.5 dB per octave, 125 Hz is three octaves below 1 kHz and gives +1.5 dB. At 0 Hz the value
// at 1 Hz is held: log2(1/1000) ≈ -9.97 octaves, i.e. 0.5·log2(1000) dB.
TEST (TargetShapes, TiltIsTheSlopeInDbPerOctaveAboutThePivot)
{
    expectTable ("-0.5 dB/octave about 1 kHz", [] (double f) { return tiltResponse (f, -0.5, 1000.0); },
                 { { 1000.0, 0.0, 1e-12 }, { 2000.0, -0.5, 1e-12 }, { 125.0, 1.5, 1e-12 }, { 31.25, 2.5, 1e-12 },
                   { 16000.0, -2.0, 1e-12 }, { 0.0, 0.5 * std::log2 (1000.0), 1e-12 } }); // below 1 Hz: held
    expectTable ("+1 dB/octave about 300 Hz", [] (double f) { return tiltResponse (f, 1.0, 300.0); },
                 { { 300.0, 0.0, 1e-12 }, { 75.0, -2.0, 1e-12 }, { 2400.0, 3.0, 1e-12 } });
}

// At the corner the shelf is at half its gain in dB: 3 of 6 dB, and -2 of -4 dB.
TEST (TargetShapes, LowShelfIsTheAnalogueSecondOrderShelf)
{
    // |H|^2 = A^2 ((A - w^2)^2 + 2 A w^2) / ((1 - A w^2)^2 + 2 A w^2), A = 10^(dB/40), w = f / corner.
    expectTable ("+6 dB at 100 Hz", [] (double f) { return lowShelfResponse (f, 6.0, 100.0); },
                 { { 0.0, 6.0, 1e-12 }, { 10.0, 5.999351, 1e-6 }, { 50.0, 5.62357, 1e-5 }, { 100.0, 3.0, 1e-12 },
                   { 200.0, 0.37643, 1e-5 }, { 400.0, 0.025224, 1e-6 }, { 10000.0, 0.0, 1e-6 } });
    expectTable ("-4 dB at 250 Hz", [] (double f) { return lowShelfResponse (f, -4.0, 250.0); },
                 { { 10.0, -3.999989, 1e-6 }, { 100.0, -3.896862, 1e-6 }, { 250.0, -2.0, 1e-12 },
                   { 400.0, -0.54144, 1e-5 }, { 1000.0, -0.016113, 1e-6 } });
}

// Worked values with ratio x = f / corner for the low pass and corner / f for the high pass: BW2
// at 2 kHz gives 1 + 2^4 = 17, i.e. -12.30 dB; BW3 at 500 Hz gives 1 + 2^6 = 65, i.e. -18.13 dB;
// BW8 at 100 Hz gives 1 + 10^16, i.e. -160 dB.
TEST (TargetShapes, ButterworthIsMinusTenLog10OfOnePlusTheRatioToTwiceTheOrder)
{
    constexpr int bw = CrossoverType::butterworth;
    expectTable ("BW2 low pass at 1 kHz", [] (double f) { return lowPassResponse (f, 1000.0, bw, 2); },
                 { { 1000.0, -3.0103, 1e-4 }, { 2000.0, -12.304489, 1e-6 }, { 500.0, -0.263289, 1e-6 }, { 0.0, 0.0, 1e-12 } });
    expectTable ("BW3 high pass at 1 kHz", [] (double f) { return highPassResponse (f, 1000.0, bw, 3); },
                 { { 500.0, -18.129134, 1e-6 }, { 1000.0, -3.0103, 1e-4 }, { 1e6, 0.0, 1e-6 } });
    expectTable ("BW1 high pass at 1 kHz", [] (double f) { return highPassResponse (f, 1000.0, bw, 1); },
                 { { 4000.0, -0.263289, 1e-6 }, { 1000.0, -3.0103, 1e-4 } });
    expectTable ("BW8 high pass at 1 kHz", [] (double f) { return highPassResponse (f, 1000.0, bw, 8); },
                 { { 100.0, -160.0, 1e-6 }, { 1000.0, -3.0103, 1e-4 } });
    expectTable ("BW5 low pass at 1 kHz", [] (double f) { return lowPassResponse (f, 1000.0, bw, 5); },
                 { { 1000.0, -3.0103, 1e-4 }, { 2000.0, -10.0 * std::log10 (1.0 + 1024.0), 1e-9 } });
}

// LR4 one octave from the corner is twice BW2's -12.30 dB, i.e. -24.61 dB. With squared magnitudes
// |LP| = 1/(1+x) and |HP| = x/(1+x), where x = (f/fc)^order, so the two always sum to 1.
TEST (TargetShapes, LinkwitzRileyIsTheSquaredButterworthOfHalfTheOrder)
{
    constexpr int lr = CrossoverType::linkwitzRiley, bw = CrossoverType::butterworth;
    expectTable ("LR4 low pass at 2 kHz", [] (double f) { return lowPassResponse (f, 2000.0, lr, 4); },
                 { { 2000.0, -6.0206, 1e-4 }, { 4000.0, -24.6090, 1e-4 } });
    expectTable ("LR4 high pass at 2 kHz", [] (double f) { return highPassResponse (f, 2000.0, lr, 4); },
                 { { 2000.0, -6.0206, 1e-4 }, { 1000.0, -24.6090, 1e-4 } });

    for (const int order : { 2, 4, 6, 8 })
        for (const double f : { 10.0, 300.0, 999.0, 1000.0, 1700.0, 4000.0, 20000.0 })
        {
            const double squared = 2.0 * toDb (std::abs (lowPassResponse (f, 1000.0, bw, order / 2)));
            EXPECT_NEAR (toDb (std::abs (lowPassResponse (f, 1000.0, lr, order))), squared, 1e-9) << "LR" << order << " " << f;
            const double squaredHigh = 2.0 * toDb (std::abs (highPassResponse (f, 1000.0, bw, order / 2)));
            EXPECT_NEAR (toDb (std::abs (highPassResponse (f, 1000.0, lr, order))), squaredHigh, 1e-9) << "LR" << order << " " << f;
            // The magnitudes of the high and the low pass add up to 1.
            EXPECT_NEAR (std::abs (lowPassResponse (f, 1000.0, lr, order)) + std::abs (highPassResponse (f, 1000.0, lr, order)),
                         1.0, 1e-12);
        }
}

// Linkwitz-Riley takes only the even orders 2 to 8, Butterworth 1 to 8, and type 3 takes none.
TEST (TargetShapes, OrdersOfEachFamily)
{
    for (int order = -1; order <= 10; ++order)
    {
        EXPECT_EQ (isCrossoverOrder (CrossoverType::linkwitzRiley, order), order == 2 || order == 4 || order == 6 || order == 8) << order;
        EXPECT_EQ (isCrossoverOrder (CrossoverType::butterworth, order), order >= 1 && order <= 8) << order;
    }
    EXPECT_FALSE (isCrossoverOrder (3, 4));
}

// A design at 48 kHz, 4096 taps, of a measurement at the reference level
// with 1 ms of delay and a slow ripple, a flat target, limits out of the way.
class ShapedDesign : public ::testing::Test
{
protected:
    // The 1 ms delay appears as the linear phase -2πf·1e-3, and the magnitude ripples between 0.7
    // a and 1.3 a; fmin at 0 puts every bin inside the range.
    ShapedDesign()
    {
        auto& S = design.inputData.spectrum;
        S = ComplexMatrix (1, design.numBins());
        for (std::size_t k = 0; k < S.size(); ++k)
        {
            const double f = design.frequencyGrid[k];
            S[k] = std::polar (a * (1.0 + 0.3 * std::sin (f / 700.0)), -2.0 * std::numbers::pi * f * 1e-3);
        }
        auto& t = design.targetResponse;
        t.targetMagnitude = TargetMagnitude::flat;
        t.fminMagnitude = t.fminPhase = 0.0;
        t.limitBoost = 100.0;
        t.limitCut = 100.0;
    }

    // The corrected response relative to the reference level; 1 means the design reaches the
    // target exactly.
    double gain (std::size_t k) const { return std::abs (design.filterResponse.correction[k] * design.inputData.spectrum[k]) / a; }

    static constexpr double a = 10000.0;
    // At 48 kHz the 4096-point grid steps by 11.71875 Hz.
    DesignDocument design = test::designAt (4096);
};

TEST_F (ShapedDesign, TheTargetIsTheFlatMagnitudeTimesTheShapes)
{
    auto& s = design.targetResponse.shapes;
    // Positionally: a tilt of -0.5 dB per octave about 1 kHz, a 3 dB shelf at 120 Hz, a 40 Hz
    // order-2 high pass, a 16 kHz order-1 low pass, all Butterworth, as the expected sum below
    // spells out.
    s = { -0.5, 1000.0, 3.0, 120.0, 40.0, 2, 16000.0, 1, CrossoverType::butterworth };
    computeTarget (design);

    // Bin 0 is skipped because the tilt's log2 of 0 Hz is not finite.
    for (std::size_t k = 1; k < design.numBins(); ++k)
    {
        const double f = design.frequencyGrid[k];
        const double expected = -0.5 * std::log2 (f / 1000.0) + toDb (std::abs (lowShelfResponse (f, 3.0, 120.0)))
                              - 10.0 * std::log10 (1.0 + std::pow (40.0 / f, 4.0)) - 10.0 * std::log10 (1.0 + std::pow (f / 16000.0, 2.0));
        ASSERT_NEAR (toDb (std::abs (design.targetResponse.target[k]) / a), expected, 1e-9) << f;
        // With 100 dB limits nothing is clamped, so the corrected gain equals the target shape.
        ASSERT_NEAR (toDb (gain (k)), expected, 1e-9) << f;
    }
}

// The two ways of a two-way loudspeaker, each a linear-phase LR4 at 2 kHz:
// their filters, applied to the measurement, add up to a flat response.
TEST_F (ShapedDesign, LinearPhaseLinkwitzRileyWaysSumFlat)
{
    // A zero target phase makes the target real, so each way's filter is linear phase; the
    // crossover type and order are left at their defaults.
    auto& t = design.targetResponse;
    t.targetPhase = TargetPhase::zero;
    // Both ways are copied after the shared settings, so they differ only in their crossover
    // frequency.
    DesignDocument low = design, high = design;
    low.targetResponse.shapes.lowPassHz = 2000.0;
    high.targetResponse.shapes.highPassHz = 2000.0;
    // Each way runs the whole chain in order: target, user filter response, then synthesis into
    // windowedResponse.
    for (auto* way : { &low, &high })
    {
        computeTarget (*way);
        computeUserFilterResponse (*way);
        synthesizeFilter (*way);
    }

    const auto& S = design.inputData.spectrum;
    for (std::size_t k = 1; k < design.numBins(); ++k)
    {
        const Complex sum = (low.filterResponse.windowedResponse[k] + high.filterResponse.windowedResponse[k]) * S[k];
        // Since the real LR4 magnitudes sum to 1, the two corrections together come to a / S, and
        // the check allows 0.01 dB for the windowing.
        ASSERT_NEAR (toDb (std::abs (sum) / a), 0.0, 0.01) << design.frequencyGrid[k];
    }
    // At the corner each way is 6.02 dB down.
    const std::size_t corner = 2000 * 4096 / 48000 + 1; // 2003.9 Hz
    const double f = design.frequencyGrid[corner];
    EXPECT_NEAR (toDb (std::abs (low.filterResponse.windowedResponse[corner] * S[corner]) / a),
                 2.0 * -10.0 * std::log10 (1.0 + std::pow (f / 2000.0, 4.0)), 1e-6);
}

TEST_F (ShapedDesign, MinimumPhaseCrossoverHasTheAnaloguePhase)
{
    design.inputData.minimumPhase = true; // the measured phase counts as its minimum phase
    auto& t = design.targetResponse;
    t.targetPhase = TargetPhase::minimum;
    t.shapes.highPassHz = 500.0;
    computeTarget (design);

    const auto& S = design.inputData.spectrum;
    for (std::size_t k = 1; k < design.numBins(); ++k)
    {
        const double f = design.frequencyGrid[k];
        // The expected value multiplies the measured phase by the complex analogue LR4 response,
        // so the target must carry the crossover's own phase as well as its magnitude.
        const Complex expected = std::polar (1.0, std::arg (S[k])) * highPassResponse (f, 500.0, CrossoverType::linkwitzRiley, 4);
        ASSERT_NEAR (std::abs (design.targetResponse.target[k] / a - expected), 0.0, 1e-9) << f;
    }
}

struct LimitCase
{
    double boost, cut; // dB
    double rawDb;      // the correction before the limits
    double resultDb;   // after them
};

// The boost limit clamps only positive corrections and the cut limit only negative ones: raw +10
// dB with a 3 dB boost gives 3, raw -20 dB with a 15 dB cut gives -15, and zero limits clamp both
// signs to 0.
TEST_F (ShapedDesign, BoostAndCutLimitsActSeparatelyOnUserTargets)
{
    const LimitCase cases[] = { { 3.0, 15.0, 10.0, 3.0 },   { 3.0, 15.0, 2.5, 2.5 },    { 3.0, 15.0, -10.0, -10.0 },
                                { 3.0, 15.0, -20.0, -15.0 }, { 0.0, 0.0, 5.0, 0.0 },     { 0.0, 0.0, -5.0, 0.0 },
                                { 20.0, 1.0, 19.0, 19.0 },  { 20.0, 1.0, -1.5, -1.0 } };
    auto& t = design.targetResponse;
    t.targetMagnitude = TargetMagnitude::userDefined;
    t.userDefinedMagFreq = { 100.0, 10000.0 };
    t.userDefinedMag = { -2.0, -2.0 };
    t.targetPhase = TargetPhase::zero;
    // Bin 5 at 58.6 Hz lies below the curve's start at 100 Hz, so there only the zero phase
    // applies and the magnitude of the correction stays 1.
    const std::size_t k = 300, outside = 5; // 3.5 kHz, 58.6 Hz

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "boost " << c.boost << ", cut " << c.cut << ", raw " << c.rawDb);
        t.limitBoost = c.boost;
        t.limitCut = c.cut;
        // The measurement lies rawDb below the target (-2 dB).
        design.inputData.spectrum[k] = std::polar (a * dbToGain (-2.0 - c.rawDb), 0.4);
        design.inputData.spectrum[outside] = std::polar (a * dbToGain (-30.0), 0.4);
        computeTarget (design);

        const Complex& C = design.filterResponse.correction[k];
        EXPECT_NEAR (toDb (std::abs (C)), c.resultDb, 1e-9);
        // The zero target phase cancels the measured 0.4 rad.
        EXPECT_NEAR (std::arg (C), -0.4, 1e-12);
        EXPECT_NEAR (std::abs (design.filterResponse.correction[outside]), 1.0, 1e-12); // outside the curve's range
    }
}

TEST_F (ShapedDesign, TheCrossoversSlopeIsNotCountedAsACut)
{
    auto& t = design.targetResponse;
    t.limitBoost = 3.0;
    t.limitCut = 6.0;
    t.shapes.highPassHz = 2000.0;
    computeTarget (design);

    for (std::size_t k = 1; k < design.numBins(); ++k)
    {
        const double f = design.frequencyGrid[k];
        const double crossoverDb = toDb (std::abs (highPassResponse (f, 2000.0, CrossoverType::linkwitzRiley, 4)));
        const double rawDb = crossoverDb - toDb (std::abs (design.inputData.spectrum[k]) / a);
        const double expected = std::clamp (rawDb, crossoverDb - 6.0, 3.0);
        ASSERT_NEAR (toDb (std::abs (design.filterResponse.correction[k])), expected, 1e-9) << f;
    }
}

TEST_F (ShapedDesign, AProjectsOneLimitActsAsBeforeOnFlatTargetsOnly)
{
    auto& t = design.targetResponse;
    t.singleLimit = true;
    // A negative limit L sends each gain below L to -L and each above -L to L, as in the
    // single-limit table of the target tests.
    t.limitBoostCut = -5.0; // sends every gain to +5 or -5 dB
    // With singleLimit set, these zeros would otherwise clamp every correction to 0 dB.
    t.limitBoost = t.limitCut = 0.0; // not used
    computeTarget (design);
    for (std::size_t k = 1; k < design.numBins(); ++k)
        ASSERT_NEAR (std::abs (toDb (std::abs (design.filterResponse.correction[k]))), 5.0, 1e-9);

    // Changing to a user target on the same design shows that the old single limit is not applied
    // to it.
    t.targetMagnitude = TargetMagnitude::userDefined;
    t.userDefinedMagFreq = { 100.0, 10000.0 };
    t.userDefinedMag = { 20.0, 20.0 };
    computeTarget (design);
    EXPECT_NEAR (toDb (gain (300)), 20.0, 1e-9); // not limited
}

// The soft edges: outside the range the level falls linearly over log2 f to
// 0 dB, from the level at the range's end bin, its phase kept.
TEST_F (ShapedDesign, SoftEdgesFadeTheLevelWithoutAStep)
{
    auto& t = design.targetResponse;
    t.fminMagnitude = 500.0;
    t.fmaxMagnitude = 5000.0;
    t.fminPhase = 500.0;
    t.fmaxPhase = 5000.0;
    t.targetPhase = TargetPhase::zero;
    // Two octaves of edge: the 12 dB level reaches 0 at 125 Hz and at 20 kHz.
    t.edgeOctaves = 2.0;
    // 12 dB below the target over the whole band: the correction is +12 dB in range.
    for (auto& z : design.inputData.spectrum)
        z = std::polar (a * dbToGain (-12.0), std::arg (z));
    computeTarget (design);

    const auto& grid = design.frequencyGrid;
    const auto& C = design.filterResponse.correction;
    const auto level = [&] (std::size_t k) { return toDb (std::abs (C[k])); };
    const auto& S = design.inputData.spectrum;
    std::size_t fadeBins = 0;
    for (std::size_t k = 1; k < design.numBins(); ++k)
    {
        const double f = grid[k];
        // The distance outside the range in octaves, 0 inside.
        const double outside = f < 500.0 ? std::log2 (500.0 / f) : f > 5000.0 ? std::log2 (f / 5000.0) : 0.0;
        const double expected = 12.0 * std::max (0.0, 1.0 - outside / 2.0);
        ASSERT_NEAR (level (k), expected, 1e-9) << f;
        if (outside > 0.0 && outside < 2.0)
        {
            ++fadeBins;
            // The phase correction fades from the one at the range's end to 0.
            ASSERT_NEAR (std::arg (C[k]), (1.0 - outside / 2.0) * (f < 500.0 ? -std::arg (S[43]) : -std::arg (S[426])), 1e-9) << f;
        }
        // No step: neighbours differ by the level per octave times their distance in octaves.
        ASSERT_LE (std::abs (level (k) - level (k - 1)), 6.0 * std::log2 (f / std::max (grid[k - 1], 1e-9)) + 1e-9) << f;
    }
    EXPECT_GT (fadeBins, 100u);
    // At the range's ends the step is no larger than the edge's level over the bins of that fade.
    const std::size_t lowFade = 43 - 11, highFade = 1707 - 427; // bins in (125, 500) Hz and (5, 20] kHz
    EXPECT_LE (level (43) - level (42), 12.0 / lowFade);
    // The factor 2 allows for the log spacing, which is widest next to the upper end.
    EXPECT_LE (level (426) - level (427), 12.0 * 2.0 / highFade); // log spacing is widest next to the upper end
}

// A clean default at 48 kHz yields an empty string; each bad setting must yield a message naming
// its key in double quotes.
TEST (TargetSettingsCheck, NamesTheSettingThatIsOutOfRange)
{
    struct Case
    {
        std::function<void (TargetResponse&)> change;
        const char* key;
    };
    const Case cases[] = {
        { [] (TargetResponse& t) { t.limitBoost = -1.0; }, "limitBoost" },
        { [] (TargetResponse& t) { t.limitCut = -0.5; }, "limitCut" },
        { [] (TargetResponse& t) { t.shapes.highPassOrder = 3; }, "highPassOrder" },
        { [] (TargetResponse& t) { t.shapes.crossoverType = CrossoverType::butterworth, t.shapes.lowPassOrder = 9; }, "lowPassOrder" },
        { [] (TargetResponse& t) { t.shapes.highPassHz = 24000.0; }, "highPassHz" },
        { [] (TargetResponse& t) { t.shapes.lowPassHz = 30000.0; }, "lowPassHz" },
        { [] (TargetResponse& t) { t.shapes.tiltPivotHz = 0.0; }, "tiltPivotHz" },
        { [] (TargetResponse& t) { t.shapes.crossoverType = 3; }, "crossoverType" },
        { [] (TargetResponse& t) { t.shapes.bassShelfHz = 0.0; }, "bassShelfHz" },
        { [] (TargetResponse& t) { t.edgeOctaves = -1.0; }, "edgeOctaves" },
        { [] (TargetResponse& t) { t.shapes.tiltDbPerOctave = std::nan (""); }, "tiltDbPerOctave" },
    };
    EXPECT_EQ (targetSettingsProblem (TargetResponse(), 48000.0), "");
    for (const auto& c : cases)
    {
        TargetResponse t;
        c.change (t);
        const auto problem = targetSettingsProblem (t, 48000.0);
        EXPECT_NE (problem.find (std::string ("\"") + c.key + "\""), std::string::npos) << problem;
    }

    // A negative limit that is rejected when limitBoost is set alone is accepted when it comes
    // from a single-limit project.
    TargetResponse old;
    old.singleLimit = true;
    old.limitBoostCut = old.limitBoost = old.limitCut = -5.0; // an older project's negative limit stays
    EXPECT_EQ (targetSettingsProblem (old, 48000.0), "");
}

} // namespace
} // namespace kelvo
