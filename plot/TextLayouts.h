// Draws single-line texts in boxes exactly as Graphics::drawText lays them out
// (curtailed with an ellipsis when too wide), keeping each text's glyph layout
// between paints. JUCE's own layout cache holds 128 texts for the whole
// program, fewer than the tick labels of the six plots at long IR lengths, so
// without this every paint would lay out every label again.
#pragma once

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <tuple>

namespace kelvo
{

class TextLayouts
{
public:
    // Draws text in box with the Graphics' current font and colour.
    void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box, juce::Justification justification);

    // The width of text in font, as drawText lays it out; kept like the layouts.
    double width (const juce::Font& font, const juce::String& text);

    std::size_t size() const noexcept { return layouts.size(); }

private:
    // The layout of a text depends on its box's size, not on its position.
    struct Key
    {
        juce::String text;
        int width, height, justification;

        bool operator< (const Key& other) const
        {
            return std::tie (width, height, justification, text)
                   < std::tie (other.width, other.height, other.justification, other.text);
        }
    };

    // Beyond this many layouts (after many changes of the limits) the cache
    // starts again empty.
    static constexpr std::size_t maxLayouts = 4096;

    juce::Font font;
    std::map<Key, juce::GlyphArrangement> layouts;

    juce::Font widthFont;
    std::map<juce::String, double> widths;
};

} // namespace kelvo
