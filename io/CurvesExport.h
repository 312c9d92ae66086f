// The design's curves as a CSV file, for other programs (to overlay the
// predicted result on a new measurement, for instance): one row per grid
// frequency with the level (dB, the reference level included) and the phase
// (degrees, wrapped to (-180, 180]) of
//   measurement  the main measurement resampled on the grid, before gating
//   prepared     the spectrum the correction is computed against (gated,
//                frequency-dependent window, average, smoothing)
//   target       the target
//   filter       the DFT of the exported coefficients (time zero at their
//                first sample)
//   result       prepared times filter.
// Levels below -400 dB are written as -400.
#pragma once

#include "design/DesignDocument.h"
#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <string>

namespace kelvo
{

inline constexpr const char* curvesHeader =
    "frequency_hz,measurement_db,measurement_deg,prepared_db,prepared_deg,target_db,target_deg,"
    "filter_db,filter_deg,result_db,result_deg";

// The header line and nfft/2 + 1 rows, each line ended by "\n". The design
// must be recalculated.
std::string curvesCsv (const DesignDocument& design);

// Writes curvesCsv to file through the safe write; failures carry the title
// "Exporting Curves".
MaybeFailure exportCurves (const DesignDocument& design, const juce::File& file);

} // namespace kelvo
