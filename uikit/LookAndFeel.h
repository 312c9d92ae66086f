// The application's look and feel: flat cards for group boxes, rounded frames
// for labels, small corner radii on buttons and a lime highlight on the bar
// between the panels. Its colours come from the application palette, also
// those of the program's own widgets (uikit/ColourIds.h).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

class lafTornaveli : public juce::LookAndFeel_V4
{
public:
    // JUCE's dark scheme underneath, light mode on; the palette is not touched
    // until applyPalette or setColourScheme is called.
    lafTornaveli();

    // Copies the palette's current values into this look and feel's colour IDs.
    void applyPalette();

    // Switches the palette and this look and feel to the light (true) or dark
    // (false) scheme.
    void setColourScheme (bool light);

    bool isLightMode() const noexcept { return lightMode; }

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawGroupComponentOutline (juce::Graphics&, int width, int height, const juce::String& text,
                                    const juce::Justification& position, juce::GroupComponent&) override;
    void drawStretchableLayoutResizerBar (juce::Graphics&, int w, int h, bool isVerticalBar,
                                          bool isMouseOver, bool isMouseDragging) override;

    // A message box with its icon whole in the space the window leaves left
    // of the text (alertIconArea()), beside the title.
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    static constexpr int alertIconSpace = 80;
    static juce::Rectangle<int> alertIconArea() { return { 18, 26, 48, 48 }; }

    // Highlight of the resizer bar while hovered or dragged.
    static constexpr juce::uint32 resizerHighlightLight = 0xffccff00;
    static constexpr juce::uint32 resizerHighlightDark = 0xffddff55;

    // Window background in the dark scheme (the light scheme uses grey3).
    static constexpr juce::uint32 darkWindowBackground = 0xff0a0a0a;

private:
    bool lightMode = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (lafTornaveli)
};

} // namespace kelvo
