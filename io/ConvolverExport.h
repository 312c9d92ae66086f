// Exporting a filter together with a convolver's configuration for it: the
// WAV file(s), for BruteFIR the raw float32 coefficients beside them, and the
// configuration, all checked (names, device, paths, formats, writability)
// before the first file is written, each through the safe write.
#pragma once

#include "design/Channels.h"
#include "design/DesignDocument.h"
#include "io/ChannelExport.h"
#include "io/CoefficientFormat.h"
#include "io/ConvolverConfig.h"
#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace kelvo
{

struct ConvolverExportRequest
{
    Convolver convolver = Convolver::pipewire;
    juce::File configurationFile;     // none: configurationFileBeside the exported filter
    bool relativePaths = false;
    bool stereo = false;              // the one filter on two channels, Left and Right
    juce::String device = "hw:0";
    juce::String projectName;
    juce::String date;                // none: the current time, UTC
};

// The current time as the configurations state it: "2026-12-14 02:00 UTC".
juce::String configurationDate();

// The raw float32 coefficient file BruteFIR reads beside the WAV file.
juce::File rawCoefficientFileBeside (const juce::File& wav);

// Exports the recalculated design's filter to file (a WAV format only), or
// with rates one file per rate as exportForRates does, and writes the
// configuration of the request for it. A one-channel design is written as one
// channel named "Main", or with stereo as "Left" and "Right" reading the same
// file. Nothing is written when anything is refused.
MaybeFailure exportWithConfiguration (const DesignDocument& design, const std::vector<double>& rates,
                                      const ExportOptions& options, const juce::File& file,
                                      const ConvolverExportRequest& request);

// The same for a project: a one-channel project as its design above; the
// channels of a project of several (or the one of `channels.channel`)
// exported as exportChannels writes them (one WAV file with a channel each,
// or with `channels.split` a file per channel; aligned, one gain), each
// channel of the configuration reading its channel of its file, with the
// latency of its delayed filter. Stereo is refused for a project of several
// channels, which has channels of its own.
MaybeFailure exportWithConfiguration (const Project& project, const ChannelExportRequest& channels,
                                      const juce::File& file, const ConvolverExportRequest& request);

} // namespace kelvo
