// Brings the stored measurement onto the design's frequency grid and forms the
// input impulse response that every recalculation starts from.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Writes inputData.resampledResponse (the measured response on frequencyGrid,
// in the measurement's own scale) and inputData.impulseResponse (1 x nfft,
// divided by the reference level; time zero at sample nfft/2 for an ordinary
// measurement, at sample 0 for a minimum-phase one or when there is none),
// and the impulseResponse of every additional measurement, formed alike.
void resampleMeasurement (DesignDocument& design);

// Brings a design whose settings were just given (a project read, the same
// design at another sample rate) onto its own grid: the shifts are clamped to
// -nfft .. nfft and the window lengths to at most nfft, then the measurement
// is resampled; with fewer than two measured points the input stays the
// neutral one of a new design, sized for nfft. frequencyGrid and timeAxis must
// already follow fs and nfft.
void fitToGrid (DesignDocument& design);

} // namespace kelvo
