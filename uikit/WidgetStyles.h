// Widgets and painting shared by the two target dialogs.
#pragma once

#include "uikit/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

// A read-only label in the dialogs' 15-point font.
inline std::unique_ptr<juce::Label> dialogLabel (const juce::String& text, juce::Justification justification,
                                                 const juce::String& componentName = "new label")
{
    auto label = std::make_unique<juce::Label> (componentName, text);
    label->setFont (juce::Font (15.0f, juce::Font::plain).withTypefaceStyle ("Regular"));
    label->setJustificationType (justification);
    label->setEditable (false, false, false);
    label->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    label->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    return label;
}

// An increment/decrement slider with an editable text box on its left.
inline std::unique_ptr<juce::Slider> dialogSlider (double minimum, double maximum, int textBoxWidth)
{
    auto slider = std::make_unique<juce::Slider>();
    slider->setRange (minimum, maximum, 0.1);
    slider->setSliderStyle (juce::Slider::IncDecButtons);
    slider->setTextBoxStyle (juce::Slider::TextBoxLeft, false, textBoxWidth, 24);
    return slider;
}

// Gives a button the accent colours of the current palette.
inline void colourAsAccent (juce::Button& button)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (palette::accent));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (palette::accent));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (palette::accentText));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (palette::accentText));
}

inline void paintDialogBackground (juce::Component& dialog, juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
    g.fillAll (dialog.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));
}

} // namespace kelvo
