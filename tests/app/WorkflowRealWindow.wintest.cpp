// The built program in a real window on a private X display with a window
// manager, driven with xdotool: keys typed and mouse clicks on the window, its
// dialogs, its combo box menus and its file choosers. What it exports and
// saves is checked against the command-line tool.
#include "app/MainComponent.h"
#include "support/XSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kelvo
{
namespace
{

using namespace std::chrono_literals;
using test::Process;
using test::XSession;
using test::run;

// Where the widgets of the main window are: the same main component, laid out
// at the window's size in this process.
juce::Point<int> centreOf (MainComponent& reference, juce::Component& widget)
{
    return reference.getLocalArea (&widget, widget.getLocalBounds()).getCentre();
}

juce::var loadJson (const juce::File& file)
{
    return juce::JSON::parse (file.loadFileAsString());
}

class WorkflowRealWindow : public ::testing::Test
{
protected:
    WorkflowRealWindow()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-xdotool", {});
        folder.createDirectory();
    }

    ~WorkflowRealWindow() override { folder.deleteRecursively(); }

    // Answers a file chooser of the program: the path typed into its file
    // name box, Return to take the folder and name, Return to confirm.
    void answerChooser (const std::string& title, const juce::File& file, std::string chooser = {})
    {
        if (chooser.empty())
            chooser = x.waitForWindow (title);
        ASSERT_FALSE (chooser.empty()) << "no file chooser " << title;
        const auto r = x.geometry (chooser);
        x.click (chooser, { r.width / 2, r.height - fileNameBoxFromBottom });
        x.key ("ctrl+a");
        x.type (file.getFullPathName().toStdString());
        x.key ("Return");
        x.key ("Return");
        EXPECT_TRUE (x.waitForWindowToClose (chooser)) << title;
        // The program hands the focus back to its window after the chooser.
        std::this_thread::sleep_for (1s);
    }

    // Picks the item after the selected one in a combo box. A click gives the
    // combo box the keyboard focus and opens its menu on the selected item,
    // where Down and Return pick the next one. (A slow program may close the
    // menu at once, taking the click's release for one outside it; the
    // focused combo box then takes the Down key itself.)
    void chooseNextItem (juce::Component& combo)
    {
        click (combo);
        const auto menu = x.waitForWindow ("menu", 3s);
        x.key ("Down");
        if (! menu.empty())
        {
            x.key ("Return");
            EXPECT_TRUE (x.waitForWindowToClose (menu));
        }
        std::this_thread::sleep_for (500ms);
    }

    // Clicks a button that opens a window until the window shows, as a user
    // clicks again when nothing happens.
    std::string clickToOpen (juce::Component& button, const std::string& title)
    {
        std::string opened;
        for (int attempt = 0; attempt < 3 && opened.empty(); ++attempt)
        {
            click (button);
            opened = x.waitForWindow (title, 15s);
        }
        return opened;
    }

    void click (juce::Component& widget) { x.click (mainWindow, centreOf (reference, widget)); }

    // Keys for the main window, brought to the front first (the window
    // manager may have left the focus nowhere after a dialog closed).
    void pressKeys (const std::string& keys)
    {
        x.xdotool ({ "windowactivate", "--sync", mainWindow });
        x.key (keys);
    }

    bool waitForFile (const juce::File& file)
    {
        return XSession::poll ([&] { return file.existsAsFile() && file.getSize() > 0; }, 30s);
    }

    // The file name box of the program's file chooser lies this far above
    // the bottom of the chooser window.
    static constexpr int fileNameBoxFromBottom = 64;

    XSession x;
    Process program;
    std::string mainWindow;
    MainComponent reference;
    DesignComponent& panel = reference.getDesignComponent();
    juce::File folder;
};

TEST_F (WorkflowRealWindow, KeysAndClicksImportDesignExportSaveAndReopen)
{
    ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
    ASSERT_TRUE (x.launch (program, KELVO_APP_BINARY, KELVO_SOURCE_DIR));
    // The program may replace its first window while it starts (the native
    // title bar is set after the window exists): wait for the window that
    // has taken the main component's size.
    const auto shown = XSession::poll ([&]
    {
        mainWindow = x.waitForWindow ("Kelvo", 1s);
        return ! mainWindow.empty() && x.geometry (mainWindow).width == reference.getWidth();
    }, 60s);
    ASSERT_TRUE (shown) << "the program's window did not show";
    ASSERT_EQ (x.geometry (mainWindow).height, reference.getHeight());
    x.xdotool ({ "windowactivate", "--sync", mainWindow });

    // The measurement: its path typed into the input-file field and Return;
    // in the import setup dialog the level typed into its box, then OK.
    const auto measurement = juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_measurement.txt");
    click (panel.labelInputFile);
    x.type (measurement.getFullPathName().toStdString());
    x.key ("Return");
    const auto setup = x.waitForWindow ("Import Setup");
    ASSERT_FALSE (setup.empty()) << "the import setup dialog did not show";
    x.click (setup, { 52, 252 });   // the text box of "Nominal Target Level"
    x.key ("ctrl+a");
    x.type ("85");
    x.key ("Return");
    x.click (setup, { 102, 324 });  // "OK"
    ASSERT_TRUE (x.waitForWindowToClose (setup));

    // Targets "Flat" and "Phase = 0", a "Hann" filter window and its "Max" shift.
    chooseNextItem (panel.comboBoxTargetMagnitude);
    chooseNextItem (panel.comboBoxTargetPhase);
    chooseNextItem (panel.comboBoxWindowFilter);
    click (panel.textButtonMaxWindowShiftFilter);

    const auto first = folder.getChildFile ("first.txt");
    answerChooser ("Export to file...", first, clickToOpen (panel.textButtonExport, "Export to file..."));
    ASSERT_TRUE (waitForFile (first));

    const auto project = folder.getChildFile ("design.firProj");
    pressKeys ("ctrl+shift+s");
    answerChooser ("Save As...", project);
    ASSERT_TRUE (waitForFile (project));

    // New, then Open the project again and export once more.
    pressKeys ("ctrl+n");
    pressKeys ("ctrl+o");
    answerChooser ("Open...", project);
    const auto second = folder.getChildFile ("second.txt");
    answerChooser ("Export to file...", second, clickToOpen (panel.textButtonExport, "Export to file..."));
    ASSERT_TRUE (waitForFile (second));

    // The saved design is what was typed and chosen.
    const auto saved = loadJson (project);
    const auto input = saved["Input Data"];
    EXPECT_EQ (input["fileName"].toString(), measurement.getFullPathName());
    EXPECT_DOUBLE_EQ (static_cast<double> (input["refLevel"]), 85.0);
    EXPECT_GT (input["fi"].size(), 900);
    EXPECT_EQ (static_cast<int> (saved["TargetResponse"]["targetMagnitude"]), 2);
    EXPECT_EQ (static_cast<int> (saved["TargetResponse"]["targetPhase"]), 2);
    EXPECT_EQ (static_cast<int> (saved["FilterResponse"]["windowType"]), 2);
    // The zero-phase target removes the measurement's 3.1 ms delay, so the
    // filter's peak, and the window centred on it, lie before the time origin.
    EXPECT_LT (static_cast<int> (saved["FilterResponse"]["windowShift"]), 0);

    EXPECT_TRUE (second.hasIdenticalContentTo (first));

    const auto fromCli = folder.getChildFile ("cli.txt");
    int status = -1;
    run ({ KELVO_CLI_BINARY, "export", project.getFullPathName().toStdString(), fromCli.getFullPathName().toStdString() }, &status);
    EXPECT_EQ (status, 0);
    EXPECT_TRUE (fromCli.hasIdenticalContentTo (first));

    // Closing the window as a user does ends the program.
    pressKeys ("alt+F4");
    EXPECT_TRUE (program.waitForExit (30s));
}

} // namespace
} // namespace kelvo
