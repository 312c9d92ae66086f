// The time axes of the main plots: their tick step follows the span in view
// and the plot's width, in steps of 1, 2, 5 x 10^k ms, so that the labels
// never run together; 10 ms where that fits.
#include "FigureImages.h"
#include "plot/PlotPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo
{
namespace
{

using test::FigureLookAndFeel;

const juce::Colour textColour (FigureLookAndFeel::text);

// A time figure of the main plots, set up as the plot panel sets it up.
struct TimeFigure
{
    TimeFigure (int row, double nfft, int width, int height)
    {
        figure.setLookAndFeel (&lookAndFeel);
        setUpFigure (figure, 2 * row);
        const auto T = nfft / 48000.0 * 1000.0;
        figure.axis (0.0, row == 2 ? 2.0 * T : T, -1.0, 1.0);
        figure.setSize (width, height);
    }

    ~TimeFigure() { figure.setLookAndFeel (nullptr); }

    FigureLookAndFeel lookAndFeel;
    FigureComponent figure;
};

bool inSeries (double step)
{
    const auto mantissa = step / std::pow (10.0, std::floor (std::log10 (step) + 1e-9));
    return std::abs (mantissa - 1) < 1e-6 || std::abs (mantissa - 2) < 1e-6 || std::abs (mantissa - 5) < 1e-6;
}

// The horizontal pixel columns of the figure where the ticks in view lie.
std::vector<double> tickColumns (const FigureComponent& f)
{
    std::vector<double> columns;
    const auto wp = f.plotAreaWidth();
    for (auto v : f.xTickValues)
        if (v >= f.xMin && v <= f.xMax)
            columns.push_back (f.marginLeft + wp * (v - f.xMin) / (f.xMax - f.xMin) * f.zoomX + f.panX);
    return columns;
}

// True when the band holds text ink within two pixels of the column.
bool inkAt (const juce::Image& image, juce::Rectangle<int> band, double column)
{
    return test::countNear (image, band.withX (juce::roundToInt (column) - 2).withWidth (5), textColour, 100) > 0;
}

// True when some column between a and b is free of text ink over the band.
bool blankColumnBetween (const juce::Image& image, juce::Rectangle<int> band, double a, double b)
{
    for (int x = juce::roundToInt (a) + 1; x < juce::roundToInt (b); ++x)
        if (test::countNear (image, band.withX (x).withWidth (1), textColour, 100) == 0)
            return true;
    return false;
}

// Checks that the tick labels of the figure, as painted, stand apart: the
// labels drawn are centred on their ticks, at least minimumLabels of them,
// each pair of neighbours with a blank column between them.
void expectReadableLabels (FigureComponent& f, int minimumLabels, const std::string& what)
{
    const auto image = test::paintComponent (f);
    const juce::Rectangle<int> band (0, f.getHeight() - static_cast<int> (f.marginBottom) + 2, f.getWidth(), 14);

    std::vector<double> drawn;
    for (auto column : tickColumns (f))
        if (inkAt (image, band, column))
            drawn.push_back (column);

    EXPECT_GE (static_cast<int> (drawn.size()), minimumLabels) << what;
    for (std::size_t i = 1; i < drawn.size(); ++i)
        EXPECT_TRUE (blankColumnBetween (image, band, drawn[i - 1], drawn[i]))
            << what << ": the labels at columns " << drawn[i - 1] << " and " << drawn[i] << " run together";
}

struct AxisCase
{
    const char* name;
    int row;            // 0 .. 2
    double nfft;
    int width;          // of the figure; the main window at 1024 x 768 gives about 330
    double step;        // the expected step in ms, or 0 for any readable one
};

class FigureTimeAxis : public ::testing::TestWithParam<AxisCase>
{
};

TEST_P (FigureTimeAxis, LabelsStandApartInStepsOfOneTwoFive)
{
    const auto& c = GetParam();
    TimeFigure t (c.row, c.nfft, c.width, 240);
    auto& f = t.figure;

    const auto step = f.xTickStepInUse();
    EXPECT_EQ (f.xTickStep, 10.0) << "the set-up step stays";
    EXPECT_GE (step, 10.0) << "never finer than 10 ms in the full view";
    EXPECT_TRUE (inSeries (step)) << step;
    if (c.step > 0)
    {
        EXPECT_DOUBLE_EQ (step, c.step);
    }

    // The grid follows the ticks, so it never fills the plot.
    ASSERT_GE (f.xGridValues.size(), 2);
    const auto gridPixels = (f.xGridValues[1] - f.xGridValues[0]) * f.plotAreaWidth() / (f.xMax - f.xMin);
    EXPECT_GE (gridPixels, 10.0);
    EXPECT_DOUBLE_EQ (f.xTickValues.getFirst(), 0.0);

    expectReadableLabels (f, 2, c.name);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FigureTimeAxis,
    ::testing::Values (AxisCase { "IR 4096, row 1, 1024 px window", 0, 4096, 330, 10 },
                       AxisCase { "IR 4096, row 3, 1024 px window", 2, 4096, 330, 0 },
                       AxisCase { "IR 4096, row 3, full-width plots", 2, 4096, 509, 10 },
                       AxisCase { "IR 8192, row 1, 1024 px window", 0, 8192, 330, 0 },
                       AxisCase { "IR 8192, row 3, 1024 px window", 2, 8192, 330, 0 },
                       AxisCase { "IR 16384, row 3, 1024 px window", 2, 16384, 330, 0 },
                       AxisCase { "IR 65536, row 1, 1024 px window", 0, 65536, 330, 0 },
                       AxisCase { "IR 65536, row 3, 1024 px window", 2, 65536, 330, 0 },
                       AxisCase { "IR 65536, row 3, 700 px window", 2, 65536, 167, 0 },
                       AxisCase { "IR 4096, row 1, 700 px window", 0, 4096, 167, 0 },
                       AxisCase { "IR 65536, row 1, wide screen", 0, 65536, 1200, 0 }),
    [] (const auto& p) { return "case" + std::to_string (p.index); });

TEST (FigureTimeAxisView, StepFollowsTheWidthAndTheZoom)
{
    TimeFigure t (0, 65536, 330, 240);
    auto& f = t.figure;
    const auto full = f.xTickStepInUse();

    // Wider: a finer step fits; narrower: a coarser one is needed.
    f.setSize (1200, 240);
    const auto wide = f.xTickStepInUse();
    EXPECT_LT (wide, full);
    f.setSize (167, 240);
    EXPECT_GT (f.xTickStepInUse(), full);
    f.setSize (330, 240);
    EXPECT_EQ (f.xTickStepInUse(), full);

    // Zoomed in eightfold about the middle, the step may go below 10 ms; the
    // ticks are those in view, and their labels stand apart.
    f.zoomAbout (200, 100, 8.0);
    const auto zoomed = f.xTickStepInUse();
    EXPECT_LT (zoomed, full);
    EXPECT_GE (zoomed, 10.0 / 8.0 - 1e-12);
    EXPECT_TRUE (inSeries (zoomed)) << zoomed;
    const auto visibleFrom = f.xMin + (-f.panX / (f.plotAreaWidth() * f.zoomX)) * (f.xMax - f.xMin);
    const auto visibleTo = visibleFrom + (f.xMax - f.xMin) / f.zoomX;
    ASSERT_FALSE (f.xTickValues.isEmpty());
    EXPECT_GE (f.xTickValues.getFirst(), visibleFrom - 1e-9);
    EXPECT_LE (f.xTickValues.getLast(), visibleTo + 1e-9);
    EXPECT_LT (f.xTickValues.getFirst() - zoomed, visibleFrom) << "the first tick in view is there";
    expectReadableLabels (f, 3, "zoomed 8x");

    // Panning moves the ticks in view along.
    const auto firstBefore = f.xTickValues.getFirst();
    f.mouseDown (test::mouseAt (f, 200, 100));
    f.mouseDrag (test::mouseAt (f, 100, 100));
    EXPECT_GT (f.xTickValues.getFirst(), firstBefore);
    expectReadableLabels (f, 3, "zoomed and panned");

    // Deep in, the labels take decimals and still stand apart.
    f.zoomAbout (200, 100, FigureComponent::maxZoom);
    EXPECT_LT (f.xTickStepInUse(), 1.0);
    expectReadableLabels (f, 2, "at the largest zoom");

    f.resetView();
    EXPECT_EQ (f.xTickStepInUse(), full);
    EXPECT_DOUBLE_EQ (f.xTickValues.getFirst(), 0.0);
}

TEST (FigureTimeAxisView, FiguresWithoutTheOptionKeepTheirSteps)
{
    FigureComponent f;
    f.xScale = FigureComponent::linear;
    f.axis (0, 1365.33, -1, 1);
    f.setSize (330, 240);
    f.zoomAbout (200, 100, 4.0);
    EXPECT_EQ (f.xTickStepInUse(), 10.0);
    EXPECT_EQ (f.xTickValues.size(), 137);
    EXPECT_EQ (f.xGridValues.size(), 137);
}

} // namespace
} // namespace kelvo
