// The PipeWire filter-chain module: a drop-in for pipewire.conf.d that makes a
// sink whose every channel runs through a builtin convolver node reading the
// channel's WAV file (an array of files, one per rate, with several rates: the
// convolver takes the one nearest the graph's rate).
#include "io/ConvolverConfig.h"

namespace kelvo
{

namespace
{
using namespace convolverconfig;

juce::String quoted (const juce::String& s) { return "\"" + s + "\""; }

// The channel positions of the sink: mono, stereo, else auxiliary channels.
juce::String positions (std::size_t channels)
{
    if (channels == 1)
        return "[ MONO ]";
    if (channels == 2)
        return "[ FL FR ]";
    juce::StringArray aux;
    for (std::size_t i = 0; i < channels; ++i)
        aux.add ("AUX" + juce::String (static_cast<int> (i)));
    return "[ " + aux.joinIntoString (" ") + " ]";
}

// A node name made of what PipeWire's node names usually hold.
juce::String nodeWord (const juce::String& s)
{
    juce::String word;
    for (const auto c : s)
        word << (juce::CharacterFunctions::isLetterOrDigit (c) || c == '-' || c == '_' || c == '.' ? juce::String::charToString (c) : "_");
    return word;
}
} // namespace

juce::String pipewireConfiguration (const ConvolverSetup& setup, const juce::File& file)
{
    const auto sinkName = "kelvo." + nodeWord (setup.projectName);
    auto text = header ("# ", "PipeWire filter-chain", setup,
                        { "Load it as a drop-in: copy this file to ~/.config/pipewire/pipewire.conf.d/",
                          "and run 'systemctl --user restart pipewire', or run it on its own",
                          "with 'pipewire -c " + file.getFileName() + "'. The sink \"" + sinkName + "\" appears;",
                          "route the sound to it ('wpctl status', then 'wpctl set-default ID')." });

    const auto filenames = [&] (const ConvolverChannel& channel)
    {
        if (channel.files.size() == 1)
            return quoted (pathFor (setup, channel.files.front().wav, file));
        juce::String list ("[");
        for (const auto& f : channel.files)
            list << "\n                                " << quoted (pathFor (setup, f.wav, file));
        return list + "\n                            ]";
    };

    juce::StringArray inputs, outputs;
    text << "context.modules = [\n"
         << "    {   name = libpipewire-module-filter-chain\n"
         << "        args = {\n"
         << "            node.description = " << quoted ("Kelvo " + setup.projectName) << "\n"
         << "            media.name       = " << quoted ("Kelvo " + setup.projectName) << "\n"
         << "            filter.graph = {\n"
         << "                nodes = [\n";
    for (const auto& channel : setup.channels)
    {
        const auto& first = channel.files.front();
        text << "                    {\n"
             << "                        type   = builtin\n"
             << "                        name   = " << quoted (channel.name) << "\n"
             << "                        label  = convolver\n"
             << "                        config = {\n"
             << "                            filename = " << filenames (channel) << "\n"
             << "                            channel  = " << channel.fileChannel << "\n"
             << "                            latency  = " << static_cast<juce::int64> (first.latencySamples) << "\n"
             << "                        }\n"
             << "                    }\n";
        inputs.add (quoted (channel.name + ":In"));
        outputs.add (quoted (channel.name + ":Out"));
    }
    text << "                ]\n"
         << "                inputs  = [ " << inputs.joinIntoString (" ") << " ]\n"
         << "                outputs = [ " << outputs.joinIntoString (" ") << " ]\n"
         << "            }\n";
    if (setup.rates.size() == 1)
        text << "            audio.rate     = " << rateText (setup.rates.front()) << "\n";
    text << "            audio.channels = " << static_cast<int> (setup.channels.size()) << "\n"
         << "            audio.position = " << positions (setup.channels.size()) << "\n"
         << "            capture.props = {\n"
         << "                node.name   = " << quoted (sinkName) << "\n"
         << "                media.class = Audio/Sink\n"
         << "            }\n"
         << "            playback.props = {\n"
         << "                node.name    = " << quoted (sinkName + ".output") << "\n"
         << "                node.passive = true\n"
         << "            }\n"
         << "        }\n"
         << "    }\n"
         << "]\n";
    return text;
}

} // namespace kelvo
