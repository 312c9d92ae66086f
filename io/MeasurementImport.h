// Reading a measurement file into the design document's inputData: a text of
// frequency, magnitude and (optionally) phase columns, or a WAV impulse
// response.
#pragma once

#include "design/DesignDocument.h"
#include "io/Failure.h"
#include "io/ImportSettings.h"
#include "io/ImpulseResponseImport.h"
#include "io/MeasurementPoints.h"
#include "io/TextLayout.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

namespace kelvo
{

// A measurement file as read from disk: the bytes of a text, or the impulse
// response decoded from a WAV file.
struct MeasurementSource
{
    juce::MemoryBlock text;
    std::optional<ImpulseResponse> impulseResponse;
};

// Reads the file a path names: "File does not exist: <path>" when it names nothing or
// a folder, "Failed to open." when it cannot be read, and the refusals of a
// WAV file that cannot be decoded ("Importing File"). A file is a WAV file by
// its first bytes or by the extension .wav; the text of any other is kept as
// UTF-8 (see Utf8Text).
Result<MeasurementSource> readMeasurementSource (const juce::String& path);

// The import setup's starting settings for a source: those of a measurement,
// with the level of an impulse response at 0 dB.
ImportSettings importDefaults (const MeasurementSource& source);

// The columns a text is read from with the settings' choice: the choice
// itself, or columns 1, 2 and 3 (1 and 2 of a two-column file) without one.
// A file of more than three columns without a choice, a choice beyond the
// file's columns or one column chosen twice is refused.
Result<ColumnChoice> columnsToRead (const TextLayout& layout, const ImportSettings& settings);

// Reads the data lines of a measurement text (decoded as Utf8Text does) with
// the settings' delimiter, columns and units, and pads the points to the grid
// (padToTheGrid). The data starts at the first line whose chosen columns are
// numbers (the other columns may be empty or text); the lines before it are
// skipped and counted, and every later line must be such a line too, or
// blank. Refused ("Importing File") when no data line is found, the columns
// are not clear, a line inside the data does not read (named with its
// reason), a frequency is negative or does not rise above the one before
// it, or a value turns into one out of the range of a double. The points'
// summary says what was read.
Result<MeasurementPoints> parseMeasurement (const char* text, std::size_t size, const ImportSettings& settings,
                                            double fs, std::uint64_t nfft);

// The points of a source, padded to the grid.
Result<MeasurementPoints> measurementPoints (const MeasurementSource& source, const ImportSettings& settings,
                                             double fs, std::uint64_t nfft);

// What the import will read from the source with the settings, in a few
// lines for the import setup dialog: of a text its columns and separator, the
// points' summary and whether it has a phase; of a WAV file its format. The
// refusal's text when it would refuse.
juce::String describeImport (const MeasurementSource& source, const ImportSettings& settings);

// Imports a source read from path with the given settings into the design:
// the measurement, refLevel, minimumPhase (always set for a file without
// phase, whose stored phase is 0) and fileName (the path as given) of
// inputData, then resampleMeasurement. Does not recompute. A refused source
// leaves the design as it was. Given a summary, it receives the line that
// says what was read (MeasurementPoints::summary).
MaybeFailure importMeasurement (DesignDocument& design, const juce::String& path, const MeasurementSource& source,
                                const ImportSettings& settings, juce::String* summary = nullptr);

// readMeasurementSource, then importMeasurement.
MaybeFailure importMeasurementFile (DesignDocument& design, const juce::String& path, const ImportSettings& settings);

} // namespace kelvo
