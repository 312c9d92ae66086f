// The plots under a real mouse: the built program on a private X display
// with a window manager, the mouse moved and its wheel turned with xdotool,
// and the plot read back from screenshots. The wheel zooms the plot under
// the cursor, a double-click shows all of it again; the window keeps its
// minimum size.
#include "app/MainComponent.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using namespace std::chrono_literals;
using test::Process;
using test::XSession;

class PlotMouseRealWindow : public ::testing::Test
{
protected:
    PlotMouseRealWindow()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-mouse", {});
        folder.createDirectory();
    }

    ~PlotMouseRealWindow() override { folder.deleteRecursively(); }

    // The part of the screen at area (in the main window's coordinates).
    juce::Image capture (juce::Rectangle<int> area)
    {
        const auto file = folder.getChildFile ("screen.png");
        file.deleteFile();
        x.x ({ "import", "-window", "root", file.getFullPathName().toStdString() });
        const auto screen = juce::ImageFileFormat::loadFrom (file);
        if (! screen.isValid())
            return {};
        return screen.getClippedImage (area.translated (window.x, window.y)).createCopy();
    }

    // Starts the program and waits for its main window. The program replaces
    // its first, small window while it starts: the main window is the one
    // with the main component's size.
    bool startProgram()
    {
        if (! x.start() || ! x.launch (program, KELVO_APP_BINARY, folder.getFullPathName().toStdString()))
            return false;
        XSession::poll ([this]
        {
            juce::StringArray ids;
            ids.addLines (x.xdotool ({ "search", "--onlyvisible", "--name", "^Kelvo$" }));
            ids.removeEmptyStrings();
            for (auto& id : ids)
            {
                const auto r = x.geometry (id.toStdString());
                if (r.width == 1024 && r.height == 768)
                    mainWindow = id.toStdString();
            }
            return ! mainWindow.empty();
        }, 60s);
        if (mainWindow.empty())
            return false;
        x.waitUntilSettled (mainWindow);
        window = x.geometry (mainWindow);
        return true;
    }

    static bool same (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int py = 0; py < a.getHeight(); ++py)
            for (int px = 0; px < a.getWidth(); ++px)
                if (a.getPixelAt (px, py) != b.getPixelAt (px, py))
                    return false;
        return true;
    }

    // What the area shows once it has stopped changing and meets the condition.
    template <typename Condition>
    juce::Image settled (juce::Rectangle<int> area, Condition condition)
    {
        juce::Image last, result;
        XSession::poll ([&]
        {
            auto now = capture (area);
            const bool still = same (now, last);
            last = now;
            if (still && condition (now))
                result = now;
            return result.isValid();
        }, 60s);
        return result;
    }

    XSession x;
    Process program;
    std::string mainWindow;
    test::Rect window;
    MainComponent reference;
    juce::File folder;
};

TEST_F (PlotMouseRealWindow, WheelZoomsThePlotUnderTheCursorAndADoubleClickShowsAllOfIt)
{
    ASSERT_TRUE (startProgram()) << "the program's main window did not show";

    // The first time plot, as the same main component lays it out here.
    reference.setSize (window.width, window.height);
    auto& figure = reference.getFigureGrid().getFigure (0);
    const auto plot = reference.getLocalArea (&figure, figure.getLocalBounds());
    const auto labels = plot.withTrimmedTop (plot.getHeight() - (int) figure.marginBottom)
                            .withTrimmedLeft ((int) figure.marginLeft).withTrimmedRight ((int) figure.marginRight);
    const juce::Point<int> cursor (plot.getX() + (int) figure.marginLeft + (int) figure.plotAreaWidth() / 3,
                                   plot.getY() + (int) figure.marginTop + (int) figure.plotAreaHeight() / 2);

    // The plot as it shows with the pointer away from it.
    const auto moveTo = [this] (juce::Point<int> p)
    {
        x.xdotool ({ "mousemove", "--sync", std::to_string (window.x + p.x), std::to_string (window.y + p.y) });
    };
    const juce::Point<int> away (window.width - 2, window.height - 2);
    moveTo (away);
    const auto always = [] (const juce::Image&) { return true; };
    const auto full = settled (plot, always);
    ASSERT_TRUE (full.isValid()) << "the plot never stood still";
    const auto fullLabels = full.getClippedImage (labels - plot.getPosition()).createCopy();

    // Over the plot, the readout of the values under the pointer shows.
    moveTo (cursor);
    const auto hovered = settled (plot, [&] (const juce::Image& now) { return ! same (now, full); });
    EXPECT_TRUE (hovered.isValid()) << "hovering showed nothing";

    // Three notches up: the time axis shows a shorter span, so its labels change.
    for (int i = 0; i < 3; ++i)
        x.xdotool ({ "click", "4" });
    const auto zoomed = settled (labels, [&] (const juce::Image& now) { return ! same (now, fullLabels); });
    EXPECT_TRUE (zoomed.isValid()) << "the wheel did not zoom the plot";

    // A double-click on the plot, the pointer taken away: everything as it
    // was before the wheel.
    x.xdotool ({ "click", "--repeat", "2", "--delay", "80", "1" });
    moveTo (away);
    const auto back = settled (plot, [&] (const juce::Image& now) { return same (now, full); });
    EXPECT_TRUE (back.isValid()) << "the double-click did not bring back the whole plot";
}

TEST_F (PlotMouseRealWindow, WindowKeepsItsMinimumSize)
{
    ASSERT_TRUE (startProgram()) << "the program's main window did not show";

    // Asked for less than its minimum, the window stops at the minimum.
    x.xdotool ({ "windowsize", mainWindow, "300", "200" });
    test::Rect now;
    const bool resized = XSession::poll ([&]
    {
        now = x.geometry (mainWindow);
        return now.width < 1024 || now.height < 768;
    }, 60s);
    ASSERT_TRUE (resized) << "the window was not resized";
    x.waitUntilSettled (mainWindow);
    now = x.geometry (mainWindow);
    EXPECT_EQ (now.width, MainComponent::minimumWidth);
    EXPECT_EQ (now.height, MainComponent::minimumHeight);
}

} // namespace
} // namespace kelvo
