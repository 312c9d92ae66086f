// Painting keeps state between paints (the grid image, curve positions, text
// layouts): a figure painted again after a change must look exactly like a
// new figure painted for the first time in the changed state.
#include "FigureImages.h"
#include "plot/FigureComponent.h"
#include "plot/TextLayouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelvo
{
namespace
{

using test::FigureLookAndFeel;
using test::paintComponent;

// A frequency figure with a right axis and three curves over one grid.
void setUp (FigureComponent& figure)
{
    // 2000 points from 0 to 19990 Hz. remainder by 2 wraps the phase into [-1, 1].
    Matrix f (1, 2000), magnitude (1, 2000), raised (1, 2000), phase (1, 2000);
    for (std::size_t i = 0; i < 2000; ++i)
    {
        f[i] = 10.0 * static_cast<double> (i);
        magnitude[i] = 80.0 + 10.0 * std::sin (static_cast<double> (i) / 150.0);
        raised[i] = magnitude[i] + 5.0;
        phase[i] = std::remainder (-0.05 * static_cast<double> (i), 2.0);
    }

    // The left axis gets its limits first; after the switch to "Right", the axis call and the
    // phase curve apply to the right axis.
    figure.axis (10, 20000, 40, 120);
    figure.yyaxis ("Right");
    figure.axis (10, 20000, -1, 1);
    figure.semilogx (f, phase, juce::Colour (0xffb1cef0));
    figure.yyaxis ("Left");
    // hold keeps the phase curve while the two magnitude curves are added. It is released
    // afterwards, so a later plot without hold replaces the curves.
    figure.hold = true;
    figure.semilogx (f, magnitude, juce::Colour (0xff1e63b8));
    figure.semilogx (f, raised, juce::Colour (0xffcb0712));
    figure.hold = false;
}

// Unlike the panel test, there is no tolerance: the same figure painted in the same state must
// match bit for bit.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

// A named edit that reaches either the figure or its look and feel; each test applies it to both
// figures alike.
struct Change
{
    const char* name;
    std::function<void (FigureComponent&, FigureLookAndFeel&)> apply;
};

// Lets gtest print a Change by its name in failure messages.
void PrintTo (const Change& c, std::ostream* os) { *os << c.name; }

const Change changes[] = {
    { "nothing", [] (FigureComponent&, FigureLookAndFeel&) {} },
    { "limits", [] (FigureComponent& f, FigureLookAndFeel&) { f.axis (20, 10000, 60, 100); } },
    { "gridOff", [] (FigureComponent& f, FigureLookAndFeel&) { f.gridVisible = false; } },
    { "zoomAndPan", [] (FigureComponent& f, FigureLookAndFeel&) {
          // The view is set through the fields directly, without any mouse event.
          f.zoomX = f.zoomY = 2.5;
          f.panX = -300;
          f.panY = -120;
      } },
    { "size", [] (FigureComponent& f, FigureLookAndFeel&) { f.setSize (450, 260); } },
    { "gridColour", [] (FigureComponent&, FigureLookAndFeel& lf) {
          lf.setColour (FigureComponent::gridColourId, juce::Colour (0xff80c080));
      } },
    { "frequenciesChangedInPlace", [] (FigureComponent& f, FigureLookAndFeel&) {
          // The curves form a list linked through next. Editing x in place bypasses plot, so only
          // curvesChanged signals that cached positions are stale.
          for (auto* c = f.curves.get(); c != nullptr; c = c->next.get())
              for (auto& v : c->x)
                  v *= 0.5;
          f.curvesChanged();
      } },
    { "levelsChangedInPlace", [] (FigureComponent& f, FigureLookAndFeel&) {
          // The second curve in the list, the first magnitude curve.
          for (auto& v : f.curves->next->y)
              v -= 12.0;
          f.curvesChanged();
      } },
    { "backgroundColour", [] (FigureComponent&, FigureLookAndFeel& lf) {
          lf.setColour (FigureComponent::backgroundColourId, juce::Colour (0xfff0f0e0));
      } },
    { "rightAxisLimits", [] (FigureComponent& f, FigureLookAndFeel&) {
          f.yyaxis ("Right");
          f.axis (10, 20000, -0.5, 2);
          f.yyaxis ("Left");
      } },
    { "phaseAloneInAnotherColour", [] (FigureComponent& f, FigureLookAndFeel&) {
          // The first curve's data is copied out before the plot call, so the new curve does not
          // depend on the list it may replace.
          Matrix x = f.curves->x, y = f.curves->y;
          f.yyaxis ("Right");
          f.semilogx (x, y, juce::Colours::darkgreen);
          f.yyaxis ("Left");
      } },
    { "curvesReplacedOverAnotherGrid", [] (FigureComponent& f, FigureLookAndFeel&) {
          Matrix x (1, 2000), y (1, 2000);
          for (std::size_t i = 0; i < 2000; ++i)
          {
              x[i] = 30.0 + 5.0 * static_cast<double> (i);
              y[i] = 60.0 + 0.01 * static_cast<double> (i);
          }
          // With hold off, this replaces the curves with one line starting at 30 Hz.
          f.semilogx (x, y, juce::Colours::black);
      } },
    { "linearScale", [] (FigureComponent& f, FigureLookAndFeel&) {
          f.xScale = FigureComponent::linear;
          // A linear axis needs its own steps; here grid and ticks fall every 2000 Hz.
          f.xGridStep = f.xTickStep = 2000;
          f.axis (0, 20000, 40, 120);
      } },
    { "labels", [] (FigureComponent& f, FigureLookAndFeel&) {
          f.xlabel ("Frequency [Hz]");
          f.ylabel ("Magnitude [dB]");
      } },
};

class FigureRepaint : public ::testing::TestWithParam<Change>
{
};

TEST_P (FigureRepaint, PaintingAgainAfterAChangeLooksLikeAFreshFigure)
{
    // Each figure has its own look and feel, so a colour change reaches both figures the same way
    // without being shared.
    FigureLookAndFeel usedLookAndFeel, freshLookAndFeel;
    FigureComponent used, fresh;
    used.setLookAndFeel (&usedLookAndFeel);
    fresh.setLookAndFeel (&freshLookAndFeel);
    setUp (used);
    setUp (fresh);

    // Only `used` is painted before the change, so its kept state comes from the old settings,
    // while `fresh` holds none.
    paintComponent (used);
    GetParam().apply (used, usedLookAndFeel);
    GetParam().apply (fresh, freshLookAndFeel);
    const auto again = paintComponent (used);
    const auto first = paintComponent (fresh);

    EXPECT_TRUE (samePixels (again, first));
    // A third paint must reuse what the second one kept without changing any pixel.
    EXPECT_TRUE (samePixels (paintComponent (used), again)) << "a third paint changes nothing";

    used.setLookAndFeel (nullptr);
    fresh.setLookAndFeel (nullptr);
}

INSTANTIATE_TEST_SUITE_P (Changes, FigureRepaint, ::testing::ValuesIn (changes),
                          [] (const auto& p) { return std::string (p.param.name); });

TEST (TextLayouts, DrawTheSamePixelsAsDrawText)
{
    const struct
    {
        const char* text;
        juce::Rectangle<int> box;
        juce::Justification justification;
    } cases[] = {
        { "10000", { 13, 40, 100, 30 }, juce::Justification::centredTop },
        { "-0.75", { 0, 7, 42, 20 }, juce::Justification::centredRight },
        { "Frequency [Hz]", { 45, 61, 200, 20 }, juce::Justification::centred },
        { "1e+05 and more text than fits", { 150, 90, 60, 20 }, juce::Justification::centred },  // curtailed
    };

    // Both images start cleared, so any difference comes from the drawing alone.
    juce::Image expected (juce::Image::RGB, 260, 120, true), drawn (juce::Image::RGB, 260, 120, true);
    TextLayouts layouts;
    {
        juce::Graphics g (expected);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (12.0f);
        for (const auto& c : cases)
            g.drawText (c.text, c.box, c.justification, true);
    }

    // The first round creates the layouts and the second draws from the kept ones; both rounds
    // must match drawText.
    for (int round = 0; round < 2; ++round)
    {
        juce::Graphics g (drawn);
        g.fillAll (juce::Colours::white);
        g.setColour (juce::Colours::black);
        g.setFont (12.0f);
        for (const auto& c : cases)
            layouts.draw (g, c.text, c.box, c.justification);

        EXPECT_TRUE (samePixels (drawn, expected)) << (round == 0 ? "laid out" : "from the kept layouts");
    }

    // One layout for each distinct case: the second round reused them rather than adding more.
    EXPECT_EQ (layouts.size(), std::size (cases));
}

} // namespace
} // namespace kelvo
