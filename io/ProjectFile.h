// The project file: one JSON object holding every setting of a design, its
// measurement and its user-defined curves. Derived curves are not stored;
// they follow from the settings when the loaded design is recalculated.
//
// A project of several channels holds its first channel as a one-channel
// project does, at the top level, with its name in "channelName", the flag
// "alignChannels" and the other channels in "Channels": an array of objects,
// each with "name", "Input Data", "TargetResponse" and "FilterResponse" (the
// sample rate and IR length are the project's). A project of one channel has
// neither key (nor "channelName" unless its channel was renamed), so it is
// written exactly as a design.
#pragma once

#include "design/Channels.h"
#include "design/DesignDocument.h"
#include "io/Failure.h"
#include "io/MeasurementPoints.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace kelvo
{

struct ProjectFile
{
    // The version written into every project file: the program's.
    static constexpr const char* version = KELVO_VERSION_STRING;

    // A project of several channels is written with this version, or the
    // program's when that is later: the first that reads "Channels". Every
    // program before it (1.0.0 and older) refuses such a file as made by a
    // newer version, rather than open its first channel alone.
    // The reader opens such projects up to the later of the two versions,
    // a project of one channel up to the design's versionNumber.
    static constexpr const char* channelsVersion = "1.1.0";
    static constexpr int channelsVersionNumber = (1 * 100 + 1) * 100 + 0;

    // A version text as a number: "." becomes a blank, the first three
    // tokens are read like atoi, (major * 100 + minor) * 100 + patch in
    // 32-bit arithmetic.
    static int versionNumber (const juce::String& versionText);

    // The JSON text of a design. Every double is written so that it reads
    // back to the same value.
    static juce::String toText (const DesignDocument& design);

    // The JSON text of a project: for one channel named
    // Project::firstChannelName, toText of its design, byte for byte.
    static juce::String toText (const Project& project);

    // Replaces the design with the project in text; projectFile becomes path.
    // The shifts and window lengths are clamped to the loaded IR length and
    // the measurement is resampled, so the design can be recalculated as it
    // is; it is not recalculated here. On a failure ("Opening File") the
    // design keeps its state. A project of several channels is refused
    // (read it into a Project).
    static MaybeFailure read (DesignDocument& design, const juce::String& text, const juce::String& path);

    // Replaces the project with the one in text, every channel read as a
    // design is read above. A channel that is refused, a "Channels" entry
    // missing its name or a group, an empty name or one that two channels
    // share refuse the project, naming the channel; the project keeps its
    // state.
    static MaybeFailure read (Project& project, const juce::String& text, const juce::String& path);
    static MaybeFailure load (Project& project, const juce::File& file);

    // Reads the file (see read); a path naming nothing or a folder gives
    // "File does not exist: <path>", one that is no regular file (a device, a pipe)
    // or is larger than maximumFileSize "This is not a valid file.", before
    // anything is read.
    static MaybeFailure load (DesignDocument& design, const juce::File& file);

    // The largest project file the reader takes, in bytes.
    static constexpr juce::int64 maximumFileSize = juce::int64 (512) << 20;

    // What the reader takes before the text is parsed: deeper nesting of
    // arrays and objects, more keys in all, a longer list or string, or more
    // values in all are refused as "not a valid file" without parsing.
    static constexpr int maximumNesting = 64;
    // The keys are bounded per channel: each key the parser adds costs a
    // search of its object's keys and of the process-wide pool of names.
    static constexpr std::size_t maximumKeysPerChannel = 256;
    static constexpr std::size_t maximumKeys = maximumKeysPerChannel * Project::maximumChannels;
    static constexpr std::size_t maximumListLength = maximumMeasurementPoints;
    static constexpr std::size_t maximumValues = 16 * maximumListLength;
    static constexpr std::size_t maximumTextLength = std::size_t (1) << 16;

    // The writer writes only what the reader takes: its 14 lists at their
    // longest (numbers of at most 24 characters and a separator), its two
    // strings with every character escaped as \uXXXX, and the keys. A project
    // of several channels can hold more: its save checks its text against
    // these bounds and refuses what the reader would not take.
    static constexpr std::size_t numberOfLists = 14;
    static constexpr std::size_t longestWrittenText = numberOfLists * maximumListLength * (24 + 2)
                                                      + 2 * 6 * maximumTextLength + 16384;
    static_assert (longestWrittenText <= static_cast<std::size_t> (maximumFileSize));

    // Writes the design's project text to file, replacing its content only
    // once everything is written. Failures carry the title "Saving File".
    static MaybeFailure save (const DesignDocument& design, const juce::File& file);
    static MaybeFailure save (const Project& project, const juce::File& file);
};

} // namespace kelvo
