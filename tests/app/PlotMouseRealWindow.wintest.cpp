// The plots under a real mouse: the built program on a private X display
// with a window manager, the pointer moved and the wheel turned with
// xdotool, and the plot read back from the screen. The wheel zooms the plot
// under the cursor, a double-click shows all of it again; the window keeps
// its minimum size.
#include "app/MainComponent.h"
#include "support/RealWindow.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::areaOf;

class PlotMouseRealWindow : public ::testing::Test
{
protected:
    ~PlotMouseRealWindow() override
    {
        if (HasFailure())
            x.keepScreen ("PlotMouseRealWindow");
    }

    // Starts the program and waits for its main window at the main
    // component's size (stand-in windows of the same title may show first).
    void startProgram()
    {
        ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
        ASSERT_TRUE (x.launch (program, KELVO_APP_BINARY, KELVO_SOURCE_DIR));
        mainWindow = x.waitForWindowOfWidth ("Untitled - Kelvo", reference.getWidth());
        ASSERT_FALSE (mainWindow.empty()) << "the program's window did not show";
        x.setProgramWindow (mainWindow);
        ASSERT_TRUE (x.waitUntilSettled (mainWindow)) << "the program's window did not stop moving";
        ASSERT_EQ (x.geometry (mainWindow).getHeight(), reference.getHeight());
    }

    juce::Image settled (juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& condition)
    {
        return x.settled (mainWindow, area, condition);
    }

    test::XSession x;
    test::SpawnedProcess program;
    std::string mainWindow;
    MainComponent reference;
};

TEST_F (PlotMouseRealWindow, WheelZoomsThePlotUnderTheCursorAndADoubleClickShowsAllOfIt)
{
    ASSERT_NO_FATAL_FAILURE (startProgram());

    // The first time plot, where the same main component lays it out here,
    // and the row of its time labels below the plot area.
    auto& figure = reference.getFigureGrid().getFigure (0);
    const auto plot = areaOf (reference, figure);
    const auto labels = plot.withTrimmedTop (plot.getHeight() - (int) figure.marginBottom)
                            .withTrimmedLeft ((int) figure.marginLeft)
                            .withTrimmedRight ((int) figure.marginRight);
    const juce::Point<int> cursor (plot.getX() + (int) figure.marginLeft + (int) figure.plotAreaWidth() / 3,
                                   plot.getY() + (int) figure.marginTop + (int) figure.plotAreaHeight() / 2);
    const auto differsFrom = [] (const juce::Image& before)
    {
        return [&before] (const juce::Image& now) { return ! test::looksLike (now, before, 0, 0); };
    };

    // The plot as it shows with the pointer away from it.
    const juce::Point<int> away (2, 200);
    x.moveMouse (mainWindow, away);
    const auto full = settled (plot, [] (const juce::Image&) { return true; });
    ASSERT_TRUE (full.isValid()) << "the plot never stood still";
    const auto fullLabels = full.getClippedImage (labels - plot.getPosition()).createCopy();

    // Over the plot, the readout of the values under the pointer shows.
    ASSERT_TRUE (x.activate (mainWindow)) << "the program's window did not get the keyboard focus";
    x.moveMouse (mainWindow, cursor);
    EXPECT_TRUE (settled (plot, differsFrom (full)).isValid()) << "hovering over the plot showed nothing";

    // Three notches up: the time axis shows a shorter span, so its labels change.
    for (int i = 0; i < 3; ++i)
        x.xdotool ({ "click", "4" });
    EXPECT_TRUE (settled (labels, differsFrom (fullLabels)).isValid()) << "the wheel did not zoom the plot";

    // A double-click on the plot, then the pointer taken away: everything
    // as it was before the wheel.
    x.xdotool ({ "click", "--repeat", "2", "--delay", "80", "1" });
    x.moveMouse (mainWindow, away);
    EXPECT_TRUE (settled (plot, [&] (const juce::Image& now) { return test::looksLike (now, full, 0, 0); }).isValid())
        << "the double-click did not bring back the whole plot";
}

TEST_F (PlotMouseRealWindow, WindowKeepsItsMinimumSize)
{
    ASSERT_NO_FATAL_FAILURE (startProgram());

    // Asked for less than its minimum, the window stops at the minimum.
    x.xdotool ({ "windowsize", mainWindow, "300", "200" });
    juce::Rectangle<int> now;
    ASSERT_TRUE (x.waitUntil ([&]
    {
        now = x.geometry (mainWindow);
        return now.getWidth() < reference.getWidth() || now.getHeight() < reference.getHeight();
    })) << "the window was not resized";
    ASSERT_TRUE (x.waitUntilSettled (mainWindow));
    now = x.geometry (mainWindow);
    EXPECT_EQ (now.getWidth(), MainComponent::minimumWidth);
    EXPECT_EQ (now.getHeight(), MainComponent::minimumHeight);
}

} // namespace
} // namespace kelvo
