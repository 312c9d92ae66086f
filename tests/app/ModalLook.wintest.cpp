// Message boxes and file choosers have no owner to take a look and feel
// from; while the main window lives they are drawn with the program's, in
// the scheme in force.
#include "app/CommandIDs.h"
#include "MainComponentFixture.h"
#include "support/PaintedImage.h"
#include "uikit/LookAndFeel.h"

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
    std::unique_ptr<juce::AlertWindow> box (lf.createAlertWindow ("Importing File", "File does not exist: /home/user/m.txt", "OK", {}, {},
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

// A message box's icon is drawn whole, inside the box and left of the
// text, in both schemes: a warning's red triangle, a question's teal disc.
TEST_F (MainComponentTest, MessageBoxIconSitsWholeLeftOfTheText)
{
    struct Case { juce::MessageBoxIconType type; const char* name; };
    for (bool light : { true, false })
    {
        perform (light ? viewLightMode : viewDarkMode);
        auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
        for (const auto& c : { Case { juce::MessageBoxIconType::WarningIcon, "warning" },
                               Case { juce::MessageBoxIconType::QuestionIcon, "question" } })
        {
            std::unique_ptr<juce::AlertWindow> box (laf.createAlertWindow ("Importing File", "File does not exist: /tmp/x.txt",
                                                                           "OK", "Cancel", {}, c.type, 2, nullptr));
            const auto image = box->createComponentSnapshot (box->getLocalBounds(), true, 1.0f);

            // The icon's pixels: reddish for a warning, teal for a question.
            const bool warning = c.type == juce::MessageBoxIconType::WarningIcon;
            const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
            juce::Rectangle<int> icon;
            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto p = pixels.getPixelColour (x, y);
                    const int r = p.getRed(), g = p.getGreen(), b = p.getBlue();
                    const bool iconPixel = warning ? (r > g + 40 && r > b + 40) : (g > r + 40 && b > r + 40);
                    if (iconPixel)
                        icon = icon.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : icon.getUnion ({ x, y, 1, 1 });
                }

            const auto name = juce::String (c.name) + (light ? " light" : " dark");
            ASSERT_FALSE (icon.isEmpty()) << name;
            EXPECT_GE (icon.getX(), 8) << name;
            EXPECT_GE (icon.getY(), 8) << name;
            EXPECT_LT (icon.getRight(), lafTornaveli::alertIconSpace) << name;

            // Right of the icon, the text begins only after the icon's space.
            const auto background = box->findColour (juce::AlertWindow::backgroundColourId);
            const auto textArea = test::boundsOfPixelsUnlike (
                image, { icon.getRight() + 1, 2, box->getWidth() - icon.getRight() - 4, 60 }, background, 60);
            EXPECT_FALSE (textArea.isEmpty()) << name;
            EXPECT_GE (textArea.getX(), lafTornaveli::alertIconSpace) << name;
        }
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
