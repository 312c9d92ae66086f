// The widget styles the design panel and every dialog share: the 15-point
// label, combo boxes filled from a table of choices, increment/decrement
// sliders, accent buttons, text fields and the dialog background.
#pragma once

#include "numeric/Choice.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string_view>

namespace kelvo
{

// The labels' 15-point regular font.
juce::Font labelFont();

// A read-only label showing text in the labels' font.
void styleLabel (juce::Label& label, const juce::String& text, juce::Justification justification);
std::unique_ptr<juce::Label> makeLabel (const juce::String& text, juce::Justification justification,
                                        const juce::String& componentName = "new label");

// A text the program stores as UTF-8, as a juce::String.
juce::String toJuceString (std::string_view text);

// A non-editable combo box, left-aligned, showing nothingSelected while no
// item is chosen; filled with items (IDs from 1) or with a table's choices
// (each with its own ID).
void styleComboBox (juce::ComboBox& box, const juce::String& nothingSelected = {});
void fillComboBox (juce::ComboBox& box, const juce::StringArray& items, const juce::String& nothingSelected = {});

template <typename Table>
void fillComboBox (juce::ComboBox& box, const Table& choices, const juce::String& nothingSelected = {})
{
    styleComboBox (box, nothingSelected);
    for (const Choice& c : choices)
        box.addItem (toJuceString (c.text), c.id);
}

// The ID of the choice whose text the box shows; 0 for any other text.
template <typename Table>
int shownChoice (const juce::ComboBox& box, const Table& choices)
{
    return choiceId (choices, box.getText().toStdString());
}

// An increment/decrement slider with an editable text box on its left.
void styleIncDecSlider (juce::Slider& slider, double minimum, double maximum, double interval, int textBoxWidth,
                        int textBoxHeight = 24);
std::unique_ptr<juce::Slider> makeIncDecSlider (double minimum, double maximum, double interval, int textBoxWidth);

// Gives a button the accent colours of the current palette.
void colourAsAccent (juce::Button& button);

// Gives a label that the user edits the outline and background of the
// current palette.
void colourAsTextField (juce::Label& label);

// The background of a dialog's content: the look and feel's alert window
// background.
void paintDialogBackground (juce::Component& dialog, juce::Graphics& g);

} // namespace kelvo
