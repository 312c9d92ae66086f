#include "app/ChannelDelayText.h"

namespace kelvo
{

juce::String delayText (const ChannelDelay& delay, double fs)
{
    const auto samples = static_cast<juce::int64> (delay.delay);
    juce::String text (juce::String (samples) + (samples == 1 ? " sample" : " samples"));
    if (samples != 0 && fs > 0.0)
        text << " (" << juce::String (static_cast<double> (samples) * 1000.0 / fs, 2) << " ms)";
    if (! delay.fits)
        text << ", does not fit the IR length";
    return text;
}

juce::String alignmentText (const Project& project, const std::vector<ChannelDelay>& delays)
{
    if (! project.alignChannels)
        return "The channels are not aligned in time (Channels > Align Channels).";

    juce::StringArray parts;
    for (std::size_t i = 0; i < project.channels.size() && i < delays.size(); ++i)
        parts.add (juce::String::fromUTF8 (project.channels[i].name.c_str()) + " " + delayText (delays[i], project.fs()));
    return "Alignment delays: " + parts.joinIntoString ("; ") + ".";
}

} // namespace kelvo
