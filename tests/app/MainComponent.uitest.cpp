#include "app/AboutDialog.h"
#include "app/CommandIDs.h"
#include "app/OnlineManual.h"
#include "io/CurvesExport.h"
#include "MainComponentFixture.h"
#include "support/PaintedImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelvo
{
namespace
{

using test::hex;
using test::MainComponentTest;

//==============================================================================
TEST_F (MainComponentTest, CommandTableListsEveryCommandWithItsTextKeyAndCategory)
{
    juce::Array<juce::CommandID> ids;
    main->getAllCommands (ids);
    EXPECT_EQ (ids, (juce::Array<juce::CommandID> { 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 23, 24, 25 }));

    const int command = juce::ModifierKeys::commandModifier;
    const int shift = juce::ModifierKeys::shiftModifier;
    // Undo and Redo are disabled while there is nothing to undo or redo; the
    // scheme in use (light at first) is ticked.
    const int disabled = juce::ApplicationCommandInfo::isDisabled;
    const int ticked = juce::ApplicationCommandInfo::isTicked;
    struct Key { int key; int modifiers; };
    struct Row { int id; const char* name; const char* description; std::vector<Key> keys; int flags; };
    const Row table[] {
        { 2, "New", "Start a new filter design", { { 'n', command } }, 0 },
        { 3, "Open", "Open a filter design", { { 'o', command } }, 0 },
        { 4, "Save", "Save the filter design", { { 's', command } }, 0 },
        { 5, "Save As", "Save the filter design to a new file", { { 's', command | shift } }, 0 },
        { 6, "Light Mode", "Switch to light mode view", { { 'l', command | shift } }, ticked },
        { 7, "Dark Mode", "Switch to dark mode view", { { 'd', command | shift } }, 0 },
        { 8, "Online Manual", "Shows the Kelvo online manual in a browser", {}, 0 },
        { 20, "Undo", "Undo the last change of the filter design", { { 'z', command } }, disabled },
        { 21, "Redo", "Redo the last undone change of the filter design", { { 'z', command | shift }, { 'y', command } }, disabled },
        { 22, "Export for Several Sample Rates...", "Export the filter designed for each of several sample rates", {}, 0 },
        { 23, "Export Curves...", "Export the measurement, target, filter and result curves as CSV", {}, 0 },
        { 24, "Group Delay", "Show the group delay in place of the phases", {}, 0 },
        { 25, "Overlay Channels", "Show every channel's corrected level in the result plot", {}, 0 },
    };
    for (const auto& row : table)
    {
        juce::ApplicationCommandInfo info (row.id);
        main->getCommandInfo (row.id, info);
        EXPECT_EQ (info.shortName, row.name) << row.id;
        EXPECT_EQ (info.description, row.description) << row.id;
        EXPECT_EQ (info.categoryName, "Menu") << row.id;
        EXPECT_EQ (info.flags, row.flags) << row.id;
        ASSERT_EQ (info.defaultKeypresses.size(), static_cast<int> (row.keys.size())) << row.id;
        for (int i = 0; i < info.defaultKeypresses.size(); ++i)
        {
            const auto& key = row.keys[static_cast<std::size_t> (i)];
            EXPECT_EQ (info.defaultKeypresses[i], juce::KeyPress (key.key, juce::ModifierKeys (key.modifiers), 0)) << row.id;
        }
    }

    // Any other ID leaves the info as it was.
    for (int id : { 0, 1, 9, 100 })
    {
        juce::ApplicationCommandInfo info (id);
        info.setInfo ("untouched", "kept", "Other", juce::ApplicationCommandInfo::isDisabled);
        main->getCommandInfo (id, info);
        EXPECT_EQ (info.shortName, "untouched") << id;
        EXPECT_EQ (info.categoryName, "Other") << id;
        EXPECT_EQ (info.flags, juce::ApplicationCommandInfo::isDisabled) << id;
        EXPECT_TRUE (info.defaultKeypresses.isEmpty()) << id;
    }

    // The keys reach the command manager, so the menu and the keyboard find them.
    auto* mappings = main->getCommandManager().getKeyMappings();
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress ('d', juce::ModifierKeys (command | shift), 0)), viewDarkMode);
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress ('n', juce::ModifierKeys (command), 0)), fileNew);
    // Ctrl+S saves, Ctrl+Shift+S saves as, as in every desktop editor.
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress ('s', juce::ModifierKeys (command), 0)), fileSave);
    EXPECT_EQ (mappings->findCommandForKeyPress (juce::KeyPress ('s', juce::ModifierKeys (command | shift), 0)), fileSaveAs);
}

// The View menu ticks the scheme in use (the menu takes the tick from the
// command's info).
TEST_F (MainComponentTest, ViewMenuTicksTheCurrentScheme)
{
    const auto ticked = [this] (int id)
    {
        juce::ApplicationCommandInfo info (id);
        main->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isTicked) != 0;
    };
    EXPECT_TRUE (ticked (viewLightMode));
    EXPECT_FALSE (ticked (viewDarkMode));
    perform (viewDarkMode);
    EXPECT_FALSE (ticked (viewLightMode));
    EXPECT_TRUE (ticked (viewDarkMode));
    perform (viewLightMode);
    EXPECT_TRUE (ticked (viewLightMode));
    EXPECT_FALSE (ticked (viewDarkMode));

    // Group Delay is ticked while the three frequency plots show it in place
    // of the phases.
    const auto rightLabels = [this] {
        juce::StringArray labels;
        for (int index : { 1, 3, 5 })
            labels.add (main->getFigureGrid().getFigure (index).yLabelRight);
        return labels;
    };
    EXPECT_FALSE (ticked (viewGroupDelay));
    EXPECT_EQ (rightLabels(), juce::StringArray ({ "Phase [rad/pi]", "Phase [rad/pi]", "Phase [rad/pi]" }));
    perform (viewGroupDelay);
    EXPECT_TRUE (ticked (viewGroupDelay));
    EXPECT_EQ (rightLabels(), juce::StringArray ({ "Group Delay [ms]", "Group Delay [ms]", "Group Delay [ms]" }));
    perform (viewGroupDelay);
    EXPECT_FALSE (ticked (viewGroupDelay));
    EXPECT_EQ (rightLabels(), juce::StringArray ({ "Phase [rad/pi]", "Phase [rad/pi]", "Phase [rad/pi]" }));
}

TEST_F (MainComponentTest, MenusListTheirItemsInOrderWithKeys)
{
    EXPECT_EQ (main->getMenuBarNames(), (juce::StringArray { "File", "Edit", "View", "Help" }));

    struct Item { int id; juce::String text, key; bool separator; };
    const auto itemsOf = [this] (int index, const juce::String& name)
    {
        std::vector<Item> items;
        const auto menu = main->getMenuForIndex (index, name);
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            // A command item shows the keys its command manager maps to it.
            juce::StringArray keys;
            if (item.commandManager == &main->getCommandManager())
                for (auto& key : item.commandManager->getKeyMappings()->getKeyPressesAssignedToCommand (item.itemID))
                    keys.add (key.getTextDescriptionWithIcons());
            items.push_back ({ item.itemID, item.text, keys.joinIntoString (", "), item.isSeparator });
        }
        return items;
    };
    const auto expectItems = [&] (int index, const juce::String& name, const std::vector<Item>& expected)
    {
        const auto items = itemsOf (index, name);
        ASSERT_EQ (items.size(), expected.size()) << name;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            EXPECT_EQ (items[i].separator, expected[i].separator) << name << " item " << i;
            if (! expected[i].separator)
            {
                EXPECT_EQ (items[i].id, expected[i].id) << name << " item " << i;
                EXPECT_EQ (items[i].text, expected[i].text) << name << " item " << i;
                EXPECT_EQ (items[i].key, expected[i].key) << name << " item " << i;
            }
        }
    };

    expectItems (0, "File", { { 2, "New", "ctrl + N", false }, { 3, "Open", "ctrl + O", false },
                              { 0, "Open Recent", "", false },
                              { 4, "Save", "ctrl + S", false }, { 5, "Save As", "ctrl + shift + S", false },
                              { 0, {}, {}, true }, { 22, "Export for Several Sample Rates...", "", false },
                              { 23, "Export Curves...", "", false } });
    expectItems (1, "Edit", { { 20, "Undo", "ctrl + Z", false }, { 21, "Redo", "ctrl + shift + Z, ctrl + Y", false } });
    expectItems (2, "View", { { 6, "Light Mode", "ctrl + shift + L", false }, { 7, "Dark Mode", "ctrl + shift + D", false },
                              { 0, {}, {}, true }, { 24, "Group Delay", "", false },
                              { 25, "Overlay Channels", "", false } });
    expectItems (3, "Help", { { 8, "Online Manual", "", false }, { 0, {}, {}, true }, { aboutItemId, "About Kelvo", "", false } });
    EXPECT_TRUE (itemsOf (4, "Window").empty());

    // The application menu's About item is built but kept out of the menu bar.
    std::vector<int> extra;
    for (juce::PopupMenu::MenuItemIterator it (main->getExtraAppleMenuItems()); it.next();)
        extra.push_back (it.getItem().isSeparator ? -1 : it.getItem().itemID);
    EXPECT_EQ (extra, (std::vector<int> { aboutItemId, -1 }));
}

TEST_F (MainComponentTest, PerformRunsKnownCommandsAndRefusesOthers)
{
    for (int id : { 0, 1, 9, -1, 1000 })
    {
        EXPECT_FALSE (perform (id)) << id;
    }
    EXPECT_TRUE (scripted.choosers.empty());
    EXPECT_TRUE (scripted.alertWindows.empty());
    EXPECT_TRUE (browsed.empty());

    // Every known command is performed (the choosers are cancelled).
    for (int id : { 2, 3, 4, 5, 6, 7, 8, 20, 21, 22, 24, 25 })
        EXPECT_TRUE (perform (id)) << id;
    EXPECT_EQ (scripted.choosers.size(), 4u);   // Open, Save (as Save As), Save As, Export for Several Sample Rates
    EXPECT_EQ (browsed.size(), 1u);
}

// File > Export Curves writes the design's curves to the file chosen, the
// project's name offered with ".csv".
TEST_F (MainComponentTest, ExportCurvesWritesTheCurvesToTheChosenFile)
{
    design().projectFile = folder.getChildFile ("room.firProj").getFullPathName().toStdString();
    const auto out = folder.getChildFile ("chosen.csv");
    scripted.fileAnswers.push_back (out);

    EXPECT_TRUE (perform (fileExportCurves));

    ASSERT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Export Curves...");
    EXPECT_EQ (scripted.choosers[0].startFolder, folder.getChildFile ("room.csv"));
    EXPECT_TRUE (scripted.messages.empty());
    EXPECT_EQ (out.loadFileAsString().toStdString(), curvesCsv (design()));
}

TEST_F (MainComponentTest, NewResetsTheDesignAndRecalculates)
{
    design().fs = 96000.0;
    design().targetResponse.limitBoost = 3.0;
    design().projectFile = "somewhere.firProj";
    design().filterResponse.coefficients = Matrix { -7.0 };

    EXPECT_TRUE (perform (fileNew));

    EXPECT_EQ (design().fs, 48000.0);
    EXPECT_EQ (design().targetResponse.limitBoost, 12.0);
    EXPECT_TRUE (design().projectFile.empty());
    EXPECT_EQ (design().filterResponse.coefficients.size(), 4096u);
}

// After Open and New the axis limits follow the design's fs and IR length,
// as they do after a change of either by hand.
TEST_F (MainComponentTest, OpenAndNewSetThePlotLimitsFromTheLoadedDesign)
{
    auto& figures = main->getFigureGrid();

    DesignDocument saved;
    saved.fs = 96000.0;
    saved.nfft = 16384;
    saved.rebuildGrid();
    saved.inputData.windowLength = saved.filterResponse.windowLength = saved.nfft;
    const auto file = folder.getChildFile ("wide.firProj");
    {
        // Written by the program's own writer.
        DesignComponent other;
        other.design = saved;
        ASSERT_TRUE (other.saveProject (file));
    }

    scripted.fileAnswers.push_back (file);
    perform (fileOpen);
    ASSERT_TRUE (scripted.messages.empty());
    ASSERT_EQ (design().fs, 96000.0);

    const double irMs = 16384.0 / 96000.0 * 1000.0;
    EXPECT_DOUBLE_EQ (figures.getFigure (0).xMax, irMs);
    EXPECT_DOUBLE_EQ (figures.getFigure (1).xMax, 48000.0);
    EXPECT_DOUBLE_EQ (figures.getFigure (4).xMax, 2.0 * irMs);

    perform (fileNew);
    EXPECT_DOUBLE_EQ (figures.getFigure (0).xMax, 4096.0 / 48.0);
    EXPECT_DOUBLE_EQ (figures.getFigure (1).xMax, 24000.0);
}

TEST_F (MainComponentTest, CancelledOpenChangesNothing)
{
    design().fs = 44100.0;
    scripted.fileAnswers.push_back (juce::File());

    perform (fileOpen);

    ASSERT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Open...");
    EXPECT_EQ (scripted.choosers[0].patterns, "*.firProj,*.fir");
    EXPECT_FALSE (scripted.choosers[0].save);
    EXPECT_EQ (design().fs, 44100.0);
    EXPECT_TRUE (scripted.messages.empty());
}

TEST_F (MainComponentTest, SaveWithoutAProjectFileAsksLikeSaveAsAndRemembersTheFile)
{
    design().targetResponse.limitBoost = 6.0;
    scripted.fileAnswers.push_back (folder.getChildFile ("first"));

    perform (fileSave);

    ASSERT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Save As...");
    EXPECT_EQ (scripted.choosers[0].patterns, "*.firProj");
    EXPECT_TRUE (scripted.choosers[0].save);
    EXPECT_TRUE (scripted.choosers[0].warnAboutOverwriting);

    const auto saved = folder.getChildFile ("first.firProj");
    EXPECT_TRUE (saved.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("first").exists());
    EXPECT_EQ (design().projectFile, saved.getFullPathName().toStdString());

    // Save now writes that file without asking; Open reads it back.
    design().targetResponse.limitBoost = 9.0;
    perform (fileSave);
    EXPECT_EQ (scripted.choosers.size(), 1u);

    design().targetResponse.limitBoost = 1.0;
    scripted.fileAnswers.push_back (saved);
    perform (fileOpen);
    EXPECT_EQ (design().targetResponse.limitBoost, 9.0);
    EXPECT_TRUE (scripted.messages.empty());
}

TEST_F (MainComponentTest, SaveAsKeepsAGivenExtensionAndAlwaysAsks)
{
    design().projectFile = folder.getChildFile ("old.firProj").getFullPathName().toStdString();
    const auto chosen = folder.getChildFile ("other.fir");
    scripted.fileAnswers.push_back (chosen);

    perform (fileSaveAs);

    EXPECT_EQ (scripted.choosers.size(), 1u);
    EXPECT_TRUE (chosen.existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("old.firProj").exists());
    EXPECT_EQ (design().projectFile, chosen.getFullPathName().toStdString());

    // Cancelled: nothing written, the remembered file stays.
    scripted.fileAnswers.push_back (juce::File());
    perform (fileSaveAs);
    EXPECT_EQ (design().projectFile, chosen.getFullPathName().toStdString());
}

TEST_F (MainComponentTest, FailedSaveAsKeepsTheRememberedFile)
{
    const auto blocker = folder.getChildFile ("plain");
    ASSERT_TRUE (blocker.replaceWithText ("not a folder"));
    scripted.fileAnswers.push_back (blocker.getChildFile ("design.firProj"));

    perform (fileSaveAs);

    EXPECT_TRUE (design().projectFile.empty());
    ASSERT_EQ (scripted.messages.size(), 1u);
    EXPECT_EQ (scripted.messages[0].title, "Saving File");
}

//==============================================================================
TEST_F (MainComponentTest, SchemeCommandsRecolourWindowPanelAndPlots)
{
    // A pixel of the 6-pixel margin around the panels: the window background.
    const auto margin = [this]
    {
        const auto image = main->createComponentSnapshot ({ 0, main->getMenuBar().getHeight(), 4, 4 }, true, 1.0f);
        return image.getPixelAt (2, 2);
    };
    const auto plots = [this]
    {
        auto& figure = main->getFigureGrid().getFigure (1);
        return figure.createComponentSnapshot (figure.getLocalBounds(), true, 1.0f);
    };
    const juce::Colour blue6Light (0xff1e63b8), blue6Dark (0xff67a9ed);

    ASSERT_GT (test::countPixelsNear (plots(), blue6Light, 2), 0);

    for (int round = 0; round < 2; ++round)
    {
        perform (viewDarkMode);
        EXPECT_EQ (hex (margin()), hex (0xff0a0a0au));
        EXPECT_EQ (hex (main->getDesignComponent().textButtonLoad.findColour (juce::TextButton::buttonColourId)), hex (0xffddff55u));
        auto figure = plots();
        EXPECT_GT (test::countPixelsNear (figure, blue6Dark, 2), 0);
        EXPECT_EQ (test::countPixelsNear (figure, blue6Light, 2), 0);

        perform (viewLightMode);
        EXPECT_EQ (hex (margin()), hex (0xfff2f2f2u));
        EXPECT_EQ (hex (main->getDesignComponent().textButtonLoad.findColour (juce::TextButton::buttonColourId)), hex (0xffccff00u));
        figure = plots();
        EXPECT_GT (test::countPixelsNear (figure, blue6Light, 2), 0);
        EXPECT_EQ (test::countPixelsNear (figure, blue6Dark, 2), 0);
    }
}

TEST_F (MainComponentTest, OnlineManualOpensTheManualAddress)
{
    perform (helpOnlineManual);

    ASSERT_EQ (browsed.size(), 1u);
    EXPECT_EQ (browsed[0].toString (false), onlineManualUrl().toString (false));
    const auto url = onlineManualUrl();
    if (url.isLocalFile())
    {
        const auto program = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
        EXPECT_EQ (url.getLocalFile(), program.getSiblingFile ("docs").getChildFile ("manual.html"));
    }
}

//==============================================================================
TEST_F (MainComponentTest, LayoutPutsMenuBarOnTopAndPanelsSideBySideInsetBySix)
{
    EXPECT_EQ (main->getWidth(), 1024);
    EXPECT_EQ (main->getHeight(), 768);

    const int menuHeight = juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight();
    EXPECT_EQ (main->getMenuBar().getBounds(), juce::Rectangle<int> (0, 0, 1024, menuHeight));

    const auto plots = main->getFigureGrid().getBounds();
    const auto bar = main->getResizerBar().getBounds();
    const auto panel = main->getDesignViewport().getBounds();
    EXPECT_EQ (plots.getX(), 6);
    EXPECT_EQ (plots.getY(), menuHeight + 6);
    EXPECT_EQ (plots.getHeight(), 768 - menuHeight - 12);
    EXPECT_EQ (bar.getX(), plots.getRight());
    EXPECT_EQ (bar.getWidth(), 8);
    EXPECT_EQ (panel.getX(), bar.getRight());
    EXPECT_EQ (panel.getRight(), 1024 - 6);
    EXPECT_EQ (panel.getHeight(), plots.getHeight());
    // The channel bar stands above the design panel, as wide as it, in the
    // menu bar's row.
    EXPECT_EQ (main->getChannelBar().getBounds(), juce::Rectangle<int> (panel.getX(), 0, panel.getWidth(), menuHeight));
    EXPECT_GE (panel.getWidth(), DesignComponent::minimumWidth);

    // At this size the design panel fills its place without scrolling.
    EXPECT_EQ (main->getDesignComponent().getBounds(), main->getDesignViewport().getLocalBounds());
}

TEST_F (MainComponentTest, TinyWindowsGiveThePanelsNoRoom)
{
    const int menuHeight = juce::LookAndFeel::getDefaultLookAndFeel().getDefaultMenuBarHeight();

    main->setSize (600, menuHeight - 5);
    EXPECT_EQ (main->getMenuBar().getHeight(), menuHeight - 5);
    EXPECT_EQ (main->getFigureGrid().getHeight(), 0);
    EXPECT_EQ (main->getDesignViewport().getHeight(), 0);

    main->setSize (12, 400);
    EXPECT_EQ (main->getFigureGrid().getWidth(), 0);
    EXPECT_EQ (main->getResizerBar().getWidth(), 0);
    EXPECT_EQ (main->getDesignViewport().getWidth(), 0);
}

TEST_F (MainComponentTest, DraggingTheResizerBarKeepsBothPanelsWithinTheirLimits)
{
    auto& bar = main->getResizerBar();
    const auto drag = [&bar] (float dx)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::MouseEvent down (source, {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, now, {}, now, 1, false);
        const juce::MouseEvent move (source, { dx, 0.0f }, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &bar, &bar, now, {}, now, 1, true);
        bar.mouseDown (down);
        bar.mouseDrag (move);
        bar.mouseUp (move);
    };
    // The plot panel takes at least 300 px and at most 90 % of the width,
    // less what the bar and the design panel's minimum (with its scroll bar) need.
    const int panelMinimum = DesignComponent::minimumWidth + MainComponent::panelScrollBarThickness;
    struct Case { int windowWidth, widest; };
    for (const auto& c : { Case { 1024, 1012 - 8 - panelMinimum },
                           Case { 2000, std::min (juce::roundToInt (0.9 * 1988), 1988 - 8 - panelMinimum) } })
    {
        main->setSize (c.windowWidth, 768);

        drag (-3000.0f);
        EXPECT_EQ (main->getFigureGrid().getWidth(), 300) << c.windowWidth;
        EXPECT_EQ (main->getDesignViewport().getRight(), c.windowWidth - 6) << c.windowWidth;

        drag (5000.0f);
        EXPECT_NEAR (main->getFigureGrid().getWidth(), c.widest, 1) << c.windowWidth;
        EXPECT_GE (main->getDesignViewport().getWidth(), panelMinimum) << c.windowWidth;
        EXPECT_EQ (main->getDesignViewport().getRight(), c.windowWidth - 6) << c.windowWidth;
    }
}

// Destroying the component after its menus and commands were used must not
// touch the command manager after it is gone (the sanitizers watch this).
TEST_F (MainComponentTest, DestroysCleanlyAfterMenusAndCommandsWereUsed)
{
    main->getMenuForIndex (0, "File");
    main->getCommandManager().commandStatusChanged();
    perform (viewDarkMode);
    main.reset();
    EXPECT_EQ (main, nullptr);
}

} // namespace
} // namespace kelvo
