// Smoothing of a measured magnitude over a band around each frequency: 1/N
// octave, a variable width (narrow in the bass, where a room's modes are
// corrected, wide in the treble) and a psychoacoustic one (wider still, a
// cubic mean so that peaks count more than dips). The phase is kept.
#pragma once

#include "numeric/Matrix.h"

namespace kelvo
{

// The width in octaves of the band of smoothing `type` (Smoothing IDs) at
// frequency f > 0; octaveFraction is the N of a 1/N-octave smoothing.
double smoothingWidthOctaves (int type, int octaveFraction, double f);

// The exponent of the mean: 3 for the psychoacoustic smoothing, 2 otherwise.
int smoothingMeanExponent (int type);

// Replaces the magnitude of every bin k > 0 of S (one value per frequency of
// grid, ascending) with the mean of |S_j|^p over the bins j with
// f 2^(-b/2) <= f_j <= f 2^(b/2), to the power 1/p (b the width at f = grid[k],
// p the mean's exponent). Bin 0, and all of S for Smoothing::none, stay as
// they are. O(n) for every width.
void smoothMagnitude (ComplexMatrix& S, const Matrix& grid, int type, int octaveFraction);

} // namespace kelvo
