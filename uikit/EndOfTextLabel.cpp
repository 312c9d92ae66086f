#include "uikit/EndOfTextLabel.h"

namespace kelvo
{

juce::String endThatFits (const juce::String& text, const juce::Font& font, float width)
{
    if (font.getStringWidthFloat (text) <= width)
        return text;

    const juce::String ellipsis (juce::CharPointer_UTF8 ("\xe2\x80\xa6"));
    const auto fits = [&] (int start) { return font.getStringWidthFloat (ellipsis + text.substring (start)) <= width; };

    // The first start from which the rest fits; the last character at least.
    int low = 1, high = text.length();
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (fits (middle))
            high = middle;
        else
            low = middle + 1;
    }
    return ellipsis + text.substring (low);
}

juce::String EndOfTextLabel::shownText() const
{
    const auto area = getBorderSize().subtractedFrom (getLocalBounds());
    return endThatFits (getText(), getFont(), (float) area.getWidth());
}

} // namespace kelvo
