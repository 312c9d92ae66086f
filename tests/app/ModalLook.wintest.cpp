// Message boxes and file choosers have no owner to take a look and feel
// from; while the main window lives they are drawn with the program's, in
// the scheme in force.
#include "app/CommandIDs.h"
#include "MainComponentFixture.h"
#include "support/PaintedImage.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::hex;
using test::MainComponentTest;

// Light and dark values of the palette entries these windows use.
constexpr juce::uint32 backgroundLight = 0xffffffff, backgroundDark = 0xff000000;
constexpr juce::uint32 textLight = 0xff373737, textDark = 0xffbfc1c0;

// The warning box of a failed operation, made as JUCE makes it for a
// message box without an owner.
std::unique_ptr<juce::AlertWindow> messageBox()
{
    auto& lf = juce::LookAndFeel::getDefaultLookAndFeel();
    std::unique_ptr<juce::AlertWindow> box (lf.createAlertWindow ("Importing File", "File does not exist", "OK", {}, {},
                                                                  juce::MessageBoxIconType::WarningIcon, 1, nullptr));
    return box;
}

TEST_F (MainComponentTest, MessageBoxesShowTheCurrentScheme)
{
    for (const auto& [command, light] : { std::pair { viewDarkMode, false }, std::pair { viewLightMode, true },
                                          std::pair { viewDarkMode, false } })
    {
        perform (command);
        const auto box = messageBox();
        EXPECT_EQ (&box->getLookAndFeel(), &main->getLookAndFeel());

        const auto image = box->createComponentSnapshot (box->getLocalBounds(), true, 1.0f);
        const auto background = juce::Colour (light ? backgroundLight : backgroundDark);
        const auto text = juce::Colour (light ? textLight : textDark);

        // Inside the frame, beside the text: the box's background.
        EXPECT_EQ (hex (image.getPixelAt (box->getWidth() - 12, 12)), hex (background)) << (light ? "light" : "dark");
        // The message is written in the scheme's text colour.
        EXPECT_GT (test::countPixelsNear (image, text, 8), 20) << (light ? "light" : "dark");
        // And nothing is left of the dark style underneath.
        EXPECT_EQ (test::countPixelsNear (image, juce::Colour (0xff323e44), 4), 0) << (light ? "light" : "dark");
    }
}

TEST_F (MainComponentTest, FileChoosersShowTheCurrentScheme)
{
    // The fixture's scratch folder, with a measurement to list.
    folder.getChildFile ("measurement.frd").replaceWithText ("0\t1\t0\n");

    for (bool light : { false, true })
    {
        perform (light ? viewLightMode : viewDarkMode);

        // The program's own file chooser, made as JUCE makes it where the
        // platform has none.
        juce::WildcardFileFilter filter ("*.frd;*.txt", "*", {});
        juce::FileBrowserComponent files (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                          folder, &filter, nullptr);
        juce::FileChooserDialogBox box ("Select a measurement...", {}, files, false,
                                        files.findColour (juce::AlertWindow::backgroundColourId), nullptr);
        box.setSize (600, 400);

        const auto background = juce::Colour (light ? backgroundLight : backgroundDark);
        const auto text = juce::Colour (light ? textLight : textDark);
        EXPECT_EQ (hex (box.getBackgroundColour()), hex (background));
        for (int id : { (int) juce::DirectoryContentsDisplayComponent::textColourId,
                        (int) juce::FileBrowserComponent::filenameBoxTextColourId,
                        (int) juce::FileBrowserComponent::currentPathBoxTextColourId,
                        (int) juce::ListBox::textColourId, (int) juce::FileChooserDialogBox::titleTextColourId })
            EXPECT_EQ (hex (files.findColour (id)), hex (text)) << std::hex << id;
        for (int id : { (int) juce::FileBrowserComponent::currentPathBoxBackgroundColourId,
                        (int) juce::ListBox::backgroundColourId })
            EXPECT_EQ (hex (files.findColour (id)), hex (background)) << std::hex << id;

        // The file name box stands out from the window, as a field to type into.
        EXPECT_EQ (hex (files.findColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId)),
                   hex (juce::Colour (palette::grey3)));
        EXPECT_NE (hex (juce::Colour (palette::grey3)), hex (background));

        // Painted: the window in the scheme's background, nothing of the dark style.
        const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
        EXPECT_GT (test::countPixelsNear (image, background, 2), image.getWidth() * image.getHeight() / 4);
        EXPECT_EQ (test::countPixelsNear (image, juce::Colour (0xff323e44), 4), 0);
        EXPECT_EQ (test::countPixelsNear (image, juce::Colour (0xff263238), 4), 0);
    }
}

} // namespace
} // namespace kelvo
