#include "app/Artwork.h"

namespace kelvo
{

juce::Image logoImage()
{
    return juce::ImageCache::getFromMemory (artwork::logoPng, artwork::logoPngSize);
}

juce::Image applicationIcon (int size)
{
    switch (size)
    {
        case 16: return juce::ImageCache::getFromMemory (artwork::icon16Png, artwork::icon16PngSize);
        case 32: return juce::ImageCache::getFromMemory (artwork::icon32Png, artwork::icon32PngSize);
        case 48: return juce::ImageCache::getFromMemory (artwork::icon48Png, artwork::icon48PngSize);
        default: return juce::ImageCache::getFromMemory (artwork::icon256Png, artwork::icon256PngSize);
    }
}

} // namespace kelvo
