// The built program as a desktop editor, in a real window on a private X
// display with a window manager, driven with xdotool: a project given on the
// command line opens and names the window, Ctrl+Z takes a change back and the
// plots return, closing the window with unsaved changes asks first. Every
// step waits for what it can see, with a generous deadline.
#include "app/MainComponent.h"
#include "support/RealWindow.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::eventually;
using test::SpawnedProcess;
using test::XSession;
using namespace std::chrono_literals;

bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (! a.isValid() || ! b.isValid() || ! a.getBounds().contains (area) || ! b.getBounds().contains (area))
        return false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Keys for a window, brought to the front first.
void keys (XSession& x, const std::string& window, const std::string& keys)
{
    x.xdotool ({ "windowactivate", "--sync", window });
    x.xdotool ({ "key", "--delay", "50", keys });
}

// Alt+F4 on the window until the question shows, as a user presses it again
// when a busy program seems not to hear it (pressed while the question is up,
// it only brings the question to the front).
bool closeAndWaitForQuestion (XSession& x, const std::string& window, std::string& question)
{
    return eventually ([&]
    {
        keys (x, window, "alt+F4");
        return eventually ([&] { return ! (question = x.windowsTitled ("Unsaved Changes").joinIntoString ("").toStdString()).empty(); }, 10s);
    });
}

// Whether the area shows a picture rather than one flat colour.
bool isDrawn (const juce::Image& image, juce::Rectangle<int> area)
{
    if (! image.isValid() || ! image.getBounds().contains (area))
        return false;
    const auto first = image.getPixelAt (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); y += 3)
        for (int x = area.getX(); x < area.getRight(); x += 3)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    juce::FileOutputStream out (file);
    if (out.openedOk() && image.isValid())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

TEST (DesktopEditorRealWindow, OpensTheCommandLineProjectUndoesAndAsksBeforeClosing)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-editor", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto project = folder.getChildFile ("speaker.firProj");
    ASSERT_TRUE (juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj").copyFileTo (project));

    XSession x;
    ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
    SpawnedProcess program;
    ASSERT_TRUE (x.launch (program, KELVO_APP_BINARY, folder.getFullPathName().toStdString(), { "speaker.firProj" },
                           folder.getChildFile ("config")));

    // The project named on the command line (relative to the working folder)
    // is open: the window is titled with its name.
    MainComponent reference;
    const auto window = x.waitForWindow ("speaker - Kelvo");
    ASSERT_FALSE (window.empty()) << "no window titled \"speaker - Kelvo\"";
    ASSERT_TRUE (x.waitUntil ([&] { return x.capture (window).getWidth() == reference.getWidth(); }))
        << "the window did not take its size";
    x.setProgramWindow (window);

    // The plots as the project shows them, once they are drawn (a window
    // just mapped may still be black) and have stopped changing. The pointer
    // rests on the window's margin: over a plot it would show the values
    // under it, which the clicks below take away again.
    const auto plots = reference.getFigureGrid().getBoundsInParent();
    juce::Image opened;
    int unchanged = 0;
    ASSERT_TRUE (eventually ([&]
    {
        // Moved at every look, as the window manager may still place the
        // window (without --sync, which waits for a motion that a pointer
        // already in place never makes).
        x.xdotool ({ "mousemove", "--window", window, "2", "200" });
        auto previous = opened;
        opened = x.capture (window);
        unchanged = isDrawn (opened, plots) && samePixels (opened, previous, plots) ? unchanged + 1 : 0;
        return unchanged >= 3;
    })) << "the plots were not drawn or did not settle";

    // A change: the sample rate typed into its box. The box is clicked until
    // it opens for typing (a program still busy starting may miss a click; an
    // open box shows its caret), the rate is typed once, and the box is seen
    // closed again (no caret blinking) before anything else is pressed: keys
    // pressed while it is open would go to its text. The title gets its mark
    // and the plots change.
    auto& rate = reference.getDesignComponent().labelFs;
    const auto rateArea = reference.getLocalArea (&rate, rate.getLocalBounds());
    const auto closedBox = x.capture (window);
    ASSERT_TRUE (eventually ([&]
    {
        x.xdotool ({ "windowactivate", "--sync", window });
        x.click (window, rateArea.getCentre());
        return eventually ([&] { return ! samePixels (x.capture (window), closedBox, rateArea); }, 10s);
    })) << "the sample rate box did not open for typing";
    x.xdotool ({ "key", "--delay", "50", "ctrl+a" });
    x.xdotool ({ "type", "--delay", "20", "44100" });
    x.xdotool ({ "key", "Return" });
    ASSERT_TRUE (eventually ([&] { return x.titleOf (window) == "*speaker - Kelvo"; }))
        << "typing a sample rate did not mark the design changed";
    juce::Image box;
    int steady = 0;
    ASSERT_TRUE (eventually ([&]
    {
        auto previous = box;
        box = x.capture (window);
        steady = samePixels (box, previous, rateArea) ? steady + 1 : 0;
        return steady >= 5;
    })) << "the sample rate box did not close after Return";
    ASSERT_TRUE (eventually ([&] { return ! samePixels (x.capture (window), opened, plots); }))
        << "the plots did not change";

    // Ctrl+Z: the plots return to what they were and the mark goes.
    keys (x, window, "ctrl+z");
    juce::Image undone;
    if (! eventually ([&] { return samePixels (undone = x.capture (window), opened, plots); }))
    {
        ADD_FAILURE() << "the plots did not return after Ctrl+Z; pictures in " << folder.getFullPathName();
        writePng (opened, folder.getChildFile ("opened.png"));
        writePng (undone, folder.getChildFile ("undone.png"));
    }
    EXPECT_TRUE (eventually ([&] { return x.titleOf (window) == "speaker - Kelvo"; }));

    // Ctrl+Y brings the change back.
    keys (x, window, "ctrl+y");
    ASSERT_TRUE (eventually ([&] { return x.titleOf (window) == "*speaker - Kelvo"; }));
    EXPECT_TRUE (eventually ([&] { return ! samePixels (x.capture (window), opened, plots); }));

    // Closing the window asks; Escape cancels and the program goes on.
    std::string question;
    ASSERT_TRUE (closeAndWaitForQuestion (x, window, question)) << "closing the window with unsaved changes asked nothing";
    keys (x, question, "Escape");
    ASSERT_TRUE (eventually ([&] { return ! x.isMapped (question); }));
    EXPECT_TRUE (program.isRunning());
    EXPECT_TRUE (x.isMapped (window));

    // Closed again and answered with Return (Save): the change is saved and
    // the program ends.
    ASSERT_TRUE (closeAndWaitForQuestion (x, window, question)) << "closing the window again asked nothing";
    keys (x, question, "Return");
    ASSERT_TRUE (program.waitForExit (test::stepDeadline)) << "the program did not end after Save";
    EXPECT_EQ (program.exitStatus, 0);
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (project)["fs"]), 44100.0);

    // What it remembered went to the settings folder given, not the user's.
    EXPECT_TRUE (folder.getChildFile ("config/Kelvo/Kelvo.settings").existsAsFile());

    if (! ::testing::Test::HasFailure())
        folder.deleteRecursively();
}

} // namespace
} // namespace kelvo
