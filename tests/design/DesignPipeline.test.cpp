#include "design/Recalculate.h"

#include "design/FilterSynthesis.h"
#include "design/MeasurementPreparation.h"
#include "design/TargetResponse.h"
#include "support/DesignFixtures.h"
#include "design/UserFilterResponse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <vector>

namespace kelvo
{
namespace
{

using test::designAt;
using test::toDb;

// A loudspeaker-like system: 2nd-order high-pass at 60 Hz, a +12 dB resonance
// at 2.5 kHz, a 1st-order roll-off at 15 kHz, 1 ms of delay, 85 dB.
test::KnownSystem loudspeaker()
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 60.0, 0.707, 0.0 },
                        { IirType::peakingEq, 2500.0, 2.0, 12.0 },
                        { IirType::lowPass1, 15000.0, 0.707, 0.0 } };
    system.delaySeconds = 0.001;
    system.levelDb = 85.0;
    return system;
}

bool allFinite (const Matrix& m)
{
    return std::all_of (m.begin(), m.end(), [] (double v) { return std::isfinite (v); });
}

// Flat target from 20 Hz with a 12 dB limit: the corrected measurement meets
// the target wherever the needed correction is within the limit, and the
// correction sits exactly at the limit elsewhere.
TEST (DesignPipeline, FlatTargetIsMetWithinTheLimitAndClampedBeyondIt)
{
    for (const bool minimumPhaseInput : { false, true })
    {
        SCOPED_TRACE (minimumPhaseInput ? "measurement imported as minimum phase" : "ordinary measurement");
        auto design = designAt (16384);
        test::storeMeasurement (design, loudspeaker(), minimumPhaseInput);
        auto& t = design.targetResponse;
        t.targetMagnitude = 2;
        t.fminMagnitude = 20.0;
        t.fmaxMagnitude = 24000.0;
        t.limitBoostCut = 12.0;
        recalculate (design);

        const auto& S = design.inputData.spectrum;
        const auto& W = design.filterResponse.windowedResponse;
        const auto& T = t.target;
        const double a = 10000.0;
        int unlimited = 0, boosted = 0, cut = 0;

        for (std::size_t k = 0; k < design.numBins(); ++k)
        {
            const double f = design.frequencyGrid[k];
            if (f < 20.0)
                continue;
            const double needed = toDb (a / std::abs (S[k]));
            if (std::abs (needed) < 12.0 - 1e-6)
            {
                ++unlimited;
                ASSERT_NEAR (std::abs (S[k] * W[k] - T[k]) / a, 0.0, 1e-9) << f << " Hz";
            }
            else if (std::abs (needed) > 12.0 + 1e-6)
            {
                ++(needed > 0 ? boosted : cut);
                ASSERT_NEAR (toDb (std::abs (W[k])), needed > 0 ? 12.0 : -12.0, 1e-9) << f << " Hz";
                // The limit keeps the phase: the corrected phase is the measured one.
                ASSERT_NEAR (std::remainder (std::arg (S[k] * W[k]) - std::arg (S[k]), 2.0 * std::numbers::pi), 0.0, 1e-9) << f << " Hz";
            }
        }
        // The system needs all three regimes.
        EXPECT_GT (unlimited, 1000);
        EXPECT_GT (boosted, 0);
        EXPECT_GT (cut, 0);
    }
}

// "Phase = Min" must give the minimum phase of the measured magnitude: for a
// measured system that is itself minimum phase, the correction then has no
// phase to add.
TEST (DesignPipeline, PhaseMinOfAMinimumPhaseSystemNeedsNoPhaseCorrection)
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 80.0, 0.707, 0.0 }, { IirType::lowPass1, 10000.0, 0.707, 0.0 } };
    system.levelDb = 80.0;

    auto design = designAt (16384);
    test::storeMeasurement (design, system, false); // imported as an ordinary measurement, no delay
    design.targetResponse.targetPhase = 3;
    design.targetResponse.fminPhase = 20.0;
    recalculate (design);

    const auto& C = design.filterResponse.correction;
    double worst = 0.0;
    for (std::size_t k = 0; k < design.numBins(); ++k)
    {
        const double f = design.frequencyGrid[k];
        if (f >= 200.0 && f <= 20000.0)
        {
            ASSERT_NEAR (std::abs (C[k]), 1.0, 1e-9) << f << " Hz";
            worst = std::max (worst, std::abs (std::arg (C[k])) * 180.0 / std::numbers::pi);
        }
    }
    EXPECT_LT (worst, 3.0);
}

// A bin where the measured spectrum is exactly zero (here 0 Hz of a
// differentiating response) must not turn every coefficient into NaN.
TEST (DesignPipeline, AnExactZeroInTheMeasurementLeavesTheCoefficientsFinite)
{
    struct Case { int magnitude, phase; bool minimumPhaseDesign; };
    for (const auto c : { Case { 1, 1, false }, Case { 2, 1, false }, Case { 2, 2, true }, Case { 2, 3, false } })
    {
        SCOPED_TRACE (::testing::Message() << "magnitude " << c.magnitude << ", phase " << c.phase);
        auto design = designAt (4096);
        auto& in = design.inputData;
        in.fileName = "difference.frd";
        in.impulseResponse = Matrix (1, 4096, 0.0);
        in.impulseResponse[2048] = 0.25;
        in.impulseResponse[2049] = -0.25;
        design.targetResponse.targetMagnitude = c.magnitude;
        design.targetResponse.targetPhase = c.phase;
        design.filterResponse.minimumPhase = c.minimumPhaseDesign;
        recalculate (design);

        ASSERT_EQ (in.spectrum[0], Complex (0.0, 0.0));
        EXPECT_EQ (design.filterResponse.correction[0], Complex (1.0, 0.0));
        EXPECT_TRUE (allFinite (design.filterResponse.coefficients));
        EXPECT_TRUE (allFinite (design.filterResponse.impulseResponse));
    }
}

// Reads a measurement file the way the import does: tab-separated frequency,
// dB and degrees; a point at 0 Hz first, two points beyond fs/2 last.
void importMeasurement (DesignDocument& design, const std::string& path)
{
    std::ifstream file (path);
    ASSERT_TRUE (file.good()) << path;
    std::vector<double> fi, mag, phi;
    std::string line;
    while (std::getline (file, line))
    {
        std::istringstream fields (line);
        double f, dB, degrees;
        if (! (fields >> f >> dB >> degrees))
            continue;
        if (f > 0.0 && fi.empty())
        {
            fi.push_back (0.0);
            mag.push_back (0.0);
            phi.push_back (0.0);
        }
        fi.push_back (f);
        mag.push_back (std::pow (10.0, dB / 20.0));
        phi.push_back (degrees * 2.0 * std::numbers::pi / 360.0);
    }
    ASSERT_GT (fi.size(), 1u);
    if (fi.back() < design.fs / 2.0)
    {
        const double last[] = { mag.back(), phi.back() };
        for (const double step : { 1.0, 2.0 })
        {
            fi.push_back (design.fs / 2.0 + step * design.fs / static_cast<double> (design.nfft));
            mag.push_back (last[0]);
            phi.push_back (last[1]);
        }
    }
    auto& in = design.inputData;
    in.fi = Matrix::row (fi);
    in.mag_i = Matrix::row (mag);
    in.phi_i = Matrix::row (phi);
    in.fileName = path;
    resampleMeasurement (design);
}

struct MeasurementCase
{
    const char* file;
    double fs;
    std::uint64_t nfft;
    double refLevel;
};

TEST (DesignPipeline, MeasurementsFromFilesDesignFiniteFilters)
{
    const MeasurementCase cases[] = {
        { "synthetic_two_way_tab.txt", 44100.0, 16384, 85.0 },
        { "synthetic_two_way_tab.txt", 48000.0, 4096, 85.0 },
        { "real/F144W_0-22050Hz_linear5Hz_tab.frd", 44100.0, 16384, 0.0 },
        { "real/F144W_0-22050Hz_linear5Hz_tab.frd", 48000.0, 65536, 0.0 },
    };
    for (const auto& c : cases)
    {
        for (const bool minimumPhase : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << c.file << " at " << c.fs << " Hz, nfft " << c.nfft
                                               << (minimumPhase ? ", minimum phase" : ""));
            auto design = designAt (c.nfft, c.fs);
            design.inputData.refLevel = c.refLevel;
            design.inputData.minimumPhase = minimumPhase;
            importMeasurement (design, std::string (KELVO_TESTDATA_DIR) + "/" + c.file);
            auto& t = design.targetResponse;
            t.targetMagnitude = 2;
            t.targetPhase = 3;
            t.fminMagnitude = t.fminPhase = 40.0;
            t.fmaxMagnitude = t.fmaxPhase = 16000.0;
            design.filterResponse.windowType = 3;
            design.filterResponse.windowLength = c.nfft / 4;
            design.inputData.windowType = 3;
            design.inputData.windowLength = c.nfft / 8;
            recalculate (design);

            EXPECT_TRUE (allFinite (design.filterResponse.coefficients));
            // Within the target range and the limit, the filter brings the gated
            // measurement to the level of the target, give or take the windows.
            const auto& S = design.inputData.spectrum;
            const auto& W = design.filterResponse.windowedResponse;
            for (std::size_t k = 0; k < design.numBins(); ++k)
            {
                const double f = design.frequencyGrid[k];
                const double needed = toDb (std::pow (10.0, c.refLevel / 20.0) / std::abs (S[k]));
                if (f >= 200.0 && f <= 10000.0 && std::abs (needed) < 10.0)
                {
                    ASSERT_NEAR (toDb (std::abs (S[k] * W[k])), c.refLevel, 3.0) << f << " Hz";
                }
            }
        }
    }
}

double largestMagnitude (const Matrix& m)
{
    double largest = 0.0;
    for (const double v : m)
        largest = std::max (largest, std::abs (v));
    return largest;
}

struct UserTargetCase
{
    double importFs, fs;
    std::uint64_t nfft;
    int phase;
    std::vector<double> frequencies, dB;
};

// The import adds a point of magnitude 0 at 0 Hz, and after a raise of the
// sample rate the grid reaches past the imported points: there the measured
// spectrum is rounding noise. A user-defined target that reaches into those
// bins must not ask the filter to lift the noise to the target's level; its
// filter stays of the size of the same design with the curve cut to
// 20 Hz - 20 kHz.
TEST (DesignPipeline, UserTargetsFrom0HzAndPastTheImportedRangeKeepTheFilterBounded)
{
    const UserTargetCase cases[] = {
        { 48000.0, 48000.0, 4096, 1, { 0.0, 24000.0 }, { 0.0, 0.0 } },
        { 48000.0, 96000.0, 8192, 1, { 0.0, 40000.0 }, { 0.0, 0.0 } },
        { 44100.0, 88200.0, 4096, 2, { 0.0, 1000.0, 10000.0, 44100.0 }, { 3.0, 0.0, -2.0, -6.0 } },
        { 48000.0, 192000.0, 16384, 3, { 0.0, 96000.0 }, { -3.0, -3.0 } },
        { 96000.0, 96000.0, 8192, 2, { 0.0, 100.0, 60000.0 }, { 6.0, 0.0, 0.0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "imported at " << c.importFs << " Hz, designed at " << c.fs
                                           << " Hz, nfft " << c.nfft << ", phase target " << c.phase);

        // Imported at one sample rate, then moved to the other as the design
        // panel does.
        auto imported = designAt (c.nfft, c.importFs);
        importMeasurement (imported, std::string (KELVO_TESTDATA_DIR) + "/synthetic_two_way_tab.txt");
        imported.fs = c.fs;
        imported.rebuildGrid();
        resampleMeasurement (imported);
        imported.targetResponse.targetMagnitude = 3;
        imported.targetResponse.targetPhase = c.phase;
        imported.targetResponse.fminPhase = 0.0;
        imported.targetResponse.fmaxPhase = c.fs / 2.0;

        const auto largestCoefficient = [&] (const std::vector<double>& frequencies)
        {
            auto design = imported;
            design.targetResponse.userDefinedMagFreq = Matrix::row (frequencies);
            design.targetResponse.userDefinedMag = Matrix::row (c.dB);
            recalculate (design);
            EXPECT_TRUE (allFinite (design.filterResponse.coefficients));
            return largestMagnitude (design.filterResponse.coefficients);
        };

        std::vector<double> cut = c.frequencies;
        for (auto& f : cut)
            f = std::clamp (f, 20.0, 20000.0);

        const double reference = largestCoefficient (cut);
        ASSERT_GT (reference, 0.0);
        EXPECT_LE (largestCoefficient (c.frequencies), 4.0 * reference);
    }
}

TEST (DesignPipeline, RecalculationRunsTheStagesInOrder)
{
    auto design = designAt (2048);
    test::storeMeasurement (design, loudspeaker(), false);
    design.inputData.windowType = 2;
    design.inputData.windowLength = 600;
    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.targetPhase = 2;
    design.filterResponse.filterType = 2;
    design.filterResponse.numIIRs = 1;
    design.filterResponse.type = { IirType::lowShelf };
    design.filterResponse.freq = { 200.0 };
    design.filterResponse.q = { 1.0 };
    design.filterResponse.gain = { 3.0 };
    design.filterResponse.windowType = 3;
    design.filterResponse.windowLength = 300;

    auto stepByStep = design;
    prepareMeasurement (stepByStep);
    computeTarget (stepByStep);
    computeUserFilterResponse (stepByStep);
    synthesizeFilter (stepByStep);

    recalculate (design);
    EXPECT_EQ (design.filterResponse.coefficients, stepByStep.filterResponse.coefficients);
    EXPECT_EQ (design.filterResponse.windowedResponse, stepByStep.filterResponse.windowedResponse);
    EXPECT_EQ (design.filterResponse.response, stepByStep.filterResponse.response);

    // A second recalculation starts again from the user filter: the
    // correction is applied once, not twice.
    recalculate (design);
    EXPECT_EQ (design.filterResponse.coefficients, stepByStep.filterResponse.coefficients);
}

} // namespace
} // namespace kelvo
