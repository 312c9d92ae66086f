// The program's logo and application icons, built in as PNG data (drawn at
// build time by app/artwork/MakeArtwork.cpp).
#pragma once

#include <juce_graphics/juce_graphics.h>

namespace kelvo
{

namespace artwork
{
extern const unsigned char logoPng[];       // 512 x 512
extern const int logoPngSize;
extern const unsigned char icon16Png[];
extern const int icon16PngSize;
extern const unsigned char icon32Png[];
extern const int icon32PngSize;
extern const unsigned char icon48Png[];
extern const int icon48PngSize;
extern const unsigned char icon256Png[];
extern const int icon256PngSize;
} // namespace artwork

// Decoded once, then taken from JUCE's image cache.
juce::Image logoImage();

// The application icon in the given size: 16, 32, 48 or 256 pixels; any other
// size gets the 256-pixel icon.
juce::Image applicationIcon (int size);

} // namespace kelvo
