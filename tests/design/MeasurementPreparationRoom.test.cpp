// The room settings in the measurement stage: the order of the steps (each
// measurement gated and windowed by frequency, then averaged, then smoothed),
// the alignment of a vector average and the stage caching around them.
#include "design/FrequencyDependentWindow.h"
#include "design/MeasurementAverage.h"
#include "design/MeasurementPreparation.h"
#include "design/Recalculate.h"
#include "design/Smoothing.h"
#include "design/TimeOrigin.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"
#include "support/DesignFixtures.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

constexpr std::uint64_t irLength = 4096;

test::KnownSystem position (double peakDb, double delaySeconds)
{
    test::KnownSystem system;
    system.sections = { { IirType::highPass2, 50.0, 0.707, 0.0 }, { IirType::peakingEq, 120.0, 8.0, peakDb } };
    system.delaySeconds = delaySeconds;
    system.levelDb = 84.0;
    return system;
}

// The points of a system stored as an additional measurement.
AdditionalMeasurement additional (const test::KnownSystem& system, double weight)
{
    auto design = test::designAt (irLength);
    test::storeMeasurement (design, system, false, 800);
    const auto& in = design.inputData;
    AdditionalMeasurement m;
    m.fileName = "position.frd";
    m.fi = in.fi;
    m.mag_i = in.mag_i;
    m.phi_i = in.phi_i;
    m.weight = weight;
    return m;
}

DesignDocument gatedDesign (const test::KnownSystem& system)
{
    auto design = test::designAt (irLength);
    test::storeMeasurement (design, system, false, 800);
    design.inputData.windowType = WindowType::hann;
    design.inputData.windowLength = irLength / 2;
    return design;
}

void expectSameSpectrum (const ComplexMatrix& a, const ComplexMatrix& b, double relative)
{
    ASSERT_EQ (a.size(), b.size());
    for (std::size_t k = 0; k < a.size(); ++k)
        ASSERT_LE (std::abs (a[k] - b[k]), relative * std::abs (b[k]) + 1e-300) << "bin " << k;
}

TEST (MeasurementPreparationRoom, WindowThenAverageThenSmoothing)
{
    const auto main = position (6.0, 0.002), other = position (-4.0, 0.0025);
    const FdwCycles cycles { 10.0, 0.0 };

    // Each measurement alone, gated and windowed by frequency.
    const auto windowed = [&] (const test::KnownSystem& system) {
        auto design = gatedDesign (system);
        design.inputData.room.fdwCycles = cycles.low;
        recalculate (design);
        return design.inputData.spectrum;
    };
    const ComplexMatrix mainAlone = windowed (main), otherAlone = windowed (other);

    // The windowed spectrum is the window applied to the gated response.
    {
        auto plain = gatedDesign (main);
        recalculate (plain);
        const auto& in = plain.inputData;
        const std::size_t n = irLength, half = n / 2;
        ComplexMatrix g (1, n);
        std::size_t peak = 0;
        for (std::size_t j = 0; j < n; ++j)
        {
            const std::size_t i = halfTurn (j, half, n);
            g[j] = in.window[i] * in.shiftedImpulseResponse[i];
            if (std::abs (g[j]) > std::abs (g[peak]))
                peak = j;
        }
        ComplexMatrix expected = fdwSpectrum (g, fft (g, n), peak, plain.fs, cycles);
        for (auto& x : expected)
            x *= dbToGain (in.refLevel);
        expectSameSpectrum (mainAlone, expected, 1e-12);
    }

    auto design = gatedDesign (main);
    auto& room = design.inputData.room;
    room.fdwCycles = cycles.low;
    room.weight = 2.0;
    room.additionalMeasurements = { additional (other, 1.0) };
    room.averaging = Averaging::db;
    room.smoothing = Smoothing::fractionalOctave;
    room.smoothingOctaves = 6;
    resampleMeasurement (design);
    recalculate (design);

    ComplexMatrix expected = averageSpectra ({ { &mainAlone, 2.0 }, { &otherAlone, 1.0 } }, Averaging::db, irLength);
    smoothMagnitude (expected, design.frequencyGrid, Smoothing::fractionalOctave, 6);
    expectSameSpectrum (design.inputData.spectrum, expected, 1e-12);
}

// A vector average of the same response measured later (the microphone
// farther away) is that response: it is aligned on the main one's peak first.
TEST (MeasurementPreparationRoom, VectorAverageAlignsThePeaks)
{
    const auto main = position (6.0, 0.002);
    auto design = gatedDesign (main);
    recalculate (design);
    const ComplexMatrix alone = design.inputData.spectrum;

    design.inputData.room.averaging = Averaging::vector;
    design.inputData.room.additionalMeasurements = { additional (position (6.0, 0.002 + 37.0 / 48000.0), 1.0) };
    resampleMeasurement (design);
    recalculate (design);

    const auto& S = design.inputData.spectrum;
    for (std::size_t k = 1; k < S.size(); ++k)
    {
        if (design.frequencyGrid[k] <= 40.0 || design.frequencyGrid[k] >= 15000.0)
            continue;
        ASSERT_NEAR (gainToDb (std::abs (S[k]) / std::abs (alone[k])), 0.0, 0.05) << "bin " << k;
    }
}

// With every room setting on, a step of the filter window runs the filter
// window only; a room setting runs the measurement stage again.
TEST (MeasurementPreparationRoom, OnlyRoomSettingsRunTheMeasurementStage)
{
    auto base = gatedDesign (position (6.0, 0.002));
    auto& room = base.inputData.room;
    room.fdwCycles = 15.0;
    room.smoothing = Smoothing::fractionalOctave;
    room.additionalMeasurements = { additional (position (-3.0, 0.0021), 1.0), additional (position (2.0, 0.0023), 0.5) };
    resampleMeasurement (base);
    recalculate (base);

    const std::pair<const char*, void (*) (DesignDocument&)> changes[] {
        { "filter window length", [] (DesignDocument& d) { d.filterResponse.windowLength -= 1; } },
        { "smoothing", [] (DesignDocument& d) { d.inputData.room.smoothingOctaves = 3; } },
        { "FDW cycles", [] (DesignDocument& d) { d.inputData.room.fdwCycles = 12.0; } },
        { "FDW high cycles", [] (DesignDocument& d) { d.inputData.room.fdwCyclesHigh = 5.0; } },
        { "averaging", [] (DesignDocument& d) { d.inputData.room.averaging = Averaging::vector; } },
        { "main weight", [] (DesignDocument& d) { d.inputData.room.weight = 0.5; } },
        { "additional weight", [] (DesignDocument& d) { d.inputData.room.additionalMeasurements[1].weight = 2.0; } },
        { "measurement removed", [] (DesignDocument& d) { d.inputData.room.additionalMeasurements.pop_back(); } },
    };
    const Complex marker (12345.0, -6789.0);
    for (const auto& [name, change] : changes)
    {
        SCOPED_TRACE (name);
        auto design = base;
        design.inputData.spectrum[7] = marker;
        change (design);
        recalculate (design);
        EXPECT_EQ (design.inputData.spectrum[7] != marker, std::string (name) != "filter window length");
    }
}

} // namespace
} // namespace kelvo
