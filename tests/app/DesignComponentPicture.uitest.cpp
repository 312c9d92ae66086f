// The design panel as the user first sees it, built in the light scheme and
// after a switch to the dark one, painted off-screen and compared with a stored
// picture. Run with KELVO_UPDATE_GOLDEN=1 to rewrite the picture after an
// intended change of the panel's looks, and look at it before committing.
#include "DesignComponentFixture.h"

#include "uikit/LookAndFeel.h"

namespace kelvo::test
{
namespace
{

// At the panel's narrowest, where its controls stand closest.
constexpr int panelWidth = DesignComponent::minimumWidth;
constexpr int panelHeight = 740;

juce::File goldenFile()
{
    return juce::File (KELVO_SOURCE_DIR).getChildFile ("tests/app/golden/DesignComponent.png");
}

juce::Image paintPanel (DesignComponent& panel)
{
    juce::Image image (juce::Image::RGB, panelWidth, panelHeight, true);
    juce::Graphics g (image);
    panel.paintEntireComponent (g, true);
    return image;
}

// Light scheme on the left, dark on the right.
juce::Image paintPanelInBothSchemes()
{
    const PaletteSnapshot restore;
    lafTornaveli laf;
    laf.setColourScheme (true);

    ScriptedModal scripted;
    DesignComponent panel;
    panel.setLookAndFeel (&laf);
    panel.setSize (panelWidth, panelHeight);
    const auto light = paintPanel (panel);

    laf.setColourScheme (false);
    panel.sendLookAndFeelChange();
    const auto dark = paintPanel (panel);
    panel.setLookAndFeel (nullptr);

    juce::Image picture (juce::Image::RGB, 2 * panelWidth, panelHeight, true);
    juce::Graphics g (picture);
    g.drawImageAt (light, 0, 0);
    g.drawImageAt (dark, panelWidth, 0);
    return picture;
}

int channelDifference (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

TEST (DesignPanelPicture, MatchesTheStoredPictureInBothSchemes)
{
    const auto picture = paintPanelInBothSchemes();

    if (juce::SystemStats::getEnvironmentVariable ("KELVO_UPDATE_GOLDEN", {}) == "1")
    {
        goldenFile().getParentDirectory().createDirectory();
        goldenFile().deleteFile();
        juce::FileOutputStream out (goldenFile());
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, out));
        GTEST_SKIP() << "wrote " << goldenFile().getFullPathName();
    }

    const auto golden = juce::ImageFileFormat::loadFrom (goldenFile());
    ASSERT_TRUE (golden.isValid()) << "missing " << goldenFile().getFullPathName();
    ASSERT_EQ (golden.getBounds(), picture.getBounds());

    // Anti-aliased text may move by a shade; anything more is a change.
    constexpr int tolerance = 8;
    int differing = 0;
    juce::Point<int> first;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (channelDifference (picture.getPixelAt (x, y), golden.getPixelAt (x, y)) > tolerance)
                if (differing++ == 0)
                    first = { x, y };

    EXPECT_EQ (differing, 0) << "first difference at " << first.x << ", " << first.y;
}

} // namespace
} // namespace kelvo::test
