// Exporting the filters of a project of channels: every channel designed side
// by side, delayed by its alignment delay (design/ChannelAlignment.h),
// normalised with one gain for all, and written as one WAV file with a channel
// per project channel, one file per channel, or one channel alone; each for
// one or several sample rates. A project of one channel exports exactly as its
// design does (io/CoefficientExport.h, io/SampleRateVariants.h).
#pragma once

#include "design/ChannelAlignment.h"
#include "io/CoefficientFormat.h"
#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace kelvo
{

struct ChannelExportRequest
{
    ExportOptions options;
    bool split = false;                     // one file per channel (fileForChannel)
    std::optional<std::string> channel {};  // only the channel of this name, to the file itself
    std::vector<double> rates {};           // one file per rate (fileForRate); empty: the project's rate
};

// The filters as exported at the project's rate: each channel's design
// recalculated (the channels side by side) and its coefficients delayed by
// its alignment delay. A channel whose delayed filter would not fit in the
// IR length is marked (delays[i].fits); encodeChannels refuses it.
struct AlignedFilters
{
    std::vector<Matrix> filters;          // project order
    std::vector<ChannelDelay> delays;
};
AlignedFilters alignedFilters (Project& project);

// The same project at another sample rate: each channel as designForRate
// gives it (recalculated), the channels side by side.
Project projectForRate (const Project& project, double rate);

// A channel's name as part of a file name that every file system and
// convolver takes: ASCII letters and digits, '-' and '_' kept, every other
// character '_', at most 64 characters.
juce::String fileNamePart (const std::string& channelName);

// The file of one channel: "filter.wav" becomes "filter_Left.wav".
juce::File fileForChannel (const juce::File& file, const std::string& channelName);

struct EncodedFile
{
    juce::File file;
    juce::MemoryBlock bytes;

    // What the file holds, for a configuration that reads it: its rate, the
    // project channels in it (file order), and each one's filter as encoded
    // (delayed, with the common gain; normalised alone when `normalised`).
    double rate = 0.0;
    std::vector<std::size_t> channels;
    std::vector<Matrix> filters;
    bool normalised = false;
};

// Every file the request writes, with its bytes, destination `file`:
// the channels at each rate designed, aligned and encoded, before anything is
// written. A channel named that the project lacks, two channels whose names
// become the same file name, several channels in one file of a format other
// than WAV, a channel that does not fit after its delay, a filter the format
// refuses: each refused ("Exporting File"), a failure at a rate of --rates
// naming it as exportForRates does.
Result<std::vector<EncodedFile>> encodeChannels (const Project& project, const ChannelExportRequest& request,
                                                 const juce::File& file);

// encodeChannels, then every file checked (checkWritable) before the first is
// replaced, so a refusal leaves every file as it was.
MaybeFailure exportChannels (const Project& project, const ChannelExportRequest& request, const juce::File& file);

} // namespace kelvo
