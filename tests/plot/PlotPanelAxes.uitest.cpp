// The vertical axes of the six plots follow a measurement that lies outside
// their fixed ranges: a WAV impulse response imported at full scale (0 dB), a
// spectrum above 120 dB, an impulse response scaled down by a high reference
// level or one that clips. Within the fixed ranges they stay fixed.
#include "FigureImages.h"
#include "PlotPanelFixture.h"
#include "plot/FigureGridComponent.h"
#include "plot/PlotPanel.h"
#include "uikit/ColourIds.h"
#include "uikit/LookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo
{
namespace
{

// The plot panel at the main window's size.
struct Panel : test::PlotPanelFixture
{
    Panel() { grid.setSize (1006, 768); }
};

// A design of closed-form curves: an input impulse response that decays from
// inputPeak, a flat input spectrum at inputDb, a filter impulse response
// peaking at filterPeak with a flat response at filterDb, and windows that
// keep the first half and fall to 0 over the second.
struct Levels
{
    double inputPeak = 0.5, inputDb = 80, filterPeak = 0.8, filterDb = 0;
};

DesignDocument designWith (const Levels& levels)
{
    DesignDocument d;
    d.rebuildGrid();
    const auto n = static_cast<std::size_t> (d.nfft);
    const auto bins = d.numBins();
    constexpr double pi = std::numbers::pi;

    Matrix input (1, n, 0.0), filter (1, n, 0.0), window (1, n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto t = static_cast<double> (i);
        input[i] = levels.inputPeak * std::exp (-t / 100.0) * std::cos (0.2 * t);
        filter[i] = i == n / 2 ? levels.filterPeak : 0.0;
        const auto half = static_cast<double> (n / 2);
        window[i] = t < half ? 1.0 : 0.5 * (1.0 + std::cos (pi * (t - half) / half));
    }

    const auto inputGain = std::pow (10.0, levels.inputDb / 20.0);
    const auto filterGain = std::pow (10.0, levels.filterDb / 20.0);
    auto& in = d.inputData;
    in.windowType = 2;
    in.shiftedImpulseResponse = input;
    in.window = window;
    in.spectrum = ComplexMatrix (1, bins, Complex (inputGain, 0.0));

    auto& f = d.filterResponse;
    f.windowType = 2;
    f.impulseResponse = filter;
    f.window = window;
    f.coefficients = filter;
    f.response = ComplexMatrix (1, bins, Complex (filterGain, 0.0));
    f.windowedResponse = f.response;
    return d;
}

double largestMagnitude (const Matrix& m)
{
    double largest = 0;
    for (auto v : m)
        largest = std::max (largest, std::abs (v));
    return largest;
}

// Figure index, its expected level limits (0, 0 for a time figure), and for a
// time figure the largest sample its limits fit.
struct Expected
{
    int figure;
    double lo, hi;
};

struct AxisCase
{
    const char* name;
    Levels levels;
    std::vector<Expected> levelAxes;  // frequency figures: exact limits
    std::vector<int> fittedTimeAxes;  // time figures whose limits follow their main curve
};

const std::vector<AxisCase> axisCases {
    { "levels within the fixed ranges", {},
      { { 1, 40, 120 }, { 3, -60, 20 }, { 5, 40, 120 } }, {} },

    // A WAV impulse response imported at full scale: 0 dB.
    { "measurement at 0 dB", { 0.5, 0, 0.8, 0 },
      { { 1, -70, 10 }, { 3, -60, 20 }, { 5, -70, 10 } }, {} },

    { "measurement at 125 dB, filter at +30 dB", { 0.5, 125, 0.8, 30 },
      { { 1, 50, 130 }, { 3, -40, 40 }, { 5, 80, 160 } }, {} },

    { "just below the fixed range: 39.9 dB", { 0.5, 39.9, 0.8, -60.5 },
      { { 1, -40, 40 }, { 3, -140, -60 }, { 5, -100, -20 } }, {} },

    // Raising the reference level by 80 dB scales the impulse response by 1e-4.
    { "impulse responses scaled by 1e-4", { 1.0e-4, 80, 1.3e-4, 0 },
      { { 1, 40, 120 } }, { 0, 2, 4 } },

    { "impulse responses that clip", { 3.7, 80, 12.0, 0 },
      { { 1, 40, 120 } }, { 0, 2, 4 } },
};

class PlotPanelAxes : public ::testing::TestWithParam<AxisCase>
{
};

void expectFixedTimeAxis (const FigureComponent& f, int index, const char* name)
{
    EXPECT_EQ (f.yMin, -1.0) << name << ", figure " << index + 1;
    EXPECT_EQ (f.yMax, 1.0) << name << ", figure " << index + 1;
}

void expectFittedTimeAxis (const FigureComponent& f, int index, const char* name)
{
    const auto largest = largestMagnitude (f.curves->y);
    EXPECT_EQ (f.yMin, -f.yMax) << name << ", figure " << index + 1 << ": symmetric about 0";
    EXPECT_GE (f.yMax, largest) << name << ", figure " << index + 1;
    EXPECT_LE (f.yMax, 1.25 * largest) << name << ", figure " << index + 1 << ": fitted to " << largest;

    // Labelled ticks within the limits, at least three of them.
    int ticks = 0;
    for (auto v : f.yTickValues)
        ticks += v >= f.yMin && v <= f.yMax ? 1 : 0;
    EXPECT_GE (ticks, 3) << name << ", figure " << index + 1;

    // A window drawn with the impulse response reaches the top of the axis,
    // as it does on the fixed range.
    if (f.curves->next != nullptr)
    {
        EXPECT_NEAR (largestMagnitude (f.curves->next->y), f.yMax, 1e-9 * f.yMax) << name << ", figure " << index + 1;
    }
}

TEST_P (PlotPanelAxes, VerticalLimitsShowTheMainCurve)
{
    const auto& c = GetParam();
    Panel p;
    updatePlots (p.grid, designWith (c.levels), {}, true);

    for (const auto& e : c.levelAxes)
    {
        const auto& f = p.grid.getFigure (e.figure);
        EXPECT_EQ (f.yMin, e.lo) << c.name << ", figure " << e.figure + 1;
        EXPECT_EQ (f.yMax, e.hi) << c.name << ", figure " << e.figure + 1;
        EXPECT_EQ (f.y2Min, -1.0) << "the phase axis stays";
        EXPECT_EQ (f.y2Max, 1.0) << "the phase axis stays";
    }

    for (int index : { 0, 2, 4 })
    {
        const auto& f = p.grid.getFigure (index);
        if (std::find (c.fittedTimeAxes.begin(), c.fittedTimeAxes.end(), index) != c.fittedTimeAxes.end())
            expectFittedTimeAxis (f, index, c.name);
        else
            expectFixedTimeAxis (f, index, c.name);
    }

    // The limits come back to the fixed ranges once the data fits them, also
    // when the grid (fs, nfft) did not change.
    updatePlots (p.grid, designWith ({}), {}, false);
    for (int index : { 0, 2, 4 })
        expectFixedTimeAxis (p.grid.getFigure (index), index, c.name);
    for (const auto& [index, lo, hi] : { Expected { 1, 40, 120 }, Expected { 3, -60, 20 }, Expected { 5, 40, 120 } })
    {
        EXPECT_EQ (p.grid.getFigure (index).yMin, lo) << c.name << ", back, figure " << index + 1;
        EXPECT_EQ (p.grid.getFigure (index).yMax, hi) << c.name << ", back, figure " << index + 1;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, PlotPanelAxes, ::testing::ValuesIn (axisCases),
                          [] (const auto& p) { return "case" + std::to_string (p.index); });

// Without magnitudes shown, the level axes keep their fixed ranges.
TEST (PlotPanelAxesView, HiddenMagnitudesLeaveTheFixedRanges)
{
    Panel p;
    updatePlots (p.grid, designWith ({ 0.5, 0, 0.8, 50 }), { false, true, false }, true);

    EXPECT_EQ (p.grid.getFigure (1).yMin, 40.0);
    EXPECT_EQ (p.grid.getFigure (3).yMax, 20.0);
    EXPECT_EQ (p.grid.getFigure (5).yMax, 120.0);
}

// As painted: the impulse response of a high reference level fills most of
// the plot's height instead of lying flat on the zero line, and a measurement
// at 0 dB shows in its frequency plot.
TEST (PlotPanelAxesView, ScaledDownMeasurementIsSeenInThePicture)
{
    Panel p;
    updatePlots (p.grid, designWith ({ 1.0e-4, 0, 1.0e-4, 0 }), {}, true);
    const auto image = test::paintComponent (p.grid);
    const auto mainColour = p.lookAndFeel.findColour (colourIds::curveMain);

    for (int index : { 0, 1 })
    {
        const auto& f = p.grid.getFigure (index);
        const auto area = juce::Rectangle<int> (static_cast<int> (f.marginLeft) + 2, static_cast<int> (f.marginTop) + 2,
                                                static_cast<int> (f.plotAreaWidth()) - 4,
                                                static_cast<int> (f.plotAreaHeight()) - 4)
                              + f.getPosition();
        const auto ink = test::inkBounds (image, area, mainColour, 20);
        ASSERT_FALSE (ink.isEmpty()) << "figure " << index + 1 << ": no curve in view";

        if (index == 0)
        {
            EXPECT_GT (ink.getHeight(), area.getHeight() / 3) << "figure 1: the impulse response lies flat";
        }
    }
}

} // namespace
} // namespace kelvo
