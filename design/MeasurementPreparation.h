// First stage of a recalculation: shifts and gates the input impulse response
// and transforms it into the measured spectrum.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Writes inputData.shiftedImpulseResponse, inputData.window and
// inputData.spectrum from inputData.impulseResponse and the gating settings.
void prepareMeasurement (DesignDocument& design);

} // namespace kelvo
