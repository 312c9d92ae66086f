#include "uikit/WidgetStyles.h"

#include "uikit/Palette.h"

namespace kelvo
{

juce::Font labelFont()
{
    return juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular");
}

void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification)
{
    label.setText (text, juce::dontSendNotification);
    label.setFont (labelFont());
    label.setJustificationType (justification);
    label.setEditable (false, false, false);
    label.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
}

std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Justification justification,
                                        const juce::String& componentName)
{
    auto label = std::make_unique<juce::Label> (componentName);
    styleLabel (*label, text, justification);
    return label;
}

juce::String toJuceString (std::string_view text)
{
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

void styleComboBox (juce::ComboBox& box, const juce::String& nothingSelected)
{
    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    box.setTextWhenNothingSelected (nothingSelected);
    box.setTextWhenNoChoicesAvailable ("(no choices)");
}

void fillComboBox (juce::ComboBox& box, const juce::StringArray& items, const juce::String& nothingSelected)
{
    styleComboBox (box, nothingSelected);
    box.addItemList (items, 1);
}

void styleIncDecSlider (juce::Slider& slider, double minimum, double maximum, double interval, int textBoxWidth,
                        int textBoxHeight)
{
    slider.setRange (minimum, maximum, interval);
    slider.setSliderStyle (juce::Slider::IncDecButtons);
    slider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, textBoxHeight);
}

std::unique_ptr<juce::Slider> makeIncDecSlider (double minimum, double maximum, double interval, int textBoxWidth)
{
    auto slider = std::make_unique<juce::Slider>();
    styleIncDecSlider (*slider, minimum, maximum, interval, textBoxWidth);
    return slider;
}

void colourAsAccent (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (palette::accent));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (palette::accent));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (palette::accentText));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (palette::accentText));
}

void colourAsTextField (juce::Label& label)
{
    label.setColour (juce::Label::outlineColourId, juce::Colour (palette::outline));
    label.setColour (juce::Label::backgroundColourId, juce::Colour (palette::background));
}

void paintDialogBackground (juce::Component& dialog, juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    g.fillAll (dialog.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));
}

} // namespace kelvo
