/*
 * Draws texts and measures their widths through two caches, one for glyph layouts and one for
 * widths, each tied to a single font. A change of font, or a cache reaching maxLayouts entries,
 * empties that cache. Layouts are keyed by box size alone and moved to the box only when drawn.
 */
#include "plot/TextLayouts.h"

namespace kelvo
{

void TextLayouts::draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> box,
                        juce::Justification justification)
{
    if (text.isEmpty() || ! g.clipRegionIntersects (box))
        return;

    // The cached layouts hold glyphs of one font, so a different current font drops all of them.
    if (const auto current = g.getCurrentFont(); current != font)
    {
        font = current;
        layouts.clear();
    }

    Key key { text, box.getWidth(), box.getHeight(), justification.getFlags() };
    auto found = layouts.find (key);

    if (found == layouts.end())
    {
        // A full cache is emptied wholesale rather than trimmed.
        if (layouts.size() >= maxLayouts)
            layouts.clear();

        const auto width = static_cast<float> (box.getWidth());
        const auto height = static_cast<float> (box.getHeight());
        juce::GlyphArrangement layout;
        // Laid out at the origin so one layout serves every box of this size, wherever it lies.
        layout.addCurtailedLineOfText (font, text, 0.0f, 0.0f, width, true);
        layout.justifyGlyphs (0, layout.getNumGlyphs(), 0.0f, 0.0f, width, height, justification);
        found = layouts.emplace (std::move (key), std::move (layout)).first;
    }

    found->second.draw (g, juce::AffineTransform::translation (static_cast<float> (box.getX()),
                                                               static_cast<float> (box.getY())));
}

double TextLayouts::width (const juce::Font& textFont, const juce::String& text)
{
    // Widths, like layouts, are only valid for the font they were measured in.
    if (textFont != widthFont)
    {
        widthFont = textFont;
        widths.clear();
    }

    if (auto found = widths.find (text); found != widths.end())
        return found->second;

    if (widths.size() >= maxLayouts)
        widths.clear();

    const auto w = static_cast<double> (textFont.getStringWidthFloat (text));
    widths.emplace (text, w);
    return w;
}

} // namespace kelvo
