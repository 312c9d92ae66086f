#include "uikit/LookAndFeel.h"

#include "uikit/ColourIds.h"
#include "uikit/EndOfTextLabel.h"
#include "uikit/Palette.h"

namespace kelvo
{

using juce::Colour;

lafTornaveli::lafTornaveli() = default;

void lafTornaveli::applyPalette()
{
    namespace p = palette;
    const auto c = [] (std::uint32_t argb) { return Colour (argb); };

    setColour (juce::ResizableWindow::backgroundColourId, lightMode ? c (p::grey3) : c (darkWindowBackground));

    setColour (juce::DocumentWindow::textColourId, c (p::text));

    setColour (juce::AlertWindow::backgroundColourId, c (p::background));
    setColour (juce::AlertWindow::textColourId, c (p::text));
    setColour (juce::AlertWindow::outlineColourId, c (p::outline));

    setColour (juce::ComboBox::backgroundColourId, c (p::background));
    setColour (juce::ComboBox::outlineColourId, c (p::outline));
    setColour (juce::ComboBox::textColourId, c (p::text));
    setColour (juce::ComboBox::buttonColourId, c (p::grey8));
    setColour (juce::ComboBox::arrowColourId, c (p::text));
    setColour (juce::ComboBox::focusedOutlineColourId, c (p::transparent));

    setColour (juce::GroupComponent::outlineColourId, c (p::outline));
    setColour (juce::GroupComponent::textColourId, c (p::text));

    setColour (juce::Label::backgroundColourId, c (p::transparent));
    setColour (juce::Label::textColourId, c (p::text));
    setColour (juce::Label::outlineColourId, c (p::transparent));
    setColour (juce::Label::backgroundWhenEditingColourId, c (p::transparent));
    setColour (juce::Label::textWhenEditingColourId, c (p::text));
    setColour (juce::Label::outlineWhenEditingColourId, c (p::transparent));

    setColour (juce::ListBox::backgroundColourId, c (p::background));
    setColour (juce::ListBox::outlineColourId, c (p::outline));
    setColour (juce::ListBox::textColourId, c (p::text));

    setColour (juce::PopupMenu::backgroundColourId, c (p::background));
    setColour (juce::PopupMenu::textColourId, c (p::text));
    setColour (juce::PopupMenu::headerTextColourId, c (p::text));
    setColour (juce::PopupMenu::highlightedBackgroundColourId, c (p::grey4));
    setColour (juce::PopupMenu::highlightedTextColourId, c (p::grey14));

    setColour (juce::Slider::backgroundColourId, c (p::background));
    setColour (juce::Slider::thumbColourId, c (0xffff7b45));
    setColour (juce::Slider::trackColourId, c (0xffffffff));
    setColour (juce::Slider::rotarySliderFillColourId, c (0xff282828));
    setColour (juce::Slider::rotarySliderOutlineColourId, c (0xff282828));
    setColour (juce::Slider::textBoxTextColourId, c (p::text));
    setColour (juce::Slider::textBoxBackgroundColourId, c (p::background));
    setColour (juce::Slider::textBoxHighlightColourId, c (p::grey8));
    setColour (juce::Slider::textBoxOutlineColourId, c (p::outline));

    setColour (juce::TableHeaderComponent::backgroundColourId, c (p::background));
    setColour (juce::TableHeaderComponent::textColourId, c (p::text));
    setColour (juce::TableHeaderComponent::outlineColourId, c (p::outline));
    setColour (juce::TableHeaderComponent::highlightColourId, c (p::panel));

    setColour (juce::TextButton::buttonColourId, c (p::grey4));
    setColour (juce::TextButton::buttonOnColourId, c (p::grey4));
    setColour (juce::TextButton::textColourOffId, c (p::text));
    setColour (juce::TextButton::textColourOnId, c (p::text));

    setColour (juce::TextEditor::backgroundColourId, c (p::background));
    setColour (juce::TextEditor::textColourId, c (p::text));
    setColour (juce::TextEditor::highlightedTextColourId, c (p::text));
    setColour (juce::TextEditor::outlineColourId, c (p::transparent));
    setColour (juce::TextEditor::focusedOutlineColourId, c (p::transparent));
    setColour (juce::TextEditor::shadowColourId, c (p::grey16));

    setColour (juce::ToggleButton::textColourId, c (p::text));
    setColour (juce::ToggleButton::tickColourId, c (p::outline));
    setColour (juce::ToggleButton::tickDisabledColourId, c (p::outline));

    setColour (colourIds::figureBackground, c (p::background));
    setColour (colourIds::figureGrid, c (p::grey5));
    setColour (colourIds::figureTick, c (p::grey8));
    setColour (colourIds::figureText, c (p::grey8));

    setColour (colourIds::curveMain, c (p::blue6));
    setColour (colourIds::curveMainPhase, c (p::blue3));
    setColour (colourIds::curveWindow, c (p::red6));
    setColour (colourIds::curveWindowPhase, c (p::red3));
    setColour (colourIds::curveTarget, c (p::orange6));
    setColour (colourIds::curveTargetPhase, c (p::orange3));
    setColour (colourIds::curveRawMeasurement, c (p::grey8).withAlpha (0.6f));

    // Message boxes and file choosers are drawn with this look and feel as
    // well (where the platform has no native ones): the parts of the file
    // chooser that the entries above do not reach.
    setColour (juce::FileChooserDialogBox::titleTextColourId, c (p::text));
    setColour (juce::FileBrowserComponent::currentPathBoxBackgroundColourId, c (p::background));
    setColour (juce::FileBrowserComponent::currentPathBoxTextColourId, c (p::text));
    setColour (juce::FileBrowserComponent::currentPathBoxArrowColourId, c (p::text));
    setColour (juce::FileBrowserComponent::filenameBoxBackgroundColourId, c (p::grey3));  // a field to type into
    setColour (juce::FileBrowserComponent::filenameBoxTextColourId, c (p::text));
    setColour (juce::DirectoryContentsDisplayComponent::textColourId, c (p::text));
    setColour (juce::DirectoryContentsDisplayComponent::highlightColourId, c (p::grey4));
    setColour (juce::DirectoryContentsDisplayComponent::highlightedTextColourId, c (p::grey14));
}

void lafTornaveli::setColourScheme (bool light)
{
    palette::setPaletteScheme (light);
    lightMode = light;
    applyPalette();
}

void lafTornaveli::drawButtonBackground (juce::Graphics& g, juce::Button& button, const Colour& backgroundColour,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    constexpr float cornerSize = 2.0f;
    const juce::Rectangle<float> bounds (0.5f, 0.5f,
                                         (float) juce::jmax (0, button.getWidth() - 1),
                                         (float) juce::jmax (0, button.getHeight() - 1));

    auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                                .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (! button.isEnabled())
        base = Colour (palette::grey4);

    if (shouldDrawButtonAsDown)
        base = base.contrasting (0.2f);
    else if (shouldDrawButtonAsHighlighted)
        base = base.contrasting (0.05f);

    g.setColour (base);

    const bool flatOnLeft = button.isConnectedOnLeft();
    const bool flatOnRight = button.isConnectedOnRight();
    const bool flatOnTop = button.isConnectedOnTop();
    const bool flatOnBottom = button.isConnectedOnBottom();

    if (flatOnLeft || flatOnRight || flatOnTop || flatOnBottom)
    {
        juce::Path path;
        path.addRoundedRectangle (bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(),
                                  cornerSize, cornerSize,
                                  ! (flatOnLeft || flatOnTop),
                                  ! (flatOnRight || flatOnTop),
                                  ! (flatOnLeft || flatOnBottom),
                                  ! (flatOnRight || flatOnBottom));
        g.fillPath (path);
        g.strokePath (path, juce::PathStrokeType (1.0f));
    }
    else
    {
        g.fillRoundedRectangle (bounds, cornerSize);
        g.drawRoundedRectangle (bounds, cornerSize, 1.0f);
    }
}

void lafTornaveli::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                   bool /*shouldDrawButtonAsHighlighted*/, bool /*shouldDrawButtonAsDown*/)
{
    const juce::Font font (juce::jmin (0.6f * (float) button.getHeight(), 16.0f), juce::Font::plain);
    g.setFont (font);

    if (button.isEnabled())
        g.setColour (button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                                : juce::TextButton::textColourOffId));
    else
        g.setColour (Colour (palette::grey8));

    const int yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const int fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = button.getWidth() - leftIndent - rightIndent;

    if (textWidth > 0)
        g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, button.getHeight() - yIndent * 2,
                          juce::Justification::centred, 2);
}

void lafTornaveli::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    if (! label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto font = label.getFont();

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (font);

        // A path label shows the end of a path too long for it.
        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        const auto* pathLabel = dynamic_cast<const EndOfTextLabel*> (&label);
        g.drawFittedText (pathLabel != nullptr ? pathLabel->shownText() : label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());

        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRoundedRectangle (0.0f, 0.0f, (float) label.getWidth(), (float) label.getHeight(), 6.0f, 2.0f);
}

void lafTornaveli::drawGroupComponentOutline (juce::Graphics& g, int width, int height, const juce::String& text,
                                              const juce::Justification& position, juce::GroupComponent& group)
{
    const juce::Font f (15.0f, juce::Font::plain);

    const float x = 3.0f;
    const float y = f.getAscent() - 3.0f;
    const float w = juce::jmax (0.0f, (float) width - 6.0f);
    const float h = juce::jmax (0.0f, (float) height - y - 3.0f);
    const float cs = juce::jmin (5.0f, w * 0.5f, h * 0.5f);

    float textW = 0.0f;
    if (text.isNotEmpty())
        textW = juce::jlimit (0.0f, juce::jmax (0.0f, w - 2.0f * cs - 8.0f), f.getStringWidthFloat (text) + 8.0f);

    float textX = cs + 4.0f;
    if (position.testFlags (juce::Justification::horizontallyCentred))
        textX = cs + (w - 2.0f * cs - textW) * 0.5f;
    else if (position.testFlags (juce::Justification::right))
        textX = w - cs - textW - 4.0f;

    const float alpha = group.isEnabled() ? 1.0f : 0.5f;

    g.setColour (Colour (palette::grey1));
    g.fillRect (juce::Rectangle<float> (x, y - 7.5f, w, h + cs));

    g.setColour (group.findColour (juce::GroupComponent::textColourId).withMultipliedAlpha (alpha));
    g.setFont (f);
    g.drawText (text,
                juce::roundToInt (x + textX), (int) (2.0f * cs), juce::roundToInt (textW), 15,
                juce::Justification::centred, true);
}

void lafTornaveli::drawStretchableLayoutResizerBar (juce::Graphics& g, int /*w*/, int /*h*/, bool /*isVerticalBar*/,
                                                    bool isMouseOver, bool isMouseDragging)
{
    if (isMouseOver || isMouseDragging)
        g.fillAll (Colour (lightMode ? resizerHighlightLight : resizerHighlightDark));
}

void lafTornaveli::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& /*textArea*/,
                                 juce::TextLayout& textLayout)
{
    // The frame and background as JUCE's V4 style draws them.
    constexpr float cornerSize = 4.0f;
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (alert.getLocalBounds().toFloat(), cornerSize, 2.0f);

    const auto bounds = alert.getLocalBounds().reduced (1);
    g.reduceClipRegion (bounds);
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), cornerSize);

    // The icon: a triangle with "!" for a warning, a disc with "i" or "?"
    // otherwise, inside the space AlertWindow keeps free left of the text.
    int iconSpaceUsed = 0;
    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        const auto area = alertIconArea().toFloat();
        const bool warning = alert.getAlertType() == juce::MessageBoxIconType::WarningIcon;

        juce::Path icon;
        if (warning)
        {
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(), area.getBottom());
            icon = icon.createPathWithRoundedCorners (4.0f);
        }
        else
        {
            icon.addEllipse (area);
        }

        const auto character = warning ? '!' : (alert.getAlertType() == juce::MessageBoxIconType::InfoIcon ? 'i' : '?');
        const auto glyphArea = warning ? area.withTrimmedTop (area.getHeight() * 0.25f) : area;
        juce::GlyphArrangement glyph;
        glyph.addFittedText ({ glyphArea.getHeight() * 0.8f, juce::Font::bold }, juce::String::charToString (character),
                             glyphArea.getX(), glyphArea.getY(), glyphArea.getWidth(), glyphArea.getHeight(),
                             juce::Justification::centred, 1);
        glyph.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        g.setColour (warning ? Colour (0x66ff2a00) : Colour (0xff00b0b9).withAlpha (0.4f));
        g.fillPath (icon);
        iconSpaceUsed = alertIconSpace;
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    const juce::Rectangle<int> textBounds (bounds.getX() + iconSpaceUsed, 30, bounds.getWidth(),
                                           bounds.getHeight() - getAlertWindowButtonHeight() - 20);
    textLayout.draw (g, textBounds.toFloat());
}

} // namespace kelvo
