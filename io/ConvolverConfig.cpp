#include "io/ConvolverConfig.h"

#include "io/SampleRateVariants.h"

#include <algorithm>

namespace kelvo
{

namespace
{
struct ConvolverNames
{
    Convolver convolver;
    const char* name;
    const char* title;
    const char* suffix;
};

constexpr ConvolverNames convolverNames[] = {
    { Convolver::pipewire, "pipewire", "PipeWire (filter-chain)", ".pipewire.conf" },
    { Convolver::camilladsp, "camilladsp", "CamillaDSP", ".camilladsp.yml" },
    { Convolver::jconvolver, "jconvolver", "jconvolver and fconvolver", ".jconvolver.conf" },
    { Convolver::brutefir, "brutefir", "BruteFIR", ".brutefir.conf" },
    { Convolver::eqapo, "eqapo", "Equalizer APO", ".eqapo.txt" },
};

const ConvolverNames& namesOf (Convolver convolver)
{
    for (const auto& names : convolverNames)
        if (names.convolver == convolver)
            return names;
    jassertfalse;
    return convolverNames[0];
}

Failure refusal (const juce::String& text)
{
    return { "Writing Configuration", text };
}

// Paths are written between quotes (or at the end of a line): what would end
// the quote, escape, or start a new line is refused.
MaybeFailure checkPath (const juce::String& path)
{
    for (const auto c : path)
        if (c < 0x20 || c == 0x7f || c == '"' || c == '\\')
            return refusal ("The path " + path.quoted() + " holds a character a configuration cannot name "
                            "(a quote, a backslash or a control character).");
    return std::nullopt;
}

MaybeFailure checkSetup (Convolver convolver, const ConvolverSetup& setup, const juce::File& file)
{
    if (setup.channels.empty() || setup.rates.empty())
        return refusal ("There is no filter to write a configuration for.");
    if (auto failure = checkDeviceName (setup.device))
        return failure;

    juce::StringArray names;
    for (const auto& channel : setup.channels)
    {
        if (auto failure = checkConfigurationWord ("The channel name", channel.name))
            return failure;
        if (names.contains (channel.name, true))
            return refusal ("Two channels are named " + channel.name.quoted() + ".");
        names.add (channel.name);
        if (channel.files.size() != setup.rates.size())
            return refusal ("The channel " + channel.name.quoted() + " has no filter for every sample rate.");
        for (const auto& f : channel.files)
        {
            const auto wav = convolverconfig::pathFor (setup, f.wav, file);
            if (auto failure = checkPath (convolver == Convolver::brutefir ? convolverconfig::pathFor (setup, f.raw, file) : wav))
                return failure;
        }
        if (convolver == Convolver::eqapo && channel.fileChannels != 1)
            return refusal ("Equalizer APO wants one WAV file per channel: export each channel to a file of its own.");
    }

    if (convolver == Convolver::eqapo && setup.channels.size() > 8)
        return refusal ("Equalizer APO names at most eight channels (7.1).");
    return std::nullopt;
}
} // namespace

const std::vector<Convolver>& allConvolvers()
{
    static const std::vector<Convolver> all { Convolver::pipewire, Convolver::camilladsp, Convolver::jconvolver,
                                              Convolver::brutefir, Convolver::eqapo };
    return all;
}

juce::String convolverName (Convolver convolver)  { return namesOf (convolver).name; }
juce::String convolverTitle (Convolver convolver) { return namesOf (convolver).title; }

std::optional<Convolver> convolverNamed (const juce::String& name)
{
    for (const auto& names : convolverNames)
        if (name == names.name)
            return names.convolver;
    return std::nullopt;
}

juce::File configurationFileBeside (const juce::File& out, Convolver convolver)
{
    return out.getSiblingFile (out.getFileNameWithoutExtension() + namesOf (convolver).suffix);
}

namespace
{
MaybeFailure checkWord (const juce::String& what, const juce::String& word, const juce::String& forbidden,
                        const juce::String& allowed)
{
    if (word.isEmpty() || word.length() > 64)
        return refusal (what + " " + word.quoted() + " must have 1 to 64 characters.");
    for (const auto c : word)
        if (c < 0x20 || c == 0x7f || forbidden.containsChar (c))
            return refusal (what + " " + word.quoted() + " holds a character a configuration cannot take: use "
                            + allowed + ".");
    return std::nullopt;
}
} // namespace

MaybeFailure checkConfigurationWord (const juce::String& what, const juce::String& word)
{
    return checkWord (what, word, "\"'\\#$:;=,{}[]", "letters, digits, spaces and - _ . + ( ) / @ &");
}

MaybeFailure checkDeviceName (const juce::String& device)
{
    return checkWord ("The device", device, "\"'\\#$;{}[] ", "an ALSA device name such as hw:0 or plughw:CARD=PCH,DEV=0");
}

Result<std::vector<ConvolverConfigFile>> convolverConfigurations (Convolver convolver, const ConvolverSetup& setup,
                                                                  const juce::File& file)
{
    if (auto failure = checkSetup (convolver, setup, file))
        return *failure;

    std::vector<ConvolverConfigFile> files;
    const bool onePerRate = convolver == Convolver::jconvolver || convolver == Convolver::brutefir;
    if (onePerRate)
    {
        for (std::size_t i = 0; i < setup.rates.size(); ++i)
        {
            const auto target = setup.rates.size() == 1 ? file : fileForRate (file, setup.rates[i]);
            if (auto failure = checkSetup (convolver, setup, target))
                return *failure;
            files.push_back ({ target, convolver == Convolver::jconvolver ? jconvolverConfiguration (setup, i, target)
                                                                          : bruteFirConfiguration (setup, i, target) });
        }
        return files;
    }

    switch (convolver)
    {
        case Convolver::pipewire:   files.push_back ({ file, pipewireConfiguration (setup, file) }); break;
        case Convolver::camilladsp: files.push_back ({ file, camillaDspConfiguration (setup, file) }); break;
        case Convolver::eqapo:      files.push_back ({ file, eqApoConfiguration (setup, file) }); break;
        case Convolver::jconvolver:
        case Convolver::brutefir:   break;
    }
    return files;
}

namespace convolverconfig
{
juce::String pathFor (const ConvolverSetup& setup, const juce::File& target, const juce::File& configuration)
{
    auto path = setup.relativePaths ? target.getRelativePathFrom (configuration.getParentDirectory())
                                    : target.getFullPathName();
    // Forward slashes on every system: the formats treat a backslash as an escape.
    if (juce::File::getSeparatorChar() == '\\')
        path = path.replaceCharacter ('\\', '/');
    return path;
}

ConvolverSetup atRate (const ConvolverSetup& setup, std::size_t rateIndex)
{
    ConvolverSetup one = setup;
    one.rates = { setup.rates[rateIndex] };
    for (std::size_t i = 0; i < one.channels.size(); ++i)
        one.channels[i].files = { setup.channels[i].files[rateIndex] };
    return one;
}

std::size_t longestFilter (const ConvolverSetup& setup, std::size_t atLeast)
{
    std::size_t longest = atLeast;
    for (const auto& channel : setup.channels)
        longest = std::max (longest, channel.files.front().taps);
    return longest;
}

juce::String rateText (double rate)
{
    return juce::String (static_cast<juce::int64> (rate));
}

juce::String msText (std::size_t samples, double rate)
{
    return juce::String (static_cast<double> (samples) / rate * 1000.0, 3) + " ms";
}

juce::String header (const juce::String& prefix, const juce::String& convolverTitle, const ConvolverSetup& setup,
                     const juce::StringArray& howToLoad)
{
    juce::StringArray rates;
    for (const double rate : setup.rates)
        rates.add (rateText (rate));

    juce::String text;
    const auto line = [&] (const juce::String& s) { text << (s.isEmpty() ? prefix.trimEnd() : prefix + s) << "\n"; };
    line (convolverTitle + " configuration written by Kelvo");
    line ("Project: " + setup.projectName);
    line ("Written: " + setup.date);
    line ((setup.rates.size() == 1 ? "Sample rate: " : "Sample rates: ") + rates.joinIntoString (", ") + " Hz");
    for (const auto& channel : setup.channels)
    {
        juce::StringArray latencies;
        for (const auto& f : channel.files)
            latencies.add (juce::String (static_cast<juce::int64> (f.latencySamples)) + " samples ("
                           + msText (f.latencySamples, f.rate) + ") at " + rateText (f.rate) + " Hz");
        line ("Channel " + channel.name + ": latency " + latencies.joinIntoString ("; "));
    }
    line ({});
    for (const auto& s : howToLoad)
        line (s);
    return text;
}
} // namespace convolverconfig

} // namespace kelvo
