// The project file: one JSON object holding every setting of a design, its
// measurement and its user-defined curves. Derived curves are not stored;
// they follow from the settings when the loaded design is recalculated.
#pragma once

#include "design/DesignDocument.h"
#include "io/Failure.h"
#include "io/MeasurementPoints.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

struct ProjectFile
{
    // The version written into every project file: the program's.
    static constexpr const char* version = KELVO_VERSION_STRING;

    // A version text as a number: "." becomes a blank, the first three
    // tokens are read like atoi, (major * 100 + minor) * 100 + patch in
    // 32-bit arithmetic.
    static int versionNumber (const juce::String& versionText);

    // The JSON text of a design. Every double is written so that it reads
    // back to the same value.
    static juce::String toText (const DesignDocument& design);

    // Replaces the design with the project in text; projectFile becomes path.
    // The shifts and window lengths are clamped to the loaded IR length and
    // the measurement is resampled, so the design can be recalculated as it
    // is; it is not recalculated here. On a failure ("Opening File") the
    // design keeps its state.
    static MaybeFailure read (DesignDocument& design, const juce::String& text, const juce::String& path);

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
    static constexpr std::size_t maximumKeys = 256;
    static constexpr std::size_t maximumListLength = maximumMeasurementPoints;
    static constexpr std::size_t maximumValues = 16 * maximumListLength;
    static constexpr std::size_t maximumTextLength = std::size_t (1) << 16;

    // The writer writes only what the reader takes: its 14 lists at their
    // longest (numbers of at most 24 characters and a separator), its two
    // strings with every character escaped as \uXXXX, and the keys.
    static constexpr std::size_t numberOfLists = 14;
    static constexpr std::size_t longestWrittenText = numberOfLists * maximumListLength * (24 + 2)
                                                      + 2 * 6 * maximumTextLength + 16384;
    static_assert (longestWrittenText <= static_cast<std::size_t> (maximumFileSize));

    // Writes the design's project text to file, replacing its content only
    // once everything is written. Failures carry the title "Saving File".
    static MaybeFailure save (const DesignDocument& design, const juce::File& file);
};

} // namespace kelvo
