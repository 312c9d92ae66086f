// Helpers for the plot tests: a look and feel with distinct figure colours,
// painting a component off-screen and looking for colours in the picture.
#pragma once

#include "plot/FigureComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <vector>

namespace kelvo::test
{

// Figure colours that a test can tell apart from each other and from curves.
struct FigureLookAndFeel : juce::LookAndFeel_V4
{
    static constexpr juce::uint32 background = 0xffffffff;
    static constexpr juce::uint32 grid = 0xffd0d0d0;
    static constexpr juce::uint32 tick = 0xffff00ff;
    static constexpr juce::uint32 text = 0xff000000;

    FigureLookAndFeel()
    {
        setColour (FigureComponent::backgroundColourId, juce::Colour (background));
        setColour (FigureComponent::gridColourId, juce::Colour (grid));
        setColour (FigureComponent::tickColourId, juce::Colour (tick));
        setColour (FigureComponent::textColourId, juce::Colour (text));
    }
};

// A mouse event at (x, y) of the component, as the mouse sends it.
inline juce::MouseEvent mouseAt (juce::Component& c, float x, float y, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y }, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, { x, y }, now, clicks, false);
}

// One movement of a mouse wheel: deltaY 50/256 is one notch upwards.
inline juce::MouseWheelDetails wheel (float deltaY, float deltaX = 0.0f, bool reversed = false)
{
    juce::MouseWheelDetails w;
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isReversed = reversed;
    w.isSmooth = false;
    w.isInertial = false;
    return w;
}

inline juce::Image paintComponent (juce::Component& c)
{
    juce::Image image (juce::Image::RGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

inline bool isNear (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

// Pixels in area (clipped to the image) within tolerance of colour.
inline int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 40)
{
    area = area.getIntersection (image.getBounds());
    int n = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isNear (image.getPixelAt (x, y), colour, tolerance))
                ++n;

    return n;
}

// Bounding box of the pixels in area that are within tolerance of colour.
inline juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                                       int tolerance = 100)
{
    area = area.getIntersection (image.getBounds());
    int x0 = area.getRight(), y0 = area.getBottom(), x1 = -1, y1 = -1;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isNear (image.getPixelAt (x, y), colour, tolerance))
            {
                x0 = std::min (x0, x);
                y0 = std::min (y0, y);
                x1 = std::max (x1, x);
                y1 = std::max (y1, y);
            }

    return x1 < 0 ? juce::Rectangle<int>() : juce::Rectangle<int> (x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

// Horizontal centres of the groups of columns in area that hold ink; a group
// ends at a run of at least minGap empty columns.
inline std::vector<double> inkColumnGroups (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour,
                                            int minGap = 6, int tolerance = 100)
{
    area = area.getIntersection (image.getBounds());
    std::vector<double> centres;
    int start = -1, lastInk = -1;

    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        bool ink = false;

        for (int y = area.getY(); y < area.getBottom() && ! ink; ++y)
            ink = isNear (image.getPixelAt (x, y), colour, tolerance);

        if (! ink)
            continue;

        if (start >= 0 && x - lastInk > minGap)
        {
            centres.push_back ((start + lastInk) / 2.0);
            start = -1;
        }

        if (start < 0)
            start = x;

        lastInk = x;
    }

    if (start >= 0)
        centres.push_back ((start + lastInk) / 2.0);

    return centres;
}

} // namespace kelvo::test
