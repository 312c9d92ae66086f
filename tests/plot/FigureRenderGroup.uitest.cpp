// The plot panel's figures draw their plot areas together, on every core,
// when the first of them paints: each must look exactly as it does when it
// is drawn alone, also after a change that reaches only some of them.
#include "FigureImages.h"
#include "plot/FigureGridComponent.h"
#include "plot/PlotPanel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo
{
namespace
{

using test::FigureLookAndFeel;
using test::paintComponent;

// Curves for figure index: a decaying oscillation in time for the left
// column, a level and a wrapping phase over frequency for the right one;
// `round` shifts them so that a second round draws something else.
void fill (FigureComponent& figure, int index, int round)
{
    constexpr std::size_t n = 6000;
    const auto shift = 0.3 * round + 0.1 * index;
    Matrix x (1, n), y (1, n), y2 (1, n);

    for (std::size_t i = 0; i < n; ++i)
    {
        const auto t = static_cast<double> (i);

        if (index % 2 == 0)
        {
            x[i] = t / 48.0;
            y[i] = std::exp (-t / 900.0) * std::sin (t / (7.0 + shift));
            y2[i] = 0.5 * std::cos (t / 1500.0 + shift);
        }
        else
        {
            x[i] = 4.0 * (t + 1.0);
            y[i] = 60.0 + 20.0 * std::sin (t / (400.0 + 50.0 * shift));
            y2[i] = std::remainder (-t * (0.02 + 0.01 * shift), 360.0);
        }
    }

    figure.hold = false;

    if (index % 2 == 0)
    {
        figure.axis (0, 125, -1, 1);
        figure.plot (x, y, juce::Colour (0xff1e63b8));
        figure.hold = true;
        figure.plot (x, y2, juce::Colour (0xffcb0712));
    }
    else
    {
        figure.yyaxis ("Right");
        figure.axis (10, 24000, -180, 180);
        figure.semilogx (x, y2, juce::Colour (0xffb1cef0));
        figure.yyaxis ("Left");
        figure.axis (10, 24000, 20, 100);
        figure.hold = true;
        figure.semilogx (x, y, juce::Colour (0xff1e63b8));
    }

    figure.hold = false;
}

// Figure index as the panel shows it, painted on its own.
juce::Image paintedAlone (const FigureComponent& inPanel, int index, int round, juce::LookAndFeel& lookAndFeel)
{
    FigureComponent alone;
    alone.setLookAndFeel (&lookAndFeel);
    setUpFigure (alone, index);
    alone.setSize (inPanel.getWidth(), inPanel.getHeight());
    fill (alone, index, round);
    auto image = paintComponent (alone);
    alone.setLookAndFeel (nullptr);
    return image;
}

// The same pixels, give or take one level per channel: the text rasteriser
// may round an edge of a glyph differently from one paint to the next.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! test::isNear (a.getPixelAt (x, y), b.getPixelAt (x, y), 1))
                return false;

    return true;
}

// The plot panel at the size it has in a 1024 x 768 window, every figure
// filled with the curves of the given round.
class FigureRenderGroupTest : public ::testing::Test
{
protected:
    FigureRenderGroupTest()
    {
        panel.setLookAndFeel (&lookAndFeel);
        panel.setSize (607, 732);
    }

    ~FigureRenderGroupTest() override { panel.setLookAndFeel (nullptr); }

    void fillAll (int round)
    {
        for (int i = 0; i < FigureGridComponent::numFigures; ++i)
            fill (panel.getFigure (i), i, round);
    }

    FigureLookAndFeel lookAndFeel;
    FigureGridComponent panel;
};

TEST_F (FigureRenderGroupTest, FiguresDrawnTogetherLookAsEachDrawnAlone)
{
    fillAll (0);

    // The second round changes the curves of two figures only; the others
    // must keep what they showed.
    const int rounds[][FigureGridComponent::numFigures] = { { 0, 0, 0, 0, 0, 0 }, { 0, 1, 0, 0, 1, 0 } };

    for (const auto& roundOf : rounds)
    {
        for (int i = 0; i < FigureGridComponent::numFigures; ++i)
            if (roundOf[i] > 0)
                fill (panel.getFigure (i), i, roundOf[i]);

        const auto whole = paintComponent (panel);

        for (int i = 0; i < FigureGridComponent::numFigures; ++i)
        {
            const auto& figure = panel.getFigure (i);
            const auto shown = whole.getClippedImage (figure.getBounds());
            EXPECT_TRUE (samePixels (shown, paintedAlone (figure, i, roundOf[i], lookAndFeel)))
                << "figure " << i << " after changes to figures " << (roundOf[1] > 0 ? "1 and 4" : "none");
        }
    }
}

// A figure painted on its own (as a repaint of that figure alone paints it)
// brings the others up to date too, and each shows its own curves.
TEST_F (FigureRenderGroupTest, TheFirstFigureToPaintDrawsTheOthersForTheirOwnPaints)
{
    fillAll (1);

    for (int i = FigureGridComponent::numFigures - 1; i >= 0; --i)
        EXPECT_TRUE (samePixels (paintComponent (panel.getFigure (i)), paintedAlone (panel.getFigure (i), i, 1, lookAndFeel)))
            << "figure " << i;
}

} // namespace
} // namespace kelvo
