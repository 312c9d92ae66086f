// Main component behaviour that opens alert windows: these need a real
// window system with the application's X error handling.
#include "app/AboutDialog.h"
#include "app/CommandIDs.h"
#include "app/DesignHistory.h"
#include "MainComponentFixture.h"

#include <gtest/gtest.h>

#include <utility>

namespace kelvo
{
namespace
{

using test::MainComponentTest;

TEST_F (MainComponentTest, AboutItemShowsTheAboutBoxInAnAlertWindow)
{
    int customWidth = 0, customHeight = 0;
    bool isAbout = false, usesMainLookAndFeel = false;
    juce::StringArray buttons;
    scripted.onAlertWindow = [&] (juce::AlertWindow& window)
    {
        EXPECT_EQ (window.getNumCustomComponents(), 1);
        if (auto* custom = window.getCustomComponent (0))
        {
            isAbout = dynamic_cast<AboutDialog*> (custom) != nullptr;
            customWidth = custom->getWidth();
            customHeight = custom->getHeight();
        }
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                buttons.add (button->getButtonText());
        usesMainLookAndFeel = &window.getLookAndFeel() == &main->getLookAndFeel();
        return 0;
    };

    main->menuItemSelected (42, 2);
    EXPECT_TRUE (scripted.alertWindows.empty());

    main->menuItemSelected (aboutItemId, 2);

    ASSERT_EQ (scripted.alertWindows.size(), 1u);
    EXPECT_TRUE (isAbout);
    EXPECT_EQ (customWidth, 512);
    EXPECT_EQ (customHeight, 300);
    EXPECT_EQ (buttons, juce::StringArray { "Ok" });
    EXPECT_TRUE (usesMainLookAndFeel);
}

// The chooser only warned about the name the user typed; the name with the
// extension added may be another, existing project.
TEST_F (MainComponentTest, SaveAsAsksBeforeReplacingAFileThatOnlyExistsWithTheAddedExtension)
{
    const auto existing = folder.getChildFile ("mix.firProj");
    ASSERT_TRUE (existing.replaceWithText ("precious"));

    scripted.onAlertWindow = [] (juce::AlertWindow&) { return 0; };   // Cancel
    scripted.fileAnswers.push_back (folder.getChildFile ("mix"));
    perform (fileSaveAs);

    EXPECT_EQ (existing.loadFileAsString(), "precious");
    EXPECT_TRUE (design().projectFile.empty());
    EXPECT_EQ (scripted.alertWindows, std::vector<juce::String> { "Save As..." });

    scripted.onAlertWindow = [] (juce::AlertWindow&) { return 1; };   // Replace
    scripted.fileAnswers.push_back (folder.getChildFile ("mix"));
    perform (fileSaveAs);

    EXPECT_NE (existing.loadFileAsString(), "precious");
    EXPECT_EQ (design().projectFile, existing.getFullPathName().toStdString());
}

// New -> Don't Save, then undo: back at the project as it was opened, the
// title has no mark, since the design equals its file again; the changed
// design before it keeps the mark; redo to the new design has none.
TEST_F (MainComponentTest, UndoingPastNewComparesWithTheProjectsFile)
{
    const auto file = folder.getChildFile ("speaker.firProj");
    scripted.fileAnswers.push_back (file);
    ASSERT_TRUE (perform (fileSaveAs));
    auto& panel = main->getDesignComponent();
    perform (fileNew);
    scripted.fileAnswers.push_back (file);
    perform (fileOpen);
    ASSERT_EQ (main->getWindowTitle(), "speaker - Kelvo");

    panel.sliderShift.setValue (10.0, juce::sendNotificationSync);
    ASSERT_EQ (main->getWindowTitle(), "*speaker - Kelvo");

    scripted.onAlertWindow = [] (juce::AlertWindow&) { return 2; };   // Don't Save
    perform (fileNew);
    ASSERT_EQ (main->getWindowTitle(), "Untitled - Kelvo");

    auto& history = main->getHistory();
    const std::pair<bool (DesignHistory::*)(), const char*> steps[] = {
        { &DesignHistory::undo, "*speaker - Kelvo" },
        { &DesignHistory::undo, "speaker - Kelvo" },
        { &DesignHistory::redo, "*speaker - Kelvo" },
        { &DesignHistory::redo, "Untitled - Kelvo" },
    };
    for (const auto& [step, title] : steps)
    {
        EXPECT_TRUE ((history.*step)());
        EXPECT_EQ (main->getWindowTitle(), title);
    }
}

} // namespace
} // namespace kelvo
