// The channel bar under a real mouse: the built program opens a project of
// two channels on a private X display; a click on the second channel's tab
// changes what the plots show, a click on the first brings it back.
#include "app/MainComponent.h"
#include "io/ProjectFile.h"
#include "support/RealWindow.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::areaOf;

// A channel measured at three points, at its own level.
DesignDocument measuredChannel (const char* name, double level)
{
    DesignDocument design;
    auto& in = design.inputData;
    in.fileName = name;
    in.fi = Matrix { 20.0, 1000.0, 20000.0 };
    in.mag_i = Matrix { level, 4.0 * level, level };
    in.phi_i = Matrix { 0.0, 0.0, 0.0 };
    return design;
}

class ChannelBarRealWindow : public ::testing::Test
{
protected:
    ChannelBarRealWindow()
    {
        folder = test::uniqueTempChild ("kelvo-channels");
        folder.createDirectory();
    }

    ~ChannelBarRealWindow() override
    {
        if (HasFailure())
            x.keepScreen ("ChannelBarRealWindow");
        folder.deleteRecursively();
    }

    juce::Image settled (juce::Rectangle<int> area, const std::function<bool (const juce::Image&)>& condition)
    {
        return x.settled (mainWindow, area, condition);
    }

    juce::File folder;
    test::XSession x;
    test::SpawnedProcess program;
    std::string mainWindow;
    MainComponent reference;
};

TEST_F (ChannelBarRealWindow, ClickingATabShowsThatChannelInThePlotsAndBack)
{
    Project project;
    project.channels = { { "Left", measuredChannel ("/m/left.frd", 1.0) },
                         { "Right", measuredChannel ("/m/right.frd", 0.1) } };
    const auto file = folder.getChildFile ("stereo.firProj");
    ASSERT_FALSE (ProjectFile::save (project, file).has_value());

    // The same main component here, with the project, shows where the tabs are.
    reference.openFile (file);
    auto& tabs = reference.getChannelBar().getTabs();
    ASSERT_EQ (tabs.getNumTabs(), 2);
    const auto left = areaOf (reference, *tabs.getTabButton (0)).getCentre();
    const auto right = areaOf (reference, *tabs.getTabButton (1)).getCentre();
    const auto plots = areaOf (reference, reference.getFigureGrid());

    ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
    ASSERT_TRUE (x.launch (program, KELVO_APP_BINARY, KELVO_SOURCE_DIR, { file.getFullPathName().toStdString() }));
    mainWindow = x.waitForWindowOfWidth ("stereo - Kelvo", reference.getWidth());
    ASSERT_FALSE (mainWindow.empty()) << "the program's window did not show the project";
    x.setProgramWindow (mainWindow);
    ASSERT_TRUE (x.waitUntilSettled (mainWindow));

    const juce::Point<int> away (2, 200);
    x.moveMouse (mainWindow, away);
    const auto first = settled (plots, [] (const juce::Image&) { return true; });
    ASSERT_TRUE (first.isValid()) << "the plots never stood still";

    x.clickAndMoveOn (mainWindow, right, away);
    EXPECT_TRUE (settled (plots, [&] (const juce::Image& now) { return ! test::looksLike (now, first, 0, 0); }).isValid())
        << "the second channel's tab did not change the plots";

    x.clickAndMoveOn (mainWindow, left, away);
    EXPECT_TRUE (settled (plots, [&] (const juce::Image& now) { return test::looksLike (now, first, 0, 0); }).isValid())
        << "the first channel's tab did not bring its plots back";
}

} // namespace
} // namespace kelvo
