// Group delay, -dphi/domega, of a response sampled at ascending frequencies:
// how long each frequency takes to pass through, in milliseconds.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

// The group delay in ms of X at the frequencies (Hz, ascending, as many as
// X), from its unwrapped phase: the central difference at every inner point,
// the one-sided difference at the two ends. A single point has no slope
// (0 ms). Near a null of X the phase turns fast and the values are large;
// the slopes to a point where X is not finite are not finite either.
Matrix groupDelayMs (const ComplexMatrix& X, const Matrix& frequencies);

} // namespace kelvo
