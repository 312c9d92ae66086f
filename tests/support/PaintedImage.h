// Helpers for tests that paint components into images and read pixels back.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <string>

namespace kelvo::test
{

// Paints the component and its children over an opaque backdrop.
inline juce::Image paintOver (juce::Component& component, juce::Colour backdrop)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    g.fillAll (backdrop);
    component.paintEntireComponent (g, true);
    return image;
}

// Colour as eight hex digits, AARRGGBB, for readable assertions.
inline std::string hex (juce::Colour c)
{
    return c.toDisplayString (true).toLowerCase().toStdString();
}

inline std::string hex (juce::uint32 argb)
{
    return hex (juce::Colour (argb));
}

// Largest difference of the four channels.
inline int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
}

// The pixel in the rectangle that differs most from the reference colour.
inline juce::Colour mostDifferentPixel (const juce::Image& image, juce::Rectangle<int> area, juce::Colour reference)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    juce::Colour best = reference;
    int bestDistance = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (const int d = channelDistance (c, reference); d > bestDistance)
            {
                best = c;
                bestDistance = d;
            }
        }
    return best;
}

// Bounding box of the pixels in the area that differ from the reference by
// more than the tolerance; empty when there are none.
inline juce::Rectangle<int> boundsOfPixelsUnlike (const juce::Image& image, juce::Rectangle<int> area,
                                                  juce::Colour reference, int tolerance)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int left = area.getRight(), right = area.getX() - 1, top = area.getBottom(), bottom = area.getY() - 1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (channelDistance (pixels.getPixelColour (x, y), reference) > tolerance)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    if (right < left)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}

// Number of pixels in the image within the tolerance of the colour.
inline int countPixelsNear (const juce::Image& image, juce::Colour colour, int tolerance)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (channelDistance (pixels.getPixelColour (x, y), colour) <= tolerance)
                ++count;
    return count;
}

} // namespace kelvo::test
