// The cursor readout on the screen: while the cursor moves over a plot, only
// the readout box is painted again, never the figure beneath it, so that
// hovering costs the plots nothing.
#include "FigureImages.h"
#include "plot/FigureComponent.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::mouseAt;

// A figure on the screen that counts its paints.
struct CountingFigure : FigureComponent
{
    int paints = 0;
    void paint (juce::Graphics& g) override
    {
        ++paints;
        FigureComponent::paint (g);
    }
};

TEST (FigureReadout, MovingTheCursorRepaintsTheReadoutAloneNeverTheFigure)
{
    test::FigureLookAndFeel lookAndFeel;
    CountingFigure f;
    f.setLookAndFeel (&lookAndFeel);
    f.xScale = FigureComponent::linear;
    f.plot ({ 0, 100 }, { -1, 1 }, juce::Colour (0xffff0000));
    f.axis (0, 100, -1, 1);
    f.setTopLeftPosition (300, 300);
    f.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    f.setVisible (true);
    auto* peer = f.getPeer();
    ASSERT_NE (peer, nullptr);
    peer->performAnyPendingRepaintsNow();

    // The readout appears: the figure paints once, where it was shown.
    const auto before = f.paints;
    f.mouseMove (mouseAt (f, 200, 200));
    peer->performAnyPendingRepaintsNow();
    ASSERT_TRUE (f.isReadoutVisible());
    const auto afterShowing = f.paints;
    EXPECT_LE (afterShowing - before, 1);

    // While the cursor moves, the values change but the figure is not painted.
    auto previous = f.getReadoutLines()[1].text;
    int changes = 0;
    for (int x = 201; x < 400; x += 7)
    {
        f.mouseMove (mouseAt (f, (float) x, 200));
        peer->performAnyPendingRepaintsNow();
        changes += f.getReadoutLines()[1].text != previous ? 1 : 0;
        previous = f.getReadoutLines()[1].text;
    }
    EXPECT_GT (changes, 20);
    EXPECT_EQ (f.paints, afterShowing) << "hovering painted the figure again";

    f.removeFromDesktop();
    f.setLookAndFeel (nullptr);
}

} // namespace
} // namespace kelvo
