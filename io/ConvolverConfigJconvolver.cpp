// jconvolver (and fconvolver, its file processor, which reads the same file
// and takes the inputs and outputs as the channels of its files): one input
// and one output per channel, and the channel's filter read from its WAV file
// between them.
#include "io/ConvolverConfig.h"

namespace kelvo
{

namespace
{
// JACK port names end at white space.
juce::String portWord (const juce::String& s)
{
    return s.replaceCharacters (" \t", "__");
}
} // namespace

juce::String jconvolverConfiguration (const ConvolverSetup& setup, std::size_t rateIndex, const juce::File& file)
{
    using namespace convolverconfig;

    const auto oneRate = atRate (setup, rateIndex);
    const auto channels = static_cast<int> (oneRate.channels.size());
    const auto longest = longestFilter (oneRate);

    auto text = header ("# ", "jconvolver", oneRate,
                        { "Run it with 'jconvolver " + file.getFileName() + "' while JACK runs at "
                              + rateText (oneRate.rates.front()) + " Hz,",
                          "then connect the ports (qjackctl, or jack_connect). To filter a file instead:",
                          "'fconvolver " + file.getFileName() + " input.wav output.wav' (one channel per input)." });

    // The smallest partition: 256 suits JACK periods of 64 to 256 frames.
    text << "/convolver/new  " << channels << " " << channels << "  256  " << static_cast<juce::int64> (longest)
         << "  " << juce::String (1.0 / channels, 3) << "\n\n";
    for (int i = 0; i < channels; ++i)
    {
        const auto& name = portWord (oneRate.channels[(std::size_t) i].name);
        text << "/input/name   " << (i + 1) << "  in_" << name << "\n"
             << "/output/name  " << (i + 1) << "  out_" << name << "\n";
    }
    text << "\n";
    // input output gain delay offset length channel file
    for (int i = 0; i < channels; ++i)
    {
        const auto& channel = oneRate.channels[(std::size_t) i];
        text << "/impulse/read  " << (i + 1) << " " << (i + 1) << "  1  0  0  0  " << (channel.fileChannel + 1)
             << "  " << pathFor (oneRate, channel.files.front().wav, file) << "\n";
    }
    return text;
}

} // namespace kelvo
