/*
 * Checks the tick and grid values a FigureComponent computes from its limits and steps, and how
 * yyaxis, axis, ylabel, plot, semilogx and hold route limits, labels and curves. Each AxesCase
 * gives a setUp that configures a fresh figure and the five value arrays expected afterwards; one
 * parameterised test compares all five. Expected arrays are built with range and decadeGrid rather
 * than written out. Cases that change a step after axis has run call updateTicks and updateGrid
 * again, so the arrays are recomputed with the new steps.
 */
#include "plot/FigureComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace kelvo
{
namespace
{

using Values = std::vector<double>;

// Each value is first + i * step rather than a running sum, so rounding does not build up; range
// (-120, 10, 14) gives -120, -110, ..., 10.
Values range (double first, double step, int count)
{
    Values v;
    for (int i = 0; i < count; ++i)
        v.push_back (first + i * step);
    return v;
}

// Yields the multiples 1..9 of each power of ten from 10^firstExponent, for the given number of
// decades; decadeGrid (1, 4) gives 10, 20, ..., 90, 100, ..., 90000, 36 values.
Values decadeGrid (int firstExponent, int decades)
{
    Values v;
    for (int k = firstExponent; k < firstExponent + decades; ++k)
        for (int j = 1; j <= 9; ++j)
            v.push_back (j * std::pow (10.0, k));
    return v;
}

// ASSERT_EQ on the sizes returns from this helper at once on a mismatch, so the loop never indexes
// past the shorter array.
void expectValues (const juce::Array<double>& actual, const Values& expected, const char* what)
{
    ASSERT_EQ (actual.size(), static_cast<int> (expected.size())) << what;

    // The tolerance is 1e-6 of the expected value, but never below 1e-6: 20000 allows 0.02, while
    // 0 and 0.125 both allow 1e-6.
    for (int i = 0; i < actual.size(); ++i)
        EXPECT_NEAR (actual[i], expected[static_cast<std::size_t> (i)],
                     1e-6 * std::max (1.0, std::abs (expected[static_cast<std::size_t> (i)])))
            << what << " #" << i;
}

// One row of the parameterised test: an empty vector means that array is expected to hold no
// values at all.
struct AxesCase
{
    const char* name;
    std::function<void (FigureComponent&)> setUp;
    Values xTicks, yTicks, y2Ticks, xGrid, yGrid;
};

// The steps are set before axis, so the ticks and grid that axis computes already use them. With
// xMax = 4096 / 48000 * 1000 = 85.33, the ticks are 0..80 in steps of 10, 9 values.
void linearTimeFigure (FigureComponent& f, double xMax)
{
    f.xScale = FigureComponent::linear;
    f.xTickStep = 10;
    f.yTickStep = 0.5;
    f.xGridStep = 10;
    f.yGridStep = 0.125;
    f.axis (0, xMax, -1, 1);
}

// Both calls to axis use the same horizontal limits; switching back to Left means any later call
// in a setUp applies to the left axis.
void logWithRightAxis (FigureComponent& f, double lo, double hi, double lo2, double hi2)
{
    f.axis (10, 20000, lo, hi);
    f.yyaxis ("Right");
    f.axis (10, 20000, lo2, hi2);
    f.yyaxis ("Left");
}

constexpr double inf = std::numeric_limits<double>::infinity();

const std::vector<AxesCase> axesCases {
    { "new figure: logarithmic 10..20000, -120..10",
      [] (FigureComponent&) {},
      { 10, 100, 1000, 10000 }, range (-120, 10, 14), {}, decadeGrid (1, 4), range (-120, 10, 14) },

    { "linear 0..85.33 ms, -1..1",
      [] (FigureComponent& f) { linearTimeFigure (f, 4096.0 / 48000.0 * 1000.0); },
      range (0, 10, 9), { -1, -0.5, 0, 0.5, 1 }, {}, range (0, 10, 9), range (-1, 0.125, 17) },

    { "right axis -1..1 against left 40..120 step 10",
      [] (FigureComponent& f) { logWithRightAxis (f, 40, 120, -1, 1); },
      { 10, 100, 1000, 10000 }, range (40, 10, 9), range (-1, 0.25, 9), decadeGrid (1, 4), range (40, 10, 9) },

    { "right axis -180..180 against left -60..60",
      [] (FigureComponent& f) { logWithRightAxis (f, -60, 60, -180, 180); },
      { 10, 100, 1000, 10000 }, range (-60, 10, 13), range (-180, 30, 13), decadeGrid (1, 4), range (-60, 10, 13) },

    { "upper limit an exact power of ten gets no tick of its own",
      [] (FigureComponent& f) { f.axis (10, 10000, -120, 10); },
      { 10, 100, 1000 }, range (-120, 10, 14), {}, decadeGrid (1, 3), range (-120, 10, 14) },

    { "upper limit 24000",
      [] (FigureComponent& f) { f.axis (10, 24000, 40, 120); },
      { 10, 100, 1000, 10000 }, range (40, 10, 9), {}, decadeGrid (1, 4), range (40, 10, 9) },

    { "lower limit below 10 starts a decade earlier",
      [] (FigureComponent& f) { f.axis (2, 200, 0, 10); },
      { 1, 10, 100 }, range (0, 10, 2), {}, decadeGrid (0, 3), range (0, 10, 2) },

    { "zero horizontal steps: no horizontal ticks or vertical grid lines",
      [] (FigureComponent& f) {
          // The steps are zeroed after axis has run, so the ticks and grid are recomputed
          // explicitly.
          linearTimeFigure (f, 80);
          f.xTickStep = 0;
          f.xGridStep = 0;
          f.updateTicks();
          f.updateGrid();
      },
      {}, { -1, -0.5, 0, 0.5, 1 }, {}, {}, range (-1, 0.125, 17) },

    { "zero vertical tick step: no left and no right ticks",
      [] (FigureComponent& f) {
          logWithRightAxis (f, 40, 120, -1, 1);
          f.yTickStep = 0;
          f.yGridStep = 0;
          f.updateTicks();
          f.updateGrid();
      },
      { 10, 100, 1000, 10000 }, {}, {}, decadeGrid (1, 4), {} },

    { "equal right limits give no right ticks",
      [] (FigureComponent& f) { logWithRightAxis (f, 40, 120, 1, 1); },
      { 10, 100, 1000, 10000 }, range (40, 10, 9), {}, decadeGrid (1, 4), range (40, 10, 9) },

    { "equal left limits give no right ticks",
      [] (FigureComponent& f) { logWithRightAxis (f, 50, 50, -1, 1); },
      { 10, 100, 1000, 10000 }, { 50 }, {}, decadeGrid (1, 4), { 50 } },

    { "an infinite time limit (fs of 0) gives no horizontal ticks instead of hanging",
      [] (FigureComponent& f) { linearTimeFigure (f, inf); },
      {}, { -1, -0.5, 0, 0.5, 1 }, {}, {}, range (-1, 0.125, 17) },

    { "a zero lower frequency limit gives no decades instead of hanging",
      [] (FigureComponent& f) { f.axis (0, 24000, 40, 120); },
      {}, range (40, 10, 9), {}, {}, range (40, 10, 9) },

    { "a step far below the span gives no lines instead of exhausting memory",
      [] (FigureComponent& f) {
          // A span of 80 with a step of 1e-12 would mean about 8e13 grid lines; the case expects
          // an empty x grid instead.
          linearTimeFigure (f, 80);
          f.xGridStep = 1e-12;
          f.updateGrid();
      },
      range (0, 10, 9), { -1, -0.5, 0, 0.5, 1 }, {}, {}, range (-1, 0.125, 17) },
};

class FigureAxes : public ::testing::TestWithParam<AxesCase>
{
};

// setUp runs on a default-constructed figure, so cases that skip axis see the default logarithmic
// 10..20000 and -120..10 limits.
TEST_P (FigureAxes, TickAndGridValues)
{
    FigureComponent figure;
    GetParam().setUp (figure);

    expectValues (figure.xTickValues, GetParam().xTicks, "x ticks");
    expectValues (figure.yTickValues, GetParam().yTicks, "left ticks");
    expectValues (figure.y2TickValues, GetParam().y2Ticks, "right ticks");
    expectValues (figure.xGridValues, GetParam().xGrid, "x grid");
    expectValues (figure.yGridValues, GetParam().yGrid, "y grid");
}

// Case names contain spaces and punctuation that gtest does not accept in test names, so the index
// is used instead.
INSTANTIATE_TEST_SUITE_P (Cases, FigureAxes, ::testing::ValuesIn (axesCases),
                          [] (const auto& p) { return "case" + std::to_string (p.index); });

TEST (FigureAxesRight, AxisOnTheRightRecomputesTicksButNotTheGrid)
{
    FigureComponent figure;
    // These are the grid values of a new figure, captured before the right axis is set.
    const auto gridBefore = figure.xGridValues;
    const auto yGridBefore = figure.yGridValues;

    figure.yyaxis ("Right");
    figure.axis (10, 1000, -5, 5);

    EXPECT_EQ (figure.xGridValues, gridBefore);
    EXPECT_EQ (figure.yGridValues, yGridBefore);
    // Only 10 and 100 appear: the upper limit 1000 is an exact power of ten, so it gets no tick of
    // its own.
    expectValues (figure.xTickValues, { 10, 100 }, "x ticks");
    // The left limits stay at their defaults, because axis applied to the right side selected by
    // yyaxis.
    EXPECT_EQ (figure.yMin, -120.0);
    EXPECT_EQ (figure.yMax, 10.0);
    EXPECT_EQ (figure.y2Min, -5.0);
    EXPECT_EQ (figure.y2Max, 5.0);
    EXPECT_FALSE (figure.y2TickValues.isEmpty());
}

TEST (FigureAxesRight, YyaxisSelectsTheSideThatLabelsAndLimitsGoTo)
{
    FigureComponent figure;

    figure.yyaxis ("Right");
    figure.ylabel ("right");
    EXPECT_EQ (figure.yLabelRight, "right");
    EXPECT_TRUE (figure.yLabelLeft.isEmpty());

    figure.yyaxis ("Left");
    figure.ylabel ("left");
    EXPECT_EQ (figure.yLabelLeft, "left");
    EXPECT_EQ (figure.yLabelRight, "right");
    EXPECT_TRUE (figure.hasRightAxis) << "selecting the left axis keeps the right one in use";

    // Lowercase "left" does not match, so the right axis (1) stays current.
    figure.yyaxis ("left");
    EXPECT_EQ (figure.currentAxis, 1) << "only the exact text Left selects the left axis";

    figure.plot ({ 0, 1 }, { 0, 1 }, juce::Colours::red);
    ASSERT_NE (figure.curves, nullptr);
    EXPECT_EQ (figure.curves->axis, 1) << "a new curve goes to the current axis";
}

TEST (FigureAxesRight, PlotAndSemilogxSetTheScaleAndHoldDecidesWhatStays)
{
    FigureComponent figure;
    const Matrix x { 1, 2, 3 }, y { 4, 5, 6 };

    // Without hold, the second plot replaces the first, which leaves one green curve.
    figure.plot (x, y, juce::Colours::red);
    figure.plot (x, y, juce::Colours::green);
    EXPECT_EQ (figure.xScale, FigureComponent::linear);
    ASSERT_EQ (figure.getNumCurves(), 1);
    EXPECT_EQ (figure.curves->colour, juce::Colours::green);

    figure.hold = true;
    figure.semilogx (x, y, juce::Colours::blue);
    EXPECT_EQ (figure.xScale, FigureComponent::logarithmic);
    ASSERT_EQ (figure.getNumCurves(), 2);
    // The curves form a list with the earliest first; the held semilogx curve is appended after
    // the green one.
    EXPECT_EQ (figure.curves->colour, juce::Colours::green);
    EXPECT_EQ (figure.curves->next->colour, juce::Colours::blue);
    EXPECT_EQ (figure.curves->next->x, x);
    EXPECT_EQ (figure.curves->next->y, y);

    figure.clearCurves();
    EXPECT_EQ (figure.getNumCurves(), 0);
}

} // namespace
} // namespace kelvo
