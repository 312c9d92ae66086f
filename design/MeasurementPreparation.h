// First stage of a recalculation: shifts and gates the input impulse response
// and transforms it into the measured spectrum, then prepares that spectrum
// as the room settings ask (inputData.room).
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Writes inputData.shiftedImpulseResponse, inputData.window and
// inputData.spectrum from inputData.impulseResponse and the gating settings.
// The spectrum is prepared in this order: each measurement (the main one and
// every additional one, from its impulseResponse) shifted and gated, then
// seen through the frequency-dependent window, then the measurements
// averaged, then the magnitude smoothed. Without those settings it is the
// gated measurement's spectrum.
void prepareMeasurement (DesignDocument& design);

} // namespace kelvo
