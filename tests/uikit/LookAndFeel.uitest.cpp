#include "support/PaintedImage.h"
#include "uikit/ColourIds.h"
#include "uikit/LookAndFeel.h"
#include "uikit/Palette.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::hex;

// Light and dark value of a colour as the scheme switch should leave it.
struct SchemeColour
{
    juce::uint32 light, dark;
};

constexpr SchemeColour fixed (juce::uint32 argb) { return { argb, argb }; }

constexpr SchemeColour background { 0xffffffff, 0xff000000 };
constexpr SchemeColour text { 0xff373737, 0xffbfc1c0 };
constexpr SchemeColour outline { 0xff373737, 0xffbfc1c0 };
constexpr SchemeColour transparent = fixed (0x00ffffff);
constexpr SchemeColour panel { 0xffebebeb, 0xff2e2e2e };
constexpr SchemeColour grey4 { 0xffebebeb, 0xff2e2e2e };
constexpr SchemeColour grey5 { 0xffe4e3e2, 0xff373737 };
constexpr SchemeColour grey8 { 0xff8a8a8a, 0xff6e6e6e };
constexpr SchemeColour grey14 { 0xff222222, 0xfff2f2f2 };
constexpr SchemeColour grey16 { 0xff000000, 0xffffffff };

struct ColourIdCase
{
    const char* name;
    int id;
    SchemeColour expected;
};

const ColourIdCase colourIdCases[] {
    { "ResizableWindow::backgroundColourId", juce::ResizableWindow::backgroundColourId, { 0xfff2f2f2, 0xff0a0a0a } },
    { "DocumentWindow::textColourId", juce::DocumentWindow::textColourId, text },
    { "AlertWindow::backgroundColourId", juce::AlertWindow::backgroundColourId, background },
    { "AlertWindow::textColourId", juce::AlertWindow::textColourId, text },
    { "AlertWindow::outlineColourId", juce::AlertWindow::outlineColourId, outline },
    { "ComboBox::backgroundColourId", juce::ComboBox::backgroundColourId, background },
    { "ComboBox::outlineColourId", juce::ComboBox::outlineColourId, outline },
    { "ComboBox::textColourId", juce::ComboBox::textColourId, text },
    { "ComboBox::buttonColourId", juce::ComboBox::buttonColourId, grey8 },
    { "ComboBox::arrowColourId", juce::ComboBox::arrowColourId, text },
    { "ComboBox::focusedOutlineColourId", juce::ComboBox::focusedOutlineColourId, transparent },
    { "GroupComponent::outlineColourId", juce::GroupComponent::outlineColourId, outline },
    { "GroupComponent::textColourId", juce::GroupComponent::textColourId, text },
    { "Label::backgroundColourId", juce::Label::backgroundColourId, transparent },
    { "Label::textColourId", juce::Label::textColourId, text },
    { "Label::outlineColourId", juce::Label::outlineColourId, transparent },
    { "Label::backgroundWhenEditingColourId", juce::Label::backgroundWhenEditingColourId, transparent },
    { "Label::textWhenEditingColourId", juce::Label::textWhenEditingColourId, text },
    { "Label::outlineWhenEditingColourId", juce::Label::outlineWhenEditingColourId, transparent },
    { "ListBox::backgroundColourId", juce::ListBox::backgroundColourId, background },
    { "ListBox::outlineColourId", juce::ListBox::outlineColourId, outline },
    { "ListBox::textColourId", juce::ListBox::textColourId, text },
    { "PopupMenu::backgroundColourId", juce::PopupMenu::backgroundColourId, background },
    { "PopupMenu::textColourId", juce::PopupMenu::textColourId, text },
    { "PopupMenu::headerTextColourId", juce::PopupMenu::headerTextColourId, text },
    { "PopupMenu::highlightedBackgroundColourId", juce::PopupMenu::highlightedBackgroundColourId, grey4 },
    { "PopupMenu::highlightedTextColourId", juce::PopupMenu::highlightedTextColourId, grey14 },
    { "Slider::backgroundColourId", juce::Slider::backgroundColourId, background },
    { "Slider::thumbColourId", juce::Slider::thumbColourId, fixed (0xffff7b45) },
    { "Slider::trackColourId", juce::Slider::trackColourId, fixed (0xffffffff) },
    { "Slider::rotarySliderFillColourId", juce::Slider::rotarySliderFillColourId, fixed (0xff282828) },
    { "Slider::rotarySliderOutlineColourId", juce::Slider::rotarySliderOutlineColourId, fixed (0xff282828) },
    { "Slider::textBoxTextColourId", juce::Slider::textBoxTextColourId, text },
    { "Slider::textBoxBackgroundColourId", juce::Slider::textBoxBackgroundColourId, background },
    { "Slider::textBoxHighlightColourId", juce::Slider::textBoxHighlightColourId, grey8 },
    { "Slider::textBoxOutlineColourId", juce::Slider::textBoxOutlineColourId, outline },
    { "TableHeaderComponent::backgroundColourId", juce::TableHeaderComponent::backgroundColourId, background },
    { "TableHeaderComponent::textColourId", juce::TableHeaderComponent::textColourId, text },
    { "TableHeaderComponent::outlineColourId", juce::TableHeaderComponent::outlineColourId, outline },
    { "TableHeaderComponent::highlightColourId", juce::TableHeaderComponent::highlightColourId, panel },
    { "TextButton::buttonColourId", juce::TextButton::buttonColourId, grey4 },
    { "TextButton::buttonOnColourId", juce::TextButton::buttonOnColourId, grey4 },
    { "TextButton::textColourOffId", juce::TextButton::textColourOffId, text },
    { "TextButton::textColourOnId", juce::TextButton::textColourOnId, text },
    { "TextEditor::backgroundColourId", juce::TextEditor::backgroundColourId, background },
    { "TextEditor::textColourId", juce::TextEditor::textColourId, text },
    { "TextEditor::highlightedTextColourId", juce::TextEditor::highlightedTextColourId, text },
    { "TextEditor::outlineColourId", juce::TextEditor::outlineColourId, transparent },
    { "TextEditor::focusedOutlineColourId", juce::TextEditor::focusedOutlineColourId, transparent },
    { "TextEditor::shadowColourId", juce::TextEditor::shadowColourId, grey16 },
    { "ToggleButton::textColourId", juce::ToggleButton::textColourId, text },
    { "ToggleButton::tickColourId", juce::ToggleButton::tickColourId, outline },
    { "ToggleButton::tickDisabledColourId", juce::ToggleButton::tickDisabledColourId, outline },
    { "colourIds::figureBackground", colourIds::figureBackground, background },
    { "colourIds::figureGrid", colourIds::figureGrid, grey5 },
    { "colourIds::figureTick", colourIds::figureTick, grey8 },
    { "colourIds::figureText", colourIds::figureText, grey8 },
    { "colourIds::curveMain", colourIds::curveMain, { 0xff1e63b8, 0xff67a9ed } },
    { "colourIds::curveMainPhase", colourIds::curveMainPhase, { 0xffb1cef0, 0xff2f5392 } },
    { "colourIds::curveWindow", colourIds::curveWindow, { 0xffcb0712, 0xffeb999a } },
    { "colourIds::curveWindowPhase", colourIds::curveWindowPhase, { 0xffeb999a, 0xffcb0712 } },
    { "colourIds::curveTarget", colourIds::curveTarget, { 0xfffb902d, 0xffffd69f } },
    { "colourIds::curveTargetPhase", colourIds::curveTargetPhase, { 0xffffd69f, 0xfffb902d } },
    { "colourIds::curveRawMeasurement", colourIds::curveRawMeasurement, { 0x998a8a8a, 0x996e6e6e } },
};

TEST (LookAndFeelColours, EachSchemeSetsEveryColourIdFromThePalette)
{
    lafTornaveli laf;
    // Light after dark as well, so a value that only the first switch writes shows up.
    for (bool light : { false, true, false, true })
    {
        laf.setColourScheme (light);
        EXPECT_EQ (laf.isLightMode(), light);
        for (const auto& c : colourIdCases)
            EXPECT_EQ (hex (laf.findColour (c.id)), hex (light ? c.expected.light : c.expected.dark))
                << c.name << (light ? " (light)" : " (dark)");
    }
}

TEST (LookAndFeelColours, ApplyPaletteUsesTheCurrentPaletteAndLeavesOtherIdsAtJuceDarkScheme)
{
    palette::setPaletteScheme (false);
    lafTornaveli laf;   // still light mode: the window background follows lightMode, not the palette
    laf.applyPalette();
    EXPECT_EQ (hex (laf.findColour (juce::ResizableWindow::backgroundColourId)), hex (0xff222222u));
    EXPECT_EQ (hex (laf.findColour (juce::Label::textColourId)), hex (0xffbfc1c0u));

    const juce::LookAndFeel_V4 juceDark;
    for (int id : { (int) juce::ScrollBar::thumbColourId, (int) juce::CaretComponent::caretColourId,
                    (int) juce::TooltipWindow::backgroundColourId })
        EXPECT_EQ (hex (laf.findColour (id)), hex (juceDark.findColour (id))) << "colour ID 0x" << std::hex << id;
    palette::setPaletteScheme (true);
}

// A disabled button is grey4 with grey8 text whatever colours it was given.
TEST (LookAndFeelDrawing, DisabledButtonIsGrey4WithGrey8TextInBothSchemes)
{
    lafTornaveli laf;
    for (bool light : { true, false })
    {
        laf.setColourScheme (light);
        juce::TextButton button ("WWW");
        button.setLookAndFeel (&laf);
        button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::blue);
        button.setBounds (0, 0, 120, 30);
        button.setEnabled (false);

        const auto image = test::paintOver (button, juce::Colours::magenta);
        const auto expectedFill = juce::Colour (light ? grey4.light : grey4.dark);
        const auto expectedText = juce::Colour (light ? grey8.light : grey8.dark);

        EXPECT_EQ (hex (image.getPixelAt (6, 15)), hex (expectedFill)) << (light ? "light" : "dark");
        EXPECT_EQ (hex (image.getPixelAt (113, 4)), hex (expectedFill));
        // The strongest text pixel is the text colour itself.
        const auto textPixel = test::mostDifferentPixel (image, { 20, 6, 80, 18 }, expectedFill);
        EXPECT_LE (test::channelDistance (textPixel, expectedText), 3) << hex (textPixel);
        button.setLookAndFeel (nullptr);
    }
}

TEST (LookAndFeelDrawing, ButtonBackgroundContrastsWhenDownOrHovered)
{
    lafTornaveli laf;
    laf.setColourScheme (true);
    juce::TextButton button;
    button.setBounds (0, 0, 40, 20);
    const auto colour = juce::Colour (0xff336699);
    const auto base = colour.withMultipliedSaturation (0.9f);

    struct Case { bool highlighted, down; juce::Colour expected; };
    for (const auto& c : { Case { false, false, base }, Case { true, false, base.contrasting (0.05f) },
                           Case { false, true, base.contrasting (0.2f) }, Case { true, true, base.contrasting (0.2f) } })
    {
        juce::Image image (juce::Image::ARGB, 40, 20, true);
        juce::Graphics g (image);
        laf.drawButtonBackground (g, button, colour, c.highlighted, c.down);
        EXPECT_LE (test::channelDistance (image.getPixelAt (20, 10), c.expected), 1)
            << "highlighted " << c.highlighted << " down " << c.down << ": " << hex (image.getPixelAt (20, 10));
        // The outline has the fill colour: no darker ring at the edge.
        EXPECT_LE (test::channelDistance (image.getPixelAt (20, 1), c.expected), 1);
    }
}

TEST (LookAndFeelDrawing, LabelWithItsOwnOutlineColourGetsARoundedFrameOthersNone)
{
    lafTornaveli laf;
    laf.setColourScheme (true);
    const auto backdrop = juce::Colours::white;

    juce::Label plain ("plain", "");
    plain.setLookAndFeel (&laf);
    plain.setBounds (0, 0, 100, 24);
    const auto plainImage = test::paintOver (plain, backdrop);
    EXPECT_TRUE (test::boundsOfPixelsUnlike (plainImage, { 0, 0, 100, 24 }, backdrop, 0).isEmpty());

    juce::Label framed ("framed", "");
    framed.setLookAndFeel (&laf);
    framed.setColour (juce::Label::outlineColourId, juce::Colour (0xff373737));
    framed.setBounds (0, 0, 100, 24);
    const auto image = test::paintOver (framed, backdrop);

    // A 2-pixel line centred on the bounds: the outermost pixel row and column are covered.
    EXPECT_LE (test::channelDistance (image.getPixelAt (50, 0), juce::Colour (0xff373737)), 2) << hex (image.getPixelAt (50, 0));
    EXPECT_LE (test::channelDistance (image.getPixelAt (0, 12), juce::Colour (0xff373737)), 2);
    EXPECT_LE (test::channelDistance (image.getPixelAt (99, 12), juce::Colour (0xff373737)), 2);
    EXPECT_EQ (hex (image.getPixelAt (50, 12)), hex (backdrop));
    // Corner size 6: the corner pixel itself stays (nearly) clear.
    EXPECT_GT (test::channelDistance (image.getPixelAt (0, 0), juce::Colour (0xff373737)), 150);

    plain.setLookAndFeel (nullptr);
    framed.setLookAndFeel (nullptr);
}

class GroupCard : public ::testing::Test
{
protected:
    void SetUp() override { laf.setColourScheme (false); }   // grey1 is black: the card stands out
    void TearDown() override { laf.setColourScheme (true); }

    juce::Image paintGroup (const juce::String& title, juce::Justification justification, int width, int height)
    {
        juce::GroupComponent group ("group", title);
        group.setLookAndFeel (&laf);
        group.setTextLabelPosition (justification);
        group.setBounds (0, 0, width, height);
        auto image = test::paintOver (group, backdrop);
        group.setLookAndFeel (nullptr);
        return image;
    }

    lafTornaveli laf;
    const juce::Colour backdrop = juce::Colours::magenta;
    const juce::Colour card { 0xff000000 };
};

TEST_F (GroupCard, IsAFilledCardInsetByThreePixelsWithoutTitleText)
{
    const auto image = paintGroup ({}, juce::Justification::left, 200, 100);
    const auto cardBounds = test::boundsOfPixelsUnlike (image, { 0, 0, 200, 100 }, backdrop, 0);
    EXPECT_EQ (cardBounds.getX(), 3);
    EXPECT_EQ (cardBounds.getRight(), 197);
    // Every pixel inside the card is the card colour: no title and no outline.
    const auto inner = cardBounds.reduced (1);
    EXPECT_EQ (hex (test::mostDifferentPixel (image, inner, card)), hex (card));
}

TEST_F (GroupCard, TitleSitsLeftCentredOrRightAsJustified)
{
    struct Case { juce::Justification justification; int minCentre, maxCentre; };
    for (const auto& c : { Case { juce::Justification::left, 10, 60 },
                           Case { juce::Justification::centredTop, 95, 105 },
                           Case { juce::Justification::right, 140, 190 } })
    {
        const auto image = paintGroup ("Gating", c.justification, 200, 100);
        const auto textBounds = test::boundsOfPixelsUnlike (image, { 4, 8, 192, 20 }, card, 60);
        ASSERT_FALSE (textBounds.isEmpty()) << c.justification.getFlags();
        EXPECT_GE (textBounds.getCentreX(), c.minCentre) << c.justification.getFlags();
        EXPECT_LE (textBounds.getCentreX(), c.maxCentre) << c.justification.getFlags();
        // Title in the text colour of the dark scheme.
        const auto strongest = test::mostDifferentPixel (image, textBounds, card);
        EXPECT_LE (test::channelDistance (strongest, juce::Colour (0xffbfc1c0)), 8) << hex (strongest);
    }
}

TEST_F (GroupCard, NarrowerThanSixPixelsHasNoCard)
{
    const auto image = paintGroup ("Title", juce::Justification::left, 5, 40);
    EXPECT_TRUE (test::boundsOfPixelsUnlike (image, { 0, 0, 5, 40 }, backdrop, 0).isEmpty());
}

TEST (LookAndFeelDrawing, ResizerBarHighlightFollowsLightModeNotThePalette)
{
    lafTornaveli laf;
    struct Case { bool light, over, dragging; juce::uint32 expected; };
    for (const auto& c : { Case { true, false, false, 0x00000000 }, Case { true, true, false, 0xffccff00 },
                           Case { true, false, true, 0xffccff00 }, Case { false, true, false, 0xffddff55 },
                           Case { false, false, false, 0x00000000 } })
    {
        laf.setColourScheme (c.light);
        palette::accent = 0xff123456;   // a changed palette must not matter
        juce::Image image (juce::Image::ARGB, 8, 50, true);
        juce::Graphics g (image);
        laf.drawStretchableLayoutResizerBar (g, 8, 50, true, c.over, c.dragging);
        EXPECT_EQ (hex (image.getPixelAt (4, 25)), hex (c.expected))
            << "light " << c.light << " over " << c.over << " dragging " << c.dragging;
    }
    laf.setColourScheme (true);
}

} // namespace
} // namespace kelvo
