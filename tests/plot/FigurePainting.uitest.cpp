#include "FigureImages.h"
#include "plot/FigureComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace kelvo
{
namespace
{

using test::countNear;
using test::FigureLookAndFeel;
using test::inkBounds;
using test::inkColumnGroups;
using test::paintComponent;

const juce::Colour red (0xffff0000);
const juce::Colour blue (0xff0000ff);
const juce::Colour textColour (FigureLookAndFeel::text);
const juce::Colour background (FigureLookAndFeel::background);
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// A 600 x 400 figure: the plot area is at (45, 20), 525 x 350 pixels, or 505
// wide on a logarithmic scale with a right axis.
class FigurePainting : public ::testing::Test
{
protected:
    FigurePainting() { figure.setLookAndFeel (&lookAndFeel); }
    ~FigurePainting() override { figure.setLookAndFeel (nullptr); }

    juce::Image paint() { return paintComponent (figure); }

    FigureLookAndFeel lookAndFeel;
    FigureComponent figure;
};

const juce::Rectangle<int> plotArea (45, 20, 525, 350);

TEST_F (FigurePainting, CurvesAreClippedToThePlotArea)
{
    figure.plot ({ -5, 15 }, { 0, 0 }, red);          // wider than the limits
    figure.hold = true;
    figure.plot ({ 5, 5 }, { -3, 3 }, red);           // taller than the limits
    figure.plot ({ 2, 8 }, { 5, 5 }, red);            // wholly above the plot
    figure.axis (0, 10, -1, 1);

    const auto image = paint();

    EXPECT_EQ (countNear (image, image.getBounds(), red) - countNear (image, plotArea, red), 0)
        << "no curve pixel outside the plot area";
    EXPECT_GT (countNear (image, { 45, 194, 3, 2 }, red), 0) << "the wide line reaches the left edge";
    EXPECT_GT (countNear (image, { 567, 194, 3, 2 }, red), 0) << "and the right edge";
    EXPECT_GT (countNear (image, { 306, 20, 3, 3 }, red), 0) << "the tall line reaches the top";
    EXPECT_GT (countNear (image, { 306, 367, 3, 3 }, red), 0) << "and the bottom";
}

struct ReplacementCase
{
    const char* name;
    bool logarithmic;
    Matrix x, y;
    juce::Rectangle<int> mustHaveCurve;  // in component pixels
};

// Log scale 10..20000, left axis -120..10: X (v) = 525 (log10 v - 1) / 3.30103, Y (v) = 350 (10 - v) / 130.
// Linear scale 0..10, -1..1: X (v) = 52.5 v, Y (v) = 175 (1 - v).
const std::vector<ReplacementCase> replacementCases {
    // First frequency 0: the curve enters from the position of 0.0001 Hz, far left; Y (-60) = 188.5.
    { "log, first x zero", true, { 0, 100, 1000 }, { -60, -60, -60 }, { 45, 207, 3, 3 } },
    // A later non-finite x goes to the plot's left edge; Y (-30) = 107.7.
    { "log, later x NaN", true, { 100, nan, 1000 }, { -60, -30, -60 }, { 45, 126, 3, 3 } },
    // A non-finite level goes to 2 yMin = -240 pixels, above the plot: the line from
    // (159, 188.5) to (319, -240) crosses the top edge at x = 229.4.
    { "log, level -inf", true, { 100, 1000, 10000 }, { -60, -inf, -60 }, { 272, 20, 5, 3 } },
    // First x NaN on a linear scale: xMin - 1 = -1 pixel; Y (0.5) = 87.5.
    { "linear, first x NaN", false, { nan, 5, 10 }, { 0.5, 0.5, 0.5 }, { 45, 106, 3, 3 } },
    // A later non-finite level goes to yMin = -1 pixel, the top edge; X (5) = 262.5.
    { "linear, later y NaN", false, { 0, 5, 10 }, { 0, nan, 0 }, { 305, 20, 5, 3 } },
    // A later infinite x goes to xMin = 0 pixels; Y (-0.5) = 262.5.
    { "linear, later x inf", false, { 2, inf, 8 }, { 0.5, -0.5, 0.5 }, { 45, 281, 3, 3 } },
};

class FigureReplacements : public FigurePainting, public ::testing::WithParamInterface<ReplacementCase>
{
};

TEST_P (FigureReplacements, NonFiniteCoordinatesGoToFixedPositions)
{
    const auto& c = GetParam();

    if (c.logarithmic)
    {
        figure.semilogx (c.x, c.y, red);
    }
    else
    {
        figure.plot (c.x, c.y, red);
        figure.axis (0, 10, -1, 1);
    }

    const auto image = paint();
    EXPECT_GT (countNear (image, c.mustHaveCurve, red), 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Cases, FigureReplacements, ::testing::ValuesIn (replacementCases),
                          [] (const auto& p) { return "case" + std::to_string (p.index); });

TEST_F (FigurePainting, HeldCurvesAreDrawnInTheOrderAdded)
{
    const Matrix x { 0, 10 }, y { 0, 0 };
    const juce::Rectangle<int> onTheLine (100, 194, 400, 2);

    figure.plot (x, y, red);
    figure.plot (x, y, blue);
    figure.axis (0, 10, -1, 1);
    auto image = paint();
    EXPECT_EQ (countNear (image, onTheLine, red), 0) << "without hold the first curve is gone";
    EXPECT_GT (countNear (image, onTheLine, blue), 700);

    figure.hold = true;
    figure.plot (x, y, red);
    image = paint();
    EXPECT_EQ (figure.getNumCurves(), 2);
    EXPECT_GT (countNear (image, onTheLine, red), 700) << "the later curve lies over the earlier one";
    EXPECT_EQ (countNear (image, onTheLine, blue), 0);
}

TEST_F (FigurePainting, DegenerateCurvesDrawNothingAndReadNothingOutside)
{
    figure.plot ({ 5 }, { 0 }, red);                              // one point
    figure.hold = true;
    figure.plot (Matrix (0, 7), Matrix (0, 7), red);              // no elements at all
    figure.plot ({ 1, 2, 3, 4, 5, 6 }, { 0.5, 0.5 }, red);        // fewer levels than times
    figure.axis (0, 10, -1, 1);

    const auto image = paint();

    // Only the two levels that exist are drawn: a line from x = 1 to x = 2 at 0.5 (row 107).
    EXPECT_GT (countNear (image, { 100, 105, 50, 4 }, red), 0);
    EXPECT_EQ (countNear (image, { 160, 20, 410, 350 }, red), 0);
}

TEST_F (FigurePainting, HugeFiniteLevelsAreDrawnAsSteepLines)
{
    figure.plot ({ 2, 5, 8 }, { 0, 1e300, 0 }, red);
    figure.axis (0, 10, -1, 1);

    const auto image = paint();

    // Two near-vertical lines, rising from x = 2 and falling to x = 8 (columns 150 and 465).
    EXPECT_GT (countNear (image, { 148, 20, 5, 3 }, red), 0);
    EXPECT_GT (countNear (image, { 148, 100, 5, 3 }, red), 0);
    EXPECT_GT (countNear (image, { 463, 20, 5, 3 }, red), 0);
    EXPECT_EQ (countNear (image, { 200, 20, 200, 150 }, red), 0);
}

TEST_F (FigurePainting, AnUnknownScaleDrawsOnlyTheBackground)
{
    figure.plot ({ 0, 10 }, { 0, 0 }, red);
    figure.xlabel ("Time");
    figure.xScale = static_cast<FigureComponent::XScale> (2);

    const auto image = paint();
    EXPECT_EQ (countNear (image, image.getBounds(), background, 0), image.getWidth() * image.getHeight());
}

TEST_F (FigurePainting, FrameIsDrawnWithTheGridSwitchedOff)
{
    figure.gridVisible = false;
    const auto grid = juce::Colour (FigureLookAndFeel::grid);

    const auto image = paint();

    EXPECT_EQ (countNear (image, { 100, 25, 400, 340 }, grid, 8), 0) << "no grid line inside";
    EXPECT_GT (countNear (image, { 45, 20, 525, 1 }, grid, 8), 500) << "top edge of the frame";
    EXPECT_GT (countNear (image, { 45, 20, 1, 350 }, grid, 8), 340) << "left edge of the frame";
}

// Horizontal tick label centres, which sit on their ticks.
TEST_F (FigurePainting, HorizontalTickLabelsAreCentredOnTheirTicks)
{
    const juce::Rectangle<int> tickLabelBand (0, 372, 600, 13);
    figure.yTickStep = 0;  // no left labels near the first horizontal one
    figure.updateTicks();

    auto centres = inkColumnGroups (paint(), tickLabelBand, textColour);
    const std::vector<double> logTicks { 45.0, 45.0 + 159.04, 45.0 + 318.07, 45.0 + 477.11 };
    ASSERT_EQ (centres.size(), logTicks.size());
    for (std::size_t i = 0; i < centres.size(); ++i)
        EXPECT_NEAR (centres[i], logTicks[i], 2.0) << "log tick " << i;

    // Linear 0..80 step 10: the tick at the upper limit gets no label.
    figure.xScale = FigureComponent::linear;
    figure.axis (0, 80, -1, 1);
    centres = inkColumnGroups (paint(), tickLabelBand, textColour);
    ASSERT_EQ (centres.size(), 8u);
    for (std::size_t i = 0; i < centres.size(); ++i)
        EXPECT_NEAR (centres[i], 45.0 + 525.0 * static_cast<double> (i) / 8.0, 2.0) << "linear tick " << i;
}

TEST_F (FigurePainting, RightAxisAllowanceLetsTheLastTickBeLabelled)
{
    // 10000 lies at the right end of 10..10000.5.
    const juce::Rectangle<int> rightEndOfBand (480, 372, 120, 13);
    figure.yTickStep = 0;  // no left or right tick labels
    figure.axis (10, 10000.5, -120, 10);
    EXPECT_TRUE (inkBounds (paint(), rightEndOfBand, textColour).isEmpty());

    figure.yyaxis ("Right");
    figure.axis (10, 10000.5, -1, 1);
    figure.yyaxis ("Left");
    const auto ink = inkBounds (paint(), rightEndOfBand, textColour);
    ASSERT_FALSE (ink.isEmpty());
    EXPECT_NEAR (ink.getCentreX(), 45 + 505, 2) << "centred on the narrower plot area's right edge";
}

TEST_F (FigurePainting, LeftTickLabelsAreRightAlignedAtTheirLevels)
{
    figure.xTickValues.clear();
    const auto image = paint();
    const auto ink = inkBounds (image, { 0, 0, 45, 400 }, textColour);

    EXPECT_LE (ink.getRight(), 42) << "right-aligned in a box ending at l - 3";
    EXPECT_GE (ink.getRight(), 39);

    // The label of -120 is centred on the bottom edge (row 370), that of 10 on the top edge (row 20).
    EXPECT_NEAR (inkBounds (image, { 0, 360, 43, 20 }, textColour).getCentreY(), 370, 2);
    EXPECT_NEAR (inkBounds (image, { 0, 10, 43, 20 }, textColour).getCentreY(), 20, 2);
}

// A label drawn by the figure matches the same text drawn on its own in the
// box the label should occupy.
struct LabelCase
{
    const char* name;
    std::function<void (FigureComponent&)> setUp;
    juce::String text;
    juce::Rectangle<int> box;
    juce::Justification justification;
};

void rightAxis (FigureComponent& f, double lo, double hi, double lo2, double hi2)
{
    f.axis (10, 20000, lo, hi);
    f.yyaxis ("Right");
    f.axis (10, 20000, lo2, hi2);
    f.yyaxis ("Left");
}

const std::vector<LabelCase> labelCases {
    { "horizontal tick", [] (FigureComponent&) {}, "1000", { 313, 372, 100, 30 }, juce::Justification::centredTop },
    { "horizontal tick of a linear scale", [] (FigureComponent& f) { f.xScale = FigureComponent::linear; f.axis (0, 80, -1, 1); },
      "30", { 191, 372, 100, 30 }, juce::Justification::centredTop },
    { "left tick", [] (FigureComponent& f) { f.xTickValues.clear(); }, "-120", { 0, 360, 42, 20 }, juce::Justification::centredRight },
    { "left tick with decimals", [] (FigureComponent& f) { f.xScale = FigureComponent::linear; f.yTickStep = 0.5; f.axis (0, 80, -1, 1); },
      "-0.5", { 0, 272, 42, 20 }, juce::Justification::centredRight },
    { "right tick with two decimals", [] (FigureComponent& f) { rightAxis (f, 40, 120, -1, 1); },
      "-0.75", { 550, 316, 30, 20 }, juce::Justification::centredRight },
    { "right tick without decimals", [] (FigureComponent& f) { rightAxis (f, -60, 60, -180, 180); },
      "-150", { 550, 330, 30, 20 }, juce::Justification::centredRight },
    { "horizontal axis label", [] (FigureComponent& f) { f.xScale = FigureComponent::linear; f.xTickStep = 0; f.axis (0, 80, -1, 1); f.xlabel ("Frequency [Hz]"); },
      "Frequency [Hz]", { 45, 380, 525, 20 }, juce::Justification::centred },
    { "horizontal axis label wider than a narrow plot area, still centred under it",
      [] (FigureComponent& f) { f.setSize (200, 400); f.xScale = FigureComponent::linear; f.xTickStep = 0; f.axis (0, 80, -1, 1); f.xlabel ("Frequency [Hz] of the filter"); },
      "Frequency [Hz] of the filter", { 15, 380, 185, 20 }, juce::Justification::centred },
};

class FigureLabels : public FigurePainting, public ::testing::WithParamInterface<LabelCase>
{
};

TEST_P (FigureLabels, LabelIsDrawnInItsBox)
{
    const auto& c = GetParam();
    c.setUp (figure);
    const auto image = paint();

    juce::Image expected (juce::Image::RGB, 600, 400, true);
    {
        juce::Graphics g (expected);
        g.fillAll (background);
        g.setFont (12.0f);
        g.setColour (textColour);
        g.drawText (c.text, c.box, c.justification, true);
    }

    const auto box = c.box.getIntersection (image.getBounds());
    int differing = 0;
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            if (! test::isNear (image.getPixelAt (x, y), expected.getPixelAt (x, y), 8))
                ++differing;

    EXPECT_EQ (differing, 0) << c.name;
    EXPECT_FALSE (inkBounds (image, box, textColour).isEmpty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Cases, FigureLabels, ::testing::ValuesIn (labelCases),
                          [] (const auto& p) { return "case" + std::to_string (p.index); });

TEST_F (FigurePainting, VerticalAxisLabelsReadUpwardsAtTheSides)
{
    figure.xTickValues.clear();
    figure.yTickValues.clear();
    figure.yyaxis ("Right");
    figure.ylabel ("Phase [rad/pi]");
    figure.yyaxis ("Left");
    figure.ylabel ("Magnitude [dB]");

    auto image = paint();
    const auto left = inkBounds (image, { 0, 0, 22, 400 }, textColour);
    const auto right = inkBounds (image, { 578, 0, 22, 400 }, textColour);

    ASSERT_FALSE (left.isEmpty());
    ASSERT_FALSE (right.isEmpty());
    EXPECT_GT (left.getHeight(), 3 * left.getWidth()) << "the text runs vertically";
    EXPECT_NEAR (left.getCentreX(), 10, 2);
    EXPECT_NEAR (left.getCentreY(), 200, 2);
    EXPECT_NEAR (right.getCentreX(), 590, 2);
    EXPECT_NEAR (right.getCentreY(), 200, 2);

    // Read upwards, the bar of a "T" is on the left of its stem.
    figure.ylabel ("T");
    image = paint();
    const auto t = inkBounds (image, { 0, 0, 22, 400 }, textColour, 200);
    ASSERT_FALSE (t.isEmpty());
    int fullestColumn = t.getX(), fullest = 0;
    for (int x = t.getX(); x < t.getRight(); ++x)
        if (const auto n = countNear (image, { x, t.getY(), 1, t.getHeight() }, textColour, 100); n > fullest)
        {
            fullest = n;
            fullestColumn = x;
        }
    EXPECT_LT (fullestColumn, t.getCentreX());
}

TEST_F (FigurePainting, ColoursComeFromTheLookAndFeelAndUndefinedOnesAreBlack)
{
    juce::LookAndFeel_V4 plain;
    figure.setLookAndFeel (&plain);
    figure.setColour (FigureComponent::backgroundColourId, juce::Colours::yellow);  // on the component: ignored

    const auto image = paint();
    figure.setLookAndFeel (&lookAndFeel);

    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::black);
}

} // namespace
} // namespace kelvo
