// A project of one or more named channels ("Left", "Right", "Sub" ...): each
// channel a design of its own (measurement, target, user filter, windows, and
// its own recalculation memo), all at the project's sample rate and IR
// length. A one-channel project is the design it holds.
#pragma once

#include "design/DesignDocument.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kelvo
{

struct ProjectChannel
{
    std::string name;
    DesignDocument design;
};

struct Project
{
    // The name of a project's first channel until it is renamed.
    static constexpr const char* firstChannelName = "Main";

    // The most channels a project holds (and its file's reader takes).
    static constexpr std::size_t maximumChannels = 32;

    // Never empty; every design has the same fs and nfft (the project's).
    std::vector<ProjectChannel> channels { ProjectChannel { firstChannelName, DesignDocument() } };

    // Each channel's filter is delayed so that the corrected channels' main
    // peaks arrive together (design/ChannelAlignment.h). Stored only by
    // projects of several channels; absent, it is on.
    bool alignChannels = true;

    std::string projectFile;

    double fs() const { return channels.front().design.fs; }
    std::uint64_t nfft() const { return channels.front().design.nfft; }
    bool isMultiChannel() const { return channels.size() > 1; }

    // The index of the channel named so, or channels.size() when none is.
    std::size_t indexOf (const std::string& name) const;
};

// Why name cannot be the name of the channel at index `of` (channels.size()
// for a channel still to be added): empty, or held by another channel.
// Empty when it can.
std::string channelNameProblem (const Project& project, const std::string& name, std::size_t of);

// The project of one channel named firstChannelName holding the design.
Project projectOf (DesignDocument design);

// A design with the settings of `settings` (target, user filter, windows,
// room settings) and nothing measured: the settings a channel added to the
// project starts from, before its measurement is imported.
DesignDocument settingsCopy (const DesignDocument& settings);

} // namespace kelvo
