// CamillaDSP (version 3 syntax): a Conv filter of type Wav per channel, a
// mixer that maps capture channel i to playback channel i, and the pipeline
// running each filter on its channel. With several rates the file names hold
// CamillaDSP's $samplerate$ token, which it replaces with the running rate.
#include "io/ConvolverConfig.h"

#include "io/SampleRateVariants.h"

namespace kelvo
{

namespace
{
using namespace convolverconfig;

// YAML double-quoted scalars: the names and paths hold no quote or backslash
// (checked), so they need no escapes.
juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }

// The file name with the rate replaced by the token: fileForRate puts the rate
// before the extension, so the token goes where the rate went.
juce::String tokenPath (const ConvolverSetup& setup, const ConvolverFilterFile& f, const juce::File& configuration)
{
    const auto path = pathFor (setup, f.wav, configuration);
    const auto rate = "_" + rateText (f.rate) + ".";
    const int at = path.lastIndexOf (rate);
    return at < 0 ? path : path.substring (0, at) + "_$samplerate$." + path.substring (at + rate.length());
}
} // namespace

juce::String camillaDspConfiguration (const ConvolverSetup& setup, const juce::File& file)
{
    const auto channels = static_cast<int> (setup.channels.size());
    auto text = header ("# ", "CamillaDSP", setup,
                        { "Run it with 'camilladsp " + file.getFileName() + "' (CamillaDSP 3). It captures from the",
                          "ALSA loopback (hw:Loopback,1: 'sudo modprobe snd-aloop' and play to hw:Loopback,0)",
                          "and plays to " + setup.device + "; change the devices to suit." });

    const auto rate = rateText (setup.rates.front());
    text << "devices:\n"
         << "  samplerate: " << rate << "\n"
         << "  chunksize: 4096\n"
         << "  capture:\n"
         << "    type: Alsa\n"
         << "    channels: " << channels << "\n"
         << "    device: \"hw:Loopback,1\"\n"
         << "    format: S32LE\n"
         << "  playback:\n"
         << "    type: Alsa\n"
         << "    channels: " << channels << "\n"
         << "    device: " << quoted (setup.device) << "\n"
         << "    format: S32LE\n"
         << "\n"
         << "filters:\n";
    for (const auto& channel : setup.channels)
    {
        const auto& first = channel.files.front();
        const auto path = setup.rates.size() == 1 ? pathFor (setup, first.wav, file) : tokenPath (setup, first, file);
        text << "  " << quoted (channel.name) << ":\n"
             << "    type: Conv\n"
             << "    description: " << quoted ("latency " + juce::String (static_cast<juce::int64> (first.latencySamples))
                                              + " samples at " + rateText (first.rate) + " Hz") << "\n"
             << "    parameters:\n"
             << "      type: Wav\n"
             << "      filename: " << quoted (path) << "\n"
             << "      channel: " << channel.fileChannel << "\n";
    }

    text << "\n"
         << "mixers:\n"
         << "  \"channels\":\n"
         << "    channels:\n"
         << "      in: " << channels << "\n"
         << "      out: " << channels << "\n"
         << "    mapping:\n";
    for (int i = 0; i < channels; ++i)
        text << "      - dest: " << i << "\n"
             << "        sources:\n"
             << "          - channel: " << i << "\n"
             << "            gain: 0\n"
             << "            inverted: false\n";

    text << "\n"
         << "pipeline:\n"
         << "  - type: Mixer\n"
         << "    name: \"channels\"\n";
    for (int i = 0; i < channels; ++i)
        text << "  - type: Filter\n"
             << "    channels: [" << i << "]\n"
             << "    names:\n"
             << "      - " << quoted (setup.channels[(std::size_t) i].name) << "\n";
    return text;
}

} // namespace kelvo
