/*
 * Checks the artwork and the About dialog. The logo and icons must decode at their sizes with
 * transparent corners. The about text must match a pattern that admits any build time. The dialog
 * is painted in both colour schemes and checked pixel by pixel: background around the content,
 * logo box at the top, and eight centred text lines below it.
 */
#include "app/AboutDialog.h"
#include "app/Artwork.h"
#include "support/PaintedImage.h"
#include "uikit/LookAndFeel.h"

#include <gtest/gtest.h>

#include <regex>

namespace kelvo
{
namespace
{

TEST (Artwork, LogoAndIconsDecodeAtTheirSizes)
{
    const auto logo = logoImage();
    ASSERT_TRUE (logo.isValid());
    EXPECT_EQ (logo.getWidth(), 512);
    EXPECT_EQ (logo.getHeight(), 512);
    EXPECT_TRUE (logo.hasAlphaChannel());

    // size - size / 8 samples low in the middle column, e.g. (8, 14) for the 16-pixel icon.
    for (int size : { 16, 32, 48, 256 })
    {
        const auto icon = applicationIcon (size);
        ASSERT_TRUE (icon.isValid()) << size;
        EXPECT_EQ (icon.getWidth(), size);
        EXPECT_EQ (icon.getHeight(), size);
        // Square artwork with transparent corners and an opaque centre.
        EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0) << size;
        EXPECT_EQ (icon.getPixelAt (size / 2, size - size / 8).getAlpha(), 255) << size;
    }
}

TEST (AboutDialog, TextNamesProgramVersionBuildCreditAndLicence)
{
    // The day field admits a leading space, so single-digit days match as well as two-digit ones.
    const std::regex expected ("Kelvo - FIR Filter Design Software\n\n"
                               "Version 1\\.0\\.0\n"
                               "Built on (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] [0-9]{4}"
                               " @ [0-2][0-9]:[0-5][0-9]:[0-5][0-9]\n\n"
                               "Kelvo contributors\n"
                               "Free software under the GNU General Public License,\n"
                               "version 3 or later \\(GPL-3\\.0-or-later\\), without any warranty\\.");
    const auto text = AboutDialog::getAboutText().toStdString();
    EXPECT_TRUE (std::regex_match (text, expected)) << text;
}

// The parameter is the light flag passed to setColourScheme; true is the light scheme, false the
// dark.
class AboutPicture : public ::testing::TestWithParam<bool>
{
};

TEST_P (AboutPicture, LogoAtTopCentreAndCentredLinesBelowInTheSchemeColours)
{
    const bool light = GetParam();
    lafTornaveli laf;
    laf.setColourScheme (light);
    const auto background = laf.findColour (juce::AlertWindow::backgroundColourId);
    const auto textColour = laf.findColour (juce::DocumentWindow::textColourId);

    AboutDialog about;
    about.setLookAndFeel (&laf);
    about.setSize (512, 300);
    // Magenta underneath shows up wherever the dialog leaves a pixel unpainted.
    const auto image = test::paintOver (about, juce::Colours::magenta);
    // Detaches the look and feel before the dialog and laf go out of scope.
    about.setLookAndFeel (nullptr);

    // Filled with the alert window background everywhere outside the logo and text.
    for (auto p : { juce::Point<int> (0, 0), juce::Point<int> (511, 0), juce::Point<int> (0, 299),
                    juce::Point<int> (511, 299), juce::Point<int> (150, 64), juce::Point<int> (362, 64) })
        EXPECT_EQ (test::hex (image.getPixelAt (p.x, p.y)), test::hex (background)) << p.toString();

    // The logo (a tile inset a little from its square) fills the 128-pixel box centred at the top.
    const auto logoBounds = test::boundsOfPixelsUnlike (image, { 0, 0, 512, 132 }, background, 0);
    // 192 is (512 - 128) / 2, the left edge of a 128-pixel box centred in the 512-pixel width.
    EXPECT_TRUE (juce::Rectangle<int> (192, 0, 128, 128).contains (logoBounds)) << logoBounds.toString();
    // At least 116 wide allows an inset of at most 6 pixels on each side.
    EXPECT_GE (logoBounds.getWidth(), 116);
    EXPECT_EQ (logoBounds.getCentreX(), 256);
    // The 512-pixel logo is drawn at 128, a quarter of its size, so dialog row 118 shows logo row
    // 118 x 4 = 472.
    EXPECT_EQ (test::hex (image.getPixelAt (256, 118)), test::hex (logoImage().getPixelAt (256, 472)));

    // Eight lines (two of them empty) from baseline 150, one font height apart, each centred.
    const auto textBounds = test::boundsOfPixelsUnlike (image, { 0, 132, 512, 168 }, background, 40);
    ASSERT_FALSE (textBounds.isEmpty());
    // The top of the first line's glyphs sits about 13 pixels above its baseline at 150.
    EXPECT_NEAR (textBounds.getY(), 150 - 13, 3);
    // The last of eight baselines is 150 + 7 x 16 = 262; descenders reach about 4 pixels below it.
    EXPECT_NEAR (textBounds.getBottom(), 150 + 7 * 16 + 4, 4);
    EXPECT_NEAR (textBounds.getCentreX(), 256, 2);
    for (int line = 0; line < 8; ++line)
    {
        const juce::Rectangle<int> band (0, 150 + line * 16 - 11, 512, 11);
        const auto lineBounds = test::boundsOfPixelsUnlike (image, band, background, 40);
        const bool emptyLine = line == 1 || line == 4;
        EXPECT_EQ (lineBounds.isEmpty(), emptyLine) << "line " << line;
        if (! lineBounds.isEmpty())
        {
            EXPECT_NEAR (lineBounds.getCentreX(), 256, 2) << "line " << line;
        }
    }
    const auto strongest = test::mostDifferentPixel (image, textBounds, background);
    // The pixel furthest from the background inside the text must be the scheme's text colour,
    // within 8 per channel.
    EXPECT_LE (test::channelDistance (strongest, textColour), 8) << test::hex (strongest);
}

// Names each instance after its scheme, so failures read "light" or "dark".
INSTANTIATE_TEST_SUITE_P (Schemes, AboutPicture, ::testing::Values (true, false),
                          [] (const auto& scheme) { return scheme.param ? "light" : "dark"; });

} // namespace
} // namespace kelvo
