// Levels in dB and phases in units of pi of complex vectors, as the plots
// show them.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

// 20 log10 |X|, element by element (a zero element gives minus infinity).
Matrix magnitudeDb (const ComplexMatrix& X);

// angle (X) / pi, element by element; with unwrapped, the phase is unwrapped
// in radians first.
Matrix phaseInPi (const ComplexMatrix& X, bool unwrapped);

} // namespace kelvo
