// Equalizer APO: for each channel a Channel line and a Convolution line naming
// its WAV file (one file per channel, as it wants); with several rates, one
// If: block per rate. A one-channel setup filters every channel.
#include "io/ConvolverConfig.h"

namespace kelvo
{

namespace
{
// Equalizer APO's channel names, in the order of a 7.1 layout.
juce::String channelWord (std::size_t index, std::size_t channels)
{
    static const char* const names[] = { "L", "R", "C", "LFE", "RL", "RR", "SL", "SR" };
    return channels == 1 ? juce::String ("all") : juce::String (names[index]);
}
} // namespace

juce::String eqApoConfiguration (const ConvolverSetup& setup, const juce::File& file)
{
    using namespace convolverconfig;

    auto text = header ("# ", "Equalizer APO", setup,
                        { "Copy the WAV file(s) beside config.txt (C:\\Program Files\\EqualizerAPO\\config)",
                          "and add the line 'Include: " + file.getFileName() + "' to config.txt,",
                          "or open this file in the Configuration Editor." });

    const auto count = setup.channels.size();
    for (std::size_t r = 0; r < setup.rates.size(); ++r)
    {
        const bool perRate = setup.rates.size() > 1;
        text << "\n";
        if (perRate)
            text << "If: sampleRate == " << rateText (setup.rates[r]) << "\n";
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto& channel = setup.channels[i];
            text << "# " << channel.name << "\n"
                 << "Channel: " << channelWord (i, count) << "\n"
                 << "Convolution: " << pathFor (setup, channel.files[r].wav, file) << "\n";
        }
        if (perRate)
            text << "EndIf:\n";
    }
    return text;
}

} // namespace kelvo
