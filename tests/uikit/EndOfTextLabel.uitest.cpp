// A path label keeps the file name in view: a path too long for it is drawn
// from its end after an ellipsis, and the whole path is its tooltip.
#include "support/PaintedImage.h"
#include "uikit/EndOfTextLabel.h"
#include "uikit/LookAndFeel.h"
#include "uikit/WidgetStyles.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));

TEST (EndOfTextLabel, EndThatFitsKeepsTheLongestEndAfterAnEllipsis)
{
    const auto font = labelFont();
    const juce::String path ("/home/someone/measurements/2024/living room/left speaker/two_way_measurement.txt");
    const juce::String name ("two_way_measurement.txt");

    struct Case { float width; bool whole; };
    for (const auto& c : { Case { 2000.0f, true }, Case { 300.0f, false }, Case { 200.0f, false },
                           Case { 60.0f, false } })
    {
        const auto shown = endThatFits (path, font, c.width);
        if (c.whole)
        {
            EXPECT_EQ (shown, path) << c.width;
            continue;
        }
        ASSERT_TRUE (shown.startsWith (ellipsis)) << c.width;
        const auto end = shown.substring (1);
        EXPECT_TRUE (path.endsWith (end)) << c.width;
        EXPECT_LE (font.getStringWidthFloat (shown), c.width) << c.width;
        // One more character of the path would not fit.
        const auto longer = ellipsis + path.getLastCharacters (end.length() + 1);
        EXPECT_GT (font.getStringWidthFloat (longer), c.width) << c.width;
        if (font.getStringWidthFloat (ellipsis + name) <= c.width)
            EXPECT_TRUE (end.endsWith (name)) << c.width;
    }
    EXPECT_EQ (endThatFits ({}, font, 10.0f), juce::String());
}

// The look and feel draws the label's end, not the start squeezed and cut,
// and the tooltip is the whole text.
TEST (EndOfTextLabel, IsDrawnFromItsEndWithTheWholeTextAsTooltip)
{
    lafTornaveli laf;
    const juce::String path ("/home/someone/measurements/2024/living room/left speaker/two_way_measurement.txt");

    EndOfTextLabel label;
    styleLabel (label, path, juce::Justification::centredLeft);
    colourAsTextField (label);
    label.setLookAndFeel (&laf);
    label.setSize (230, 24);

    EXPECT_EQ (label.getTooltip(), path);
    const auto shown = label.shownText();
    EXPECT_TRUE (shown.startsWith (ellipsis));
    EXPECT_TRUE (shown.endsWith ("two_way_measurement.txt"));

    // Drawn as a plain label showing that end.
    juce::Label plain;
    styleLabel (plain, shown, juce::Justification::centredLeft);
    colourAsTextField (plain);
    plain.setLookAndFeel (&laf);
    plain.setSize (230, 24);
    const auto drawn = test::paintOver (label, juce::Colours::white);
    const auto expected = test::paintOver (plain, juce::Colours::white);
    EXPECT_TRUE (test::boundsOfPixelsUnlike (drawn, drawn.getBounds(), juce::Colours::white, 40).getWidth() > 100);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 230; ++x)
            ASSERT_EQ (test::hex (drawn.getPixelAt (x, y)), test::hex (expected.getPixelAt (x, y))) << x << ", " << y;

    // A path that fits is drawn as it is.
    label.setText ("/tmp/m.txt", juce::dontSendNotification);
    EXPECT_EQ (label.shownText(), "/tmp/m.txt");

    label.setLookAndFeel (nullptr);
    plain.setLookAndFeel (nullptr);
}

} // namespace
} // namespace kelvo
