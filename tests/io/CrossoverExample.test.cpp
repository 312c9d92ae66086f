// The two-way example of examples/: a woofer and a tweeter, one project per
// way with a linear-phase LR4 crossover at 2 kHz. Their filters applied to
// their drivers' measurements add up to a flat response.
#include "design/Recalculate.h"
#include "io/ProjectFile.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo
{
namespace
{

DesignDocument loadExample (const char* name)
{
    DesignDocument design;
    const auto failure = ProjectFile::load (design, juce::File (KELVO_SOURCE_DIR "/examples").getChildFile (name));
    EXPECT_FALSE (failure.has_value()) << name << ": " << (failure ? failure->text : juce::String());
    recalculate (design);
    return design;
}

TEST (CrossoverExample, TheTwoWaysSumFlatFrom100HzTo15kHz)
{
    const auto woofer = loadExample ("crossover_woofer.firProj");
    const auto tweeter = loadExample ("crossover_tweeter.firProj");

    // One crossover, linear phase, the same taps and rate.
    ASSERT_EQ (woofer.nfft, tweeter.nfft);
    ASSERT_EQ (woofer.fs, tweeter.fs);
    const auto& lowPass = woofer.targetResponse.shapes;
    const auto& highPass = tweeter.targetResponse.shapes;
    EXPECT_EQ (lowPass.lowPassHz, 2000.0);
    EXPECT_EQ (lowPass.highPassHz, 0.0);
    EXPECT_EQ (highPass.highPassHz, 2000.0);
    EXPECT_EQ (highPass.lowPassHz, 0.0);
    for (const auto* way : { &lowPass, &highPass })
    {
        EXPECT_EQ (way->crossoverType, CrossoverType::linkwitzRiley);
        EXPECT_EQ (way == &lowPass ? way->lowPassOrder : way->highPassOrder, 4);
    }
    EXPECT_EQ (woofer.targetResponse.targetPhase, TargetPhase::zero);
    EXPECT_EQ (tweeter.targetResponse.targetPhase, TargetPhase::zero);
    EXPECT_EQ (woofer.inputData.refLevel, tweeter.inputData.refLevel);

    const double level = dbToGain (woofer.inputData.refLevel);
    double lowest = 0.0, highest = 0.0;
    for (std::size_t k = 0; k < woofer.numBins(); ++k)
    {
        const double f = woofer.frequencyGrid[k];
        if (f < 100.0 || f > 15000.0)
            continue;
        const Complex sum = woofer.inputData.resampledResponse[k] * woofer.filterResponse.windowedResponse[k]
                          + tweeter.inputData.resampledResponse[k] * tweeter.filterResponse.windowedResponse[k];
        const double dB = gainToDb (std::abs (sum) / level);
        lowest = std::min (lowest, dB);
        highest = std::max (highest, dB);
        EXPECT_NEAR (dB, 0.0, 1.0) << f << " Hz";
    }
    // Each way alone is far from flat: the sum is what makes it so.
    const std::size_t at5k = static_cast<std::size_t> (std::lround (5000.0 / woofer.fs * static_cast<double> (woofer.nfft)));
    EXPECT_LT (gainToDb (std::abs (woofer.inputData.resampledResponse[at5k] * woofer.filterResponse.windowedResponse[at5k]) / level), -20.0);
    RecordProperty ("sum range dB", (juce::String (lowest, 3) + " .. " + juce::String (highest, 3)).toStdString());
}

// The same sum between the design's bins: the measurements resampled onto a
// grid four times as dense, the filters' coefficients zero-padded to it.
TEST (CrossoverExample, TheSumIsFlatBetweenTheBinsToo)
{
    const auto woofer = loadExample ("crossover_woofer.firProj");
    const auto tweeter = loadExample ("crossover_tweeter.firProj");
    const std::size_t n = static_cast<std::size_t> (woofer.nfft) * 4;

    const auto denseMeasurement = [n] (DesignDocument design) {
        design.nfft = n;
        design.rebuildGrid();
        resampleMeasurement (design);
        return design;
    };
    const auto denseFilter = [n] (const DesignDocument& design) {
        ComplexMatrix padded (1, n);
        for (std::size_t i = 0; i < design.filterResponse.coefficients.size(); ++i)
            padded[i] = design.filterResponse.coefficients[i];
        return fft (padded, n);
    };
    const auto wooferMeasured = denseMeasurement (woofer);
    const auto tweeterMeasured = denseMeasurement (tweeter);
    const auto wooferFilter = denseFilter (woofer);
    const auto tweeterFilter = denseFilter (tweeter);

    const double level = dbToGain (woofer.inputData.refLevel);
    double lowest = 0.0, highest = 0.0;
    for (std::size_t k = 0; k <= n / 2; ++k)
    {
        const double f = wooferMeasured.frequencyGrid[k];
        if (f < 100.0 || f > 15000.0)
            continue;
        const Complex sum = wooferMeasured.inputData.resampledResponse[k] * wooferFilter[k]
                          + tweeterMeasured.inputData.resampledResponse[k] * tweeterFilter[k];
        const double dB = gainToDb (std::abs (sum) / level);
        lowest = std::min (lowest, dB);
        highest = std::max (highest, dB);
        EXPECT_NEAR (dB, 0.0, 1.0) << f << " Hz";
    }
    RecordProperty ("sum range dB", (juce::String (lowest, 3) + " .. " + juce::String (highest, 3)).toStdString());
}

} // namespace
} // namespace kelvo
