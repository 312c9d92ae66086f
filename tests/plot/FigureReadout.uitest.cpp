// The cursor readout: hovering over a plot shows the horizontal value under
// the cursor and each curve's value there, in a box over the plot area.
#include "FigureImages.h"
#include "plot/CursorReadout.h"
#include "plot/PlotPanel.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::mouseAt;

const juce::Colour red (0xffff0000), blue (0xff0000ff), green (0xff00aa00);

std::vector<juce::String> texts (const FigureComponent& f)
{
    std::vector<juce::String> out;
    for (const auto& line : f.getReadoutLines())
        out.push_back (line.text);
    return out;
}

// A 600 x 400 time figure of 0 .. 100 ms: the plot area is 525 px wide from
// x = 45, so 5.25 px per ms, and 350 px high from y = 20 for -1 .. 1.
struct TimeFigure
{
    TimeFigure()
    {
        figure.xScale = FigureComponent::linear;
        figure.xlabel ("Time [ms]");
        figure.ylabel ("Level");
        figure.plot ({ 0, 100 }, { -1, 1 }, red);                       // a ramp
        figure.hold = true;
        figure.plot ({ 0, 40, 100 }, { 0.5, 0.5, -0.5 }, blue);         // flat, then falling
        figure.plot ({ 60, 80 }, { 0.25, 0.75 }, green);                // only from 60 to 80 ms
        figure.hold = false;
        figure.axis (0, 100, -1, 1);
    }

    static int columnOf (double ms) { return juce::roundToInt (45 + 5.25 * ms); }

    FigureComponent figure;
};

TEST (FigureReadout, ShowsTheTimeAndEachCurvesValueUnderTheCursor)
{
    TimeFigure t;
    auto& f = t.figure;
    EXPECT_FALSE (f.isReadoutVisible());

    // The pointer arriving over the plot shows it before it moves on.
    f.mouseEnter (mouseAt (f, 300, 200));
    EXPECT_TRUE (f.isReadoutVisible());
    f.mouseExit (mouseAt (f, 300, 200));
    EXPECT_FALSE (f.isReadoutVisible());

    // 20 ms: the ramp is at -0.6, the flat curve at 0.5; the third curve has
    // not begun. One pixel is 0.19 ms and 0.0057 in level.
    f.mouseMove (mouseAt (f, (float) TimeFigure::columnOf (20), 200));
    ASSERT_TRUE (f.isReadoutVisible());
    EXPECT_EQ (texts (f), (std::vector<juce::String> { "20.0 ms", "-0.600", "0.500" }));
    const auto lines = f.getReadoutLines();
    EXPECT_TRUE (lines[0].swatch.isTransparent());
    EXPECT_EQ (lines[1].swatch, red);
    EXPECT_EQ (lines[2].swatch, blue);

    // 72 ms: all three, the falling one and the short one interpolated.
    f.mouseMove (mouseAt (f, (float) TimeFigure::columnOf (72), 300));
    EXPECT_EQ (texts (f), (std::vector<juce::String> { "72.0 ms", "0.440", "-0.033", "0.550" }));

    // Over the margins or outside: no readout.
    for (auto outside : { juce::Point<float> (20, 200), juce::Point<float> (300, 10), juce::Point<float> (590, 200),
                          juce::Point<float> (300, 395) })
    {
        f.mouseMove (mouseAt (f, (float) TimeFigure::columnOf (72), 300));
        f.mouseMove (mouseAt (f, outside.x, outside.y));
        EXPECT_FALSE (f.isReadoutVisible()) << outside.toString();
    }

    f.mouseMove (mouseAt (f, 300, 300));
    f.mouseExit (mouseAt (f, 300, 300));
    EXPECT_FALSE (f.isReadoutVisible()) << "leaving the figure hides it";
}

TEST (FigureReadout, ValuesThatRoundToZeroShowWithoutASign)
{
    TimeFigure t;
    auto& f = t.figure;
    f.plot ({ 0, 100 }, { -0.0002, -0.0002 }, red);
    f.hold = true;
    f.plot ({ 0, 100 }, { -0.0006, -0.0006 }, blue);
    f.hold = false;

    f.mouseMove (mouseAt (f, (float) TimeFigure::columnOf (0), 200));
    EXPECT_EQ (texts (f), (std::vector<juce::String> { "0.0 ms", "0.000", "-0.001" }));
}

TEST (FigureReadout, FollowsZoomAndNewCurvesAndSitsInsideThePlotArea)
{
    TimeFigure t;
    auto& f = t.figure;
    const auto column = (float) TimeFigure::columnOf (48);

    // Zoomed about the cursor the value there stays, with finer decimals.
    f.mouseMove (mouseAt (f, column, 200));
    EXPECT_EQ (texts (f)[0], "48.0 ms");
    f.mouseWheelMove (mouseAt (f, column, 200), test::wheel (4 * 50.0f / 256.0f));
    EXPECT_EQ (texts (f)[0], "48.00 ms");

    // New curves under a resting cursor show at once.
    f.plot ({ 0, 100 }, { 0.125, 0.125 }, green);
    EXPECT_EQ (texts (f), (std::vector<juce::String> { "48.00 ms", "0.125" }));

    const juce::Rectangle<int> plotArea (45, 20, 525, 350);
    EXPECT_TRUE (plotArea.contains (f.getReadoutBounds()));
    EXPECT_FALSE (f.getReadoutBounds().contains (juce::Point<int> ((int) column, 200)));

    // Under the cursor in its corner, it moves to the other corner.
    const auto corner = f.getReadoutBounds().getCentre();
    f.mouseMove (mouseAt (f, (float) corner.x, (float) corner.y));
    EXPECT_TRUE (f.isReadoutVisible());
    EXPECT_FALSE (f.getReadoutBounds().contains (corner));
    EXPECT_TRUE (plotArea.contains (f.getReadoutBounds()));
}

TEST (FigureReadout, FrequencyPlotsShowHertzDecibelsAndPhase)
{
    FigureGridComponent panel;
    panel.setSize (1006, 768);
    auto& f = panel.getFigure (1);   // 10 Hz .. 24 kHz, 40 .. 120 dB and -1 .. 1 on the right
    f.yyaxis ("Right");
    f.semilogx ({ 10, 1000, 100000 }, { -0.5, -0.1, 0.5 }, blue);
    f.yyaxis ("Left");
    f.hold = true;
    f.semilogx ({ 10, 1000, 100000 }, { 60, 80, 100 }, red);
    f.hold = false;

    // The pixel at 1 kHz: two of the 3.38 decades from the left edge.
    const auto x = f.marginLeft + f.plotAreaWidth() * 2.0 / std::log10 (2400.0);
    f.mouseMove (mouseAt (f, (float) x + 0.5f, 100));
    const auto lines = texts (f);
    ASSERT_EQ (lines.size(), 3u);
    EXPECT_TRUE (lines[0].endsWith (" Hz"));
    const auto hz = lines[0].upToFirstOccurrenceOf (" ", false, false).getDoubleValue();
    EXPECT_NEAR (hz, 1000.0, 20.0);
    EXPECT_EQ (lines[1], "-0.100 rad/pi");
    EXPECT_EQ (lines[2], "80.0 dB");
}

TEST (FigureReadout, UnitsComeFromTheAxisLabelsAndValuesFromTheNeighbouringPoints)
{
    EXPECT_EQ (unitOfLabel ("Time [ms]"), "ms");
    EXPECT_EQ (unitOfLabel ("Phase [rad/pi]"), "rad/pi");
    EXPECT_EQ (unitOfLabel ("Level"), "");
    EXPECT_EQ (unitOfLabel ("Gain [x] [dB]"), "dB");
    EXPECT_EQ (unitOfLabel ("broken ]["), "");

    Curve c;
    c.x = { 1, 2, 2, 4 };
    c.y = { 10, 20, 30, 50 };
    struct Case { double x; std::optional<double> y; };
    for (const auto& k : std::vector<Case> { { 1, 10 }, { 1.5, 15 }, { 3, 40 }, { 4, 50 }, { 0.5, {} }, { 4.5, {} },
                                             { std::nan (""), {} } })
    {
        const auto v = curveValueAt (c, k.x);
        ASSERT_EQ (v.has_value(), k.y.has_value()) << k.x;
        if (v)
        {
            EXPECT_DOUBLE_EQ (*v, *k.y) << k.x;
        }
    }

    Curve empty;
    empty.x = Matrix (1, 0);
    empty.y = Matrix (1, 0);
    EXPECT_FALSE (curveValueAt (empty, 0.0).has_value());
}

} // namespace
} // namespace kelvo
