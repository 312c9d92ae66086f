// Brings the stored measurement onto the design's frequency grid and forms the
// input impulse response that every recalculation starts from.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Writes inputData.resampledResponse (the measured response on frequencyGrid,
// in the measurement's own scale) and inputData.impulseResponse (1 x nfft,
// divided by the reference level; time zero at sample nfft/2 for an ordinary
// measurement, at sample 0 for a minimum-phase one or when there is none).
void resampleMeasurement (DesignDocument& design);

} // namespace kelvo
