// The six plots of a fixed design, painted off-screen and compared with a
// stored picture. Run with KELVO_UPDATE_GOLDEN=1 to write a new picture after
// an intended change of the drawing, and review it before committing.
#include "plot/PlotRender.h"
#include "uikit/LookAndFeel.h"
#include "uikit/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvo
{
namespace
{

// A design made of closed-form curves, so the picture depends on the drawing
// alone: a decaying 1 kHz burst gated by a Hann window, a spectrum with a
// broad dip and a delay, a flat target with zero phase over 93.75 Hz .. 20 kHz,
// and a filter whose response undoes the dip.
DesignDocument fixedDesign()
{
    DesignDocument d;
    const auto n = static_cast<std::size_t> (d.nfft);
    const auto bins = d.numBins();
    constexpr double pi = std::numbers::pi;

    auto hannWindow = [n] (std::size_t length, std::size_t start) {
        Matrix w (1, n, 0.0);
        for (std::size_t i = 0; i < length && start + i < n; ++i)
            w[start + i] = 0.5 * (1.0 - std::cos (2.0 * pi * static_cast<double> (i) / static_cast<double> (length - 1)));
        return w;
    };

    Matrix burst (1, n, 0.0);
    for (std::size_t i = 200; i < n; ++i)
    {
        const double t = static_cast<double> (i - 200);
        burst[i] = 0.9 * std::exp (-t / 180.0) * std::sin (2.0 * pi * 1000.0 * t / d.fs);
    }

    auto dip = [&d] (std::size_t k) {
        const double f = d.frequencyGrid[k];
        const double x = std::log10 (std::max (f, 1.0) / 2500.0);
        return 1.0 - 0.6 * std::exp (-x * x / 0.08);
    };

    const double level = std::pow (10.0, 80.0 / 20.0);
    ComplexMatrix spectrum (1, bins), response (1, bins), windowed (1, bins);
    for (std::size_t k = 0; k < bins; ++k)
    {
        const double f = d.frequencyGrid[k];
        const double rolloff = 1.0 / std::sqrt (1.0 + std::pow (f / 18000.0, 8.0)) * (f / std::sqrt (f * f + 40.0 * 40.0));
        spectrum[k] = std::polar (level * dip (k) * rolloff, -2.0 * pi * f * 200.0 / d.fs);
        response[k] = std::polar (1.0 / dip (k), 0.3 * std::sin (f / 3000.0));
        windowed[k] = std::polar (1.0 / dip (k) * (1.0 - 0.1 * std::exp (-f / 200.0)), 0.25 * std::sin (f / 3000.0));
    }

    Matrix filterIr (1, n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const double t = static_cast<double> (i) - 2048.0;
        filterIr[i] = t == 0.0 ? 0.8 : 0.8 * std::sin (0.35 * pi * t) / (0.35 * pi * t) * std::exp (-std::abs (t) / 300.0);
    }

    auto& in = d.inputData;
    in.windowType = 2;
    in.shiftedImpulseResponse = burst;
    in.window = hannWindow (1600, 0);
    in.spectrum = spectrum;
    in.resampledResponse = spectrum;   // nothing prepared it

    auto& target = d.targetResponse;
    target.targetMagnitude = 2;
    target.targetPhase = 2;
    std::vector<double> rangeF;
    for (std::size_t k = 0; k < bins; ++k)
        if (d.frequencyGrid[k] >= 93.75 && d.frequencyGrid[k] <= 20000.0)
            rangeF.push_back (d.frequencyGrid[k]);
    target.rangeFrequencies = Matrix::row (rangeF);
    target.rangeValues = ComplexMatrix (1, rangeF.size(), Complex (level, 0.0));

    auto& filter = d.filterResponse;
    filter.windowType = 2;
    filter.impulseResponse = filterIr;
    filter.window = hannWindow (3000, 548);
    filter.coefficients = filterIr;
    for (std::size_t i = 0; i < n; ++i)
        filter.coefficients[i] *= filter.window[i];
    filter.response = response;
    filter.windowedResponse = windowed;
    return d;
}

// The same design as a room measurement: the imported response holds a
// reflection 3 ms after the direct sound (a comb of narrow peaks and dips)
// that the preparation took away, so the imported one shows faintly behind
// the prepared one.
DesignDocument roomDesign()
{
    auto d = fixedDesign();
    auto& in = d.inputData;
    for (std::size_t k = 0; k < in.resampledResponse.size(); ++k)
        in.resampledResponse[k] *= 1.0 + 0.5 * std::polar (1.0, -2.0 * std::numbers::pi * d.frequencyGrid[k] * 0.003);
    return d;
}

struct GoldenCase
{
    const char* file;
    DesignDocument (*design)();
    bool light;
    PlotViewOptions options;
    int width, height;
};

const GoldenCase goldenCases[] {
    { "plot_panel_light.png", fixedDesign, true, {}, 1024, 768 },
    { "plot_panel_room_light.png", roomDesign, true, {}, 800, 600 },
    { "plot_panel_group_delay_dark.png", roomDesign, false, { true, true, false, true }, 800, 600 },
};

juce::File goldenFile (const char* name)
{
    return juce::File (KELVO_SOURCE_DIR).getChildFile ("tests/plot/golden").getChildFile (name);
}

class PlotGolden : public ::testing::TestWithParam<GoldenCase>
{
protected:
    void TearDown() override { palette::setPaletteScheme (true); }
};

TEST_P (PlotGolden, SixPlotsOfAFixedDesignMatchTheStoredPicture)
{
    const auto& c = GetParam();
    lafTornaveli lookAndFeel;
    lookAndFeel.setColourScheme (c.light);
    const auto image = renderPlotPanel (c.design(), c.width, c.height, lookAndFeel, c.options);

    if (juce::SystemStats::getEnvironmentVariable ("KELVO_UPDATE_GOLDEN", {}) == "1")
    {
        goldenFile (c.file).deleteFile();
        juce::FileOutputStream out (goldenFile (c.file));
        ASSERT_TRUE (out.openedOk());
        juce::PNGImageFormat().writeImageToStream (image, out);
        GTEST_SKIP() << "wrote " << goldenFile (c.file).getFullPathName();
    }

    const auto golden = juce::ImageFileFormat::loadFrom (goldenFile (c.file));
    ASSERT_TRUE (golden.isValid()) << "no golden picture; run with KELVO_UPDATE_GOLDEN=1";
    ASSERT_EQ (golden.getBounds(), image.getBounds());

    // A small tolerance per channel for rounding in the transforms and the
    // rasteriser; a handful of pixels may differ more, where a curve's
    // anti-aliased edge moves by a fraction of a pixel.
    constexpr int tolerance = 16;
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto a = image.getPixelAt (x, y), b = golden.getPixelAt (x, y);
            if (std::abs (a.getRed() - b.getRed()) > tolerance || std::abs (a.getGreen() - b.getGreen()) > tolerance
                || std::abs (a.getBlue() - b.getBlue()) > tolerance)
                ++differing;
        }

    constexpr int allowedDifferences = 40;
    EXPECT_LE (differing, allowedDifferences) << differing << " pixels differ by more than " << tolerance;

    if (differing > allowedDifferences)
    {
        const auto actual = juce::File (KELVO_BINARY_DIR).getChildFile (juce::String (c.file).replace (".png", ".actual.png"));
        actual.deleteFile();
        juce::FileOutputStream out (actual);
        juce::PNGImageFormat().writeImageToStream (image, out);
        ADD_FAILURE() << "the picture drawn now is in " << actual.getFullPathName();
    }
}

INSTANTIATE_TEST_SUITE_P (Pictures, PlotGolden, ::testing::ValuesIn (goldenCases),
                          [] (const auto& p) { return juce::String (p.param.file).upToFirstOccurrenceOf (".", false, false).toStdString(); });

} // namespace
} // namespace kelvo
