// A label for a file path: when the text is too long for it, it shows the
// text's end (the file name) after an ellipsis, and the whole text as its
// tooltip.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

// The longest end of text that fits the width in the font, after an
// ellipsis ("…der/measurement.txt"); the text itself when it fits.
juce::String endThatFits (const juce::String& text, const juce::Font& font, float width);

class EndOfTextLabel : public juce::Label
{
public:
    EndOfTextLabel() = default;

    // The text as the look and feel draws it: its end when it is too long.
    juce::String shownText() const;

    // The whole text.
    juce::String getTooltip() override { return getText(); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EndOfTextLabel)
};

} // namespace kelvo
