// A convolver's configuration for exported filters: what it describes (the
// project, the sample rate(s), and per channel its name, the file(s) holding
// its filter, the channel inside them and the filter's latency) and the
// convolvers it is written for. Each convolver's text comes from a writer of
// its own (io/ConvolverConfig*.cpp); this file names them and checks what
// would break their syntax before any is written.
#pragma once

#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <optional>
#include <vector>

namespace kelvo
{

enum class Convolver
{
    pipewire,     // PipeWire filter-chain module, a pipewire.conf.d drop-in
    camilladsp,   // CamillaDSP YAML configuration
    jconvolver,   // jconvolver / fconvolver configuration
    brutefir,     // BruteFIR configuration over raw float32 coefficients
    eqapo         // Equalizer APO configuration lines
};

// The command-line names, in the order the program lists the convolvers.
const std::vector<Convolver>& allConvolvers();
juce::String convolverName (Convolver convolver);            // "pipewire", ...
std::optional<Convolver> convolverNamed (const juce::String& name);
juce::String convolverTitle (Convolver convolver);           // "PipeWire (filter-chain)", ...

// The configuration's file beside the exported filter OUT: OUT without its
// extension, followed by ".pipewire.conf", ".camilladsp.yml",
// ".jconvolver.conf", ".brutefir.conf" or ".eqapo.txt".
juce::File configurationFileBeside (const juce::File& out, Convolver convolver);

// The filter of one channel at one sample rate, as the convolver reads it.
struct ConvolverFilterFile
{
    double rate = 0.0;                 // Hz
    juce::File wav;                    // the WAV file holding it
    juce::File raw;                    // its raw little-endian float32 coefficients (BruteFIR)
    std::size_t taps = 0;
    std::size_t latencySamples = 0;    // the filter's main peak, at this rate
};

struct ConvolverChannel
{
    juce::String name;
    int fileChannel = 0;               // the channel inside the WAV file, from 0
    int fileChannels = 1;              // how many channels the WAV file holds
    std::vector<ConvolverFilterFile> files;   // one per sample rate, in the setup's order
};

struct ConvolverSetup
{
    juce::String projectName;
    juce::String date;                 // as written in the header, e.g. "2026-12-14 02:00 UTC"
    std::vector<double> rates;         // one rate, or the rates exported (files per rate)
    std::vector<ConvolverChannel> channels;
    juce::String device = "hw:0";      // the ALSA device (BruteFIR, CamillaDSP's playback)
    bool relativePaths = false;        // paths relative to the configuration's folder
};

// One configuration file and its text.
struct ConvolverConfigFile
{
    juce::File file;
    juce::String text;
};

// The configuration(s) of setup for convolver, written to file: one file,
// except for the convolvers that run at one sample rate only (jconvolver,
// BruteFIR), which get one file per rate when there are several
// (fileForRate of file). Refused, naming what is wrong, when a channel name,
// the device or a path holds what would break the file's syntax, when there
// are no channels, or when the convolver cannot take the channels as they
// are (Equalizer APO: one WAV file per channel, at most eight channels).
Result<std::vector<ConvolverConfigFile>> convolverConfigurations (Convolver convolver, const ConvolverSetup& setup,
                                                                  const juce::File& file);

// Whether a channel name or device may be written into every configuration:
// not empty, at most 64 characters, printable, and none of " ' \ # $ : ; = ,
// { } [ ] (quotes, comments, separators and tokens of the formats). The
// failure names the offending text.
MaybeFailure checkConfigurationWord (const juce::String& what, const juce::String& word);

// Whether an ALSA device name may be written: 1 to 64 printable characters,
// no quote, backslash, space, # $ ; { } [ ].
MaybeFailure checkDeviceName (const juce::String& device);

// The writers, one per convolver. The setup is checked; file is where the
// text goes (relative paths are relative to its folder).
juce::String pipewireConfiguration (const ConvolverSetup& setup, const juce::File& file);
juce::String camillaDspConfiguration (const ConvolverSetup& setup, const juce::File& file);
juce::String jconvolverConfiguration (const ConvolverSetup& setup, std::size_t rateIndex, const juce::File& file);
juce::String bruteFirConfiguration (const ConvolverSetup& setup, std::size_t rateIndex, const juce::File& file);
juce::String eqApoConfiguration (const ConvolverSetup& setup, const juce::File& file);

// What the writers share.
namespace convolverconfig
{
// A path as the configuration names it: absolute, or relative to the
// configuration's folder with forward slashes.
juce::String pathFor (const ConvolverSetup& setup, const juce::File& target, const juce::File& configuration);

// The header every configuration starts with, each line after prefix:
// the project, the date, the sample rate(s), the channels, then how to load
// it (the lines given).
juce::String header (const juce::String& prefix, const juce::String& convolverTitle, const ConvolverSetup& setup,
                     const juce::StringArray& howToLoad);

// The setup of one of its rates: that rate alone, each channel with its
// file at that rate.
ConvolverSetup atRate (const ConvolverSetup& setup, std::size_t rateIndex);

// The most taps of any channel's first file (at least `atLeast`).
std::size_t longestFilter (const ConvolverSetup& setup, std::size_t atLeast = 0);

juce::String rateText (double rate);   // "48000"
juce::String msText (std::size_t samples, double rate);   // "12.345 ms"
} // namespace convolverconfig

} // namespace kelvo
