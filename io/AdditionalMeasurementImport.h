// Adding a measurement file to the design as one more measurement to average
// (another microphone position), read with the same import settings as the
// main measurement.
#pragma once

#include "design/DesignDocument.h"
#include "io/Failure.h"
#include "io/ImportSettings.h"
#include "io/MeasurementImport.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// Appends the source read from path to inputData.room.additionalMeasurements
// (weight 1; minimumPhase set as for the main measurement, fileName the path
// as given) and resamples the measurements. The design's reference level
// stays. Does not recompute. A refused source leaves the design as it was.
MaybeFailure addMeasurement (DesignDocument& design, const juce::String& path, const MeasurementSource& source,
                             const ImportSettings& settings);

// readMeasurementSource, then addMeasurement.
MaybeFailure addMeasurementFile (DesignDocument& design, const juce::String& path, const ImportSettings& settings);

} // namespace kelvo
