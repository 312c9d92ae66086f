// Reading a measurement file (frequency, magnitude and phase columns) into the
// design document's inputData.
#pragma once

#include "design/DesignDocument.h"
#include "io/Failure.h"
#include "io/ImportSettings.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace kelvo
{

// The points of a measurement as the design stores them.
struct MeasurementPoints
{
    std::vector<double> fi;      // Hz, in file order, with the padding points
    std::vector<double> mag_i;   // linear
    std::vector<double> phi_i;   // radians
    std::size_t dataLines = 0;   // data lines accepted from the text
};

// Reads the data lines of a measurement text, converts the units and pads the
// points: a point at 0 Hz (magnitude 0, phase 0) before a first line above
// 0 Hz, and two points at fs/2 + fs/nfft and fs/2 + 2 fs/nfft carrying the
// last magnitude and phase when the last line lies below fs/2.
MeasurementPoints parseMeasurement (const char* text, std::size_t size, const juce::String& decodedDelimiter,
                                    int magnitudeUnit, int phaseUnit, double fs, std::uint64_t nfft);

// Imports the measurement file that path names with the given (undecoded)
// settings into the design: the measurement, refLevel, minimumPhase and
// fileName (the path as given) of inputData, then resampleMeasurement. Does
// not recompute. A path naming nothing or a folder, a file that cannot be
// opened, or one with fewer than two data lines is refused with its message
// and the design is left as it was.
MaybeFailure importMeasurementFile (DesignDocument& design, const juce::String& path, const ImportSettings& settings);

} // namespace kelvo
