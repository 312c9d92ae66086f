// A project's settings as text: the unit the undo history records and
// compares. Each channel's design as the project file writes a design alone,
// with the channels' names and whether they are aligned.
#pragma once

#include "design/Channels.h"
#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvo
{

struct ProjectSettings
{
    std::vector<juce::String> channels;   // project order
    std::vector<std::string> names;
    bool alignChannels = true;

    // Where the texts were taken: the panel's revision of the channels it
    // does not show, and the channel it showed (DesignComponent::
    // projectSettings). Not part of the settings.
    std::uint64_t revision = 0;
    std::size_t shown = 0;

    // The settings of a design alone: a project of one channel.
    static ProjectSettings of (const DesignDocument& design);

    // The texts' length, for the undo history's budget.
    std::size_t characters() const;

    // The project the settings describe, each channel read as its file
    // would be (grid rebuilt, measurements resampled, not recalculated).
    MaybeFailure read (Project& into, const juce::String& projectFile) const;

    bool operator== (const ProjectSettings& other) const
    {
        return channels == other.channels && names == other.names && alignChannels == other.alignChannels;
    }
    bool operator!= (const ProjectSettings& other) const { return ! operator== (other); }
};

} // namespace kelvo
