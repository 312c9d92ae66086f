// The vertical axes of a figure: their tick steps follow the span in view as
// the horizontal time axes' do, only the labels of values in view are drawn,
// and the horizontal labels keep clear of the right axis's labels.
#include "FigureImages.h"
#include "plot/PlotPanel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kelvo
{
namespace
{

using test::FigureLookAndFeel;

const juce::Colour textColour (FigureLookAndFeel::text);

// A figure of the main plots (0 .. 5), set up as the plot panel sets it up.
struct PanelFigure
{
    PanelFigure (int index, int width, int height)
    {
        figure.setLookAndFeel (&lookAndFeel);
        setUpFigure (figure, index);
        figure.setSize (width, height);
    }

    ~PanelFigure() { figure.setLookAndFeel (nullptr); }

    FigureLookAndFeel lookAndFeel;
    FigureComponent figure;
};

// The values of an axis from lo (bottom) to hi (top) at the top and the
// bottom edge of the plot area, for the figure's zoom and pan.
juce::Range<double> visibleValues (const FigureComponent& f, double lo, double hi)
{
    const auto hp = std::trunc (f.plotAreaHeight());
    const auto valueAt = [&] (double y) { return hi - (y - f.panY) / (hp * f.zoomY) * (hi - lo); };
    return { valueAt (hp), valueAt (0.0) };
}

double pixelsPerUnit (const FigureComponent& f, double lo, double hi)
{
    return std::trunc (f.plotAreaHeight()) * f.zoomY / (hi - lo);
}

bool inSeries (double step)
{
    const auto mantissa = step / std::pow (10.0, std::floor (std::log10 (step) + 1e-9));
    return std::abs (mantissa - 1) < 1e-6 || std::abs (mantissa - 2) < 1e-6 || std::abs (mantissa - 5) < 1e-6;
}

// The ticks of one vertical axis: all in view, at least minimum of them,
// evenly spaced by a step of the series, their labels at least 14 pixels
// (a line of the labels' 12-pixel font and a gap) apart.
void expectTicksOfTheView (const FigureComponent& f, const juce::Array<double>& ticks, double lo, double hi,
                           int minimum, const std::string& what)
{
    const auto view = visibleValues (f, lo, hi);
    const auto slack = 1e-9 * (hi - lo);

    for (auto v : ticks)
        EXPECT_TRUE (v >= view.getStart() - slack && v <= view.getEnd() + slack)
            << what << ": tick " << v << " outside the view " << view.getStart() << " .. " << view.getEnd();

    ASSERT_GE (ticks.size(), minimum) << what << ": view " << view.getStart() << " .. " << view.getEnd();
    if (ticks.size() < 2)
        return;

    const auto step = ticks[1] - ticks[0];
    EXPECT_GE (step * pixelsPerUnit (f, lo, hi), 14.0) << what << ": labels " << step << " apart";

    for (int i = 2; i < ticks.size(); ++i)
        EXPECT_NEAR (ticks[i] - ticks[i - 1], step, 1e-9 * step) << what;

    if (what.find ("right") == std::string::npos)
    {
        EXPECT_TRUE (inSeries (step)) << what << ": step " << step;
    }
}

struct ZoomCase
{
    const char* name;
    int figure;            // 0 .. 5 of the plot panel
    int wheelSteps;        // notches upwards
    double at;             // where the wheel turns: fraction of the plot height from its top
};

class FigureVerticalZoom : public ::testing::TestWithParam<ZoomCase>
{
};

TEST_P (FigureVerticalZoom, StepsFollowTheSpanInView)
{
    const auto& c = GetParam();
    PanelFigure p (c.figure, 500, 252);
    auto& f = p.figure;
    const auto x = static_cast<float> (f.marginLeft + f.plotAreaWidth() / 2.0);
    const auto y = static_cast<float> (f.marginTop + c.at * f.plotAreaHeight());

    for (int i = 0; i < c.wheelSteps; ++i)
        f.mouseWheelMove (test::mouseAt (f, x, y), test::wheel (50.0f / 256.0f));

    expectTicksOfTheView (f, f.yTickValues, f.yMin, f.yMax, 3, std::string (c.name) + ", left");

    // The right axis's labels show two decimals: its step is 0.01 at the
    // finest, so a view narrower than a few of them may hold none.
    if (f.hasRightAxis)
    {
        const auto rightView = visibleValues (f, f.y2Min, f.y2Max);
        const auto minimum = rightView.getLength() >= 0.03 ? 2 : 0;
        expectTicksOfTheView (f, f.y2TickValues, f.y2Min, f.y2Max, minimum, std::string (c.name) + ", right");
    }

    // The grid follows the ticks: no closer than the ticks, and in view.
    const auto view = visibleValues (f, f.yMin, f.yMax);
    ASSERT_GE (f.yGridValues.size(), 2) << c.name;
    EXPECT_LE (f.yGridValues[1] - f.yGridValues[0], f.yTickValues[1] - f.yTickValues[0] + 1e-12) << c.name;
    EXPECT_GE ((f.yGridValues[1] - f.yGridValues[0]) * pixelsPerUnit (f, f.yMin, f.yMax), 8.0) << c.name;
    for (auto v : f.yGridValues)
        EXPECT_TRUE (v >= view.getStart() - 1e-9 && v <= view.getEnd() + 1e-9) << c.name << ": grid " << v;

    // No label is drawn in the margin above the plot area: the topmost label
    // in view may reach 7 pixels above it, no further.
    const auto image = test::paintComponent (f);
    const auto topMargin = static_cast<int> (f.marginTop) - 7;
    EXPECT_EQ (test::countNear (image, { 0, 0, static_cast<int> (f.marginLeft), topMargin }, textColour, 100), 0)
        << c.name << ": a left label above the plot";
    const auto rightColumn = static_cast<int> (f.marginLeft + f.plotAreaWidth());
    EXPECT_EQ (test::countNear (image, { rightColumn, 0, 32, topMargin }, textColour, 100), 0)
        << c.name << ": a right label above the plot";

    // Nor a horizontal label left of the plot area, below the left axis's
    // labels: unzoomed, the first label is centred on the left edge.
    const auto belowPlot = static_cast<int> (f.marginTop + f.plotAreaHeight()) + 6;
    EXPECT_EQ (test::countNear (image, { 0, belowPlot, static_cast<int> (f.marginLeft) - 9, 7 }, textColour, 100), 0)
        << c.name << ": a horizontal label left of the plot";
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FigureVerticalZoom,
    ::testing::Values (ZoomCase { "Level, unzoomed", 0, 0, 0.5 },
                       ZoomCase { "Level, five steps at the centre", 0, 5, 0.5 },
                       ZoomCase { "Level, five steps near the top", 0, 5, 0.1 },
                       ZoomCase { "Level, five steps at the top edge", 0, 5, 0.03 },
                       ZoomCase { "Level, twelve steps near the bottom", 4, 12, 0.8 },
                       ZoomCase { "Level, as far as the zoom goes", 2, 60, 0.37 },
                       ZoomCase { "Magnitude, unzoomed", 1, 0, 0.5 },
                       ZoomCase { "Magnitude, five steps at the centre", 1, 5, 0.5 },
                       ZoomCase { "Magnitude, five steps near the top", 3, 5, 0.15 },
                       ZoomCase { "Magnitude, five steps at the top edge", 1, 5, 0.05 },
                       ZoomCase { "Magnitude, ten steps at the third", 5, 10, 0.3 },
                       ZoomCase { "Magnitude, as far as the zoom goes", 1, 60, 0.61 }),
    [] (const auto& p) { return "case" + std::to_string (p.index); });

// Unzoomed, the steps are the ones the figures are set up with wherever
// their labels fit, and coarser where the plot is too low for them.
TEST (FigureVerticalSteps, UnzoomedStepsAreTheSetUpStepsWhereTheyFit)
{
    for (const auto& [index, height, first, step] : { std::tuple { 0, 252, -1.0, 0.5 }, std::tuple { 1, 252, 40.0, 10.0 },
                                                      std::tuple { 3, 252, -60.0, 10.0 }, std::tuple { 1, 130, 40.0, 20.0 },
                                                      std::tuple { 0, 90, -1.0, 1.0 } })
    {
        PanelFigure p (index, 500, height);
        const auto& ticks = p.figure.yTickValues;
        ASSERT_GE (ticks.size(), 2) << "figure " << index + 1 << ", height " << height;
        EXPECT_DOUBLE_EQ (ticks[0], first) << "figure " << index + 1 << ", height " << height;
        EXPECT_DOUBLE_EQ (ticks[1] - ticks[0], step) << "figure " << index + 1 << ", height " << height;
        EXPECT_DOUBLE_EQ (ticks.getLast(), p.figure.yMax) << "figure " << index + 1 << ", height " << height;
    }
}

// Double-clicking shows the whole again, with the unzoomed steps.
TEST (FigureVerticalSteps, ResetViewRestoresTheSteps)
{
    PanelFigure p (1, 500, 252);
    auto& f = p.figure;
    const auto before = f.yTickValues;
    const auto rightBefore = f.y2TickValues;

    for (int i = 0; i < 5; ++i)
        f.mouseWheelMove (test::mouseAt (f, 200, 100), test::wheel (50.0f / 256.0f));
    EXPECT_NE (f.yTickValues, before);

    f.mouseDoubleClick (test::mouseAt (f, 200, 100, 2));
    EXPECT_EQ (f.yTickValues, before);
    EXPECT_EQ (f.y2TickValues, rightBefore);
}

// A frequency figure of every width from the narrowest the main window gives
// its plots (at 700 x 500) up: the horizontal labels end at least two blank
// columns before the right axis's bottom label "-1.00" begins.
TEST (FigureVerticalLabels, HorizontalLabelsKeepClearOfTheRightAxisLabel)
{
    for (int index : { 1, 3 })
    {
        for (int width = 150; width <= 420; ++width)
        {
            PanelFigure p (index, width, 130);
            auto& f = p.figure;
            const auto image = test::paintComponent (f);
            const auto bottom = static_cast<int> (f.marginTop + f.plotAreaHeight());
            const auto plotRight = static_cast<int> (f.marginLeft + f.plotAreaWidth());

            // Rows that only the right label reaches (beside the plot area),
            // and rows that only the horizontal tick labels reach.
            const auto rightLabel = test::inkBounds (image, { plotRight, bottom - 5, 34, 6 }, textColour);
            const auto tickLabels = test::inkBounds (image, { 0, bottom + 6, f.getWidth(), 6 }, textColour);
            ASSERT_FALSE (rightLabel.isEmpty()) << "figure " << index + 1 << ", width " << width;
            ASSERT_FALSE (tickLabels.isEmpty()) << "figure " << index + 1 << ", width " << width;

            EXPECT_LE (tickLabels.getRight(), rightLabel.getX() - 2)
                << "figure " << index + 1 << ", width " << width << ": a horizontal label touches \"-1.00\"";
        }
    }
}

} // namespace
} // namespace kelvo
