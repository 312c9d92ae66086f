// Second stage of a recalculation: the target response, the grid points where
// a target is imposed, and the correction from the measured spectrum to the
// target with the boost/cut limit.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// Writes targetResponse.target, rangeFrequencies and rangeValues, and
// filterResponse.correction.
void computeTarget (DesignDocument& design);

// The user-defined target magnitude on frequencyGrid as linear factors,
// interpolated linearly over log10 of the frequency and held beyond the ends.
Matrix userDefinedMagOnGrid (const DesignDocument& design);

// The user-defined target magnitude in dB at the given frequencies,
// interpolated as on the grid (0 dB everywhere without a curve).
Matrix userDefinedMagDb (const TargetResponse& target, const Matrix& frequencies);

// The user-defined target phase on frequencyGrid in radians, interpolated like
// the magnitude.
Matrix userDefinedPhiOnGrid (const DesignDocument& design);

} // namespace kelvo
