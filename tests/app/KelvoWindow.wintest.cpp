// The real program in a real window: started as its own process on a private
// X display with a window manager for the title bar, driven by the keyboard
// and read back from the screen.
#include "support/RealWindow.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

TEST (KelvoWindow, StartsSwitchesSchemesByKeyboardAndQuitsCleanlyWhenClosed)
{
    const juce::File binary (KELVO_APP_BINARY);
    ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

    test::XSession x;
    ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
    test::SpawnedProcess kelvo;
    ASSERT_TRUE (x.launch (kelvo, binary.getFullPathName().toStdString(), KELVO_SOURCE_DIR));

    // While the window is set up, JUCE briefly maps stand-in windows of the
    // same title: wait for the one that has taken the program's size.
    std::string window;
    ASSERT_TRUE (test::eventually ([&]
    {
        for (auto& w : x.windowsTitled ("Untitled - Kelvo"))
            if (x.geometry (w.toStdString()).getWidth() == 1024)
                window = w.toStdString();
        return ! window.empty();
    })) << "no window titled Untitled - Kelvo at the program's width";
    x.setProgramWindow (window);
    ASSERT_TRUE (x.waitUntilSettled (window)) << "the window did not stop moving";
    EXPECT_EQ (x.geometry (window).getHeight(), 768);

    // A pixel of the 6-pixel margin left of the plots, well below the menu bar.
    const auto waitForBackground = [&] (juce::uint32 expected, const char* step)
    {
        juce::uint32 seen = 0;
        const bool ok = x.waitUntil ([&]
        {
            const auto image = x.capture (window, { 2, 200, 1, 1 });
            seen = image.isValid() ? image.getPixelAt (0, 0).getARGB() : 0u;
            return seen == expected;
        });
        EXPECT_TRUE (ok) << step << ": expected 0x" << std::hex << expected << ", saw 0x" << seen;
        return ok;
    };

    ASSERT_TRUE (waitForBackground (0xfff2f2f2, "the light scheme at the start"));

    ASSERT_TRUE (x.activate (window)) << "the window did not get the keyboard focus";
    x.key ("ctrl+shift+d");
    waitForBackground (0xff0a0a0a, "the dark scheme after ctrl+shift+d");

    ASSERT_TRUE (x.activate (window)) << "the window did not get the keyboard focus";
    x.key ("ctrl+shift+l");
    waitForBackground (0xfff2f2f2, "the light scheme after ctrl+shift+l");

    // Close the window the way a user does: the window manager's close key.
    ASSERT_TRUE (x.activate (window)) << "the window did not get the keyboard focus";
    x.key ("alt+F4");

    ASSERT_TRUE (x.waitUntil ([&] { return ! kelvo.isRunning(); })) << "the program did not end after its window was closed";
    EXPECT_EQ (kelvo.exitStatus, 0);
}

} // namespace
} // namespace kelvo
