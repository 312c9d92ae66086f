// Main component behaviour that opens alert windows: these need a real
// window system with the application's X error handling.
#include "app/AboutDialog.h"
#include "app/CommandIDs.h"
#include "MainComponentFixture.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kelvo
