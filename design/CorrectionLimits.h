// What the target stage does to the correction after dividing the target by
// the measurement: the boost and cut limits and the soft edges of the ranges;
// and the largest boost and cut of a correction, as kelvo-cli reports them.
#pragma once

#include "design/DesignDocument.h"

namespace kelvo
{

// A frequency range [lo, hi], both ends included; unset when the option that
// would impose it imposes none.
struct FrequencyRange
{
    bool set = false;
    double lo = 0.0, hi = 0.0;

    bool contains (double f) const noexcept { return set && lo <= f && f <= hi; }
};

// Clamps the correction's magnitude inside the magnitude range, its phase
// kept. With separate limits (every magnitude target): to [-limitCut,
// +limitBoost] dB. With the one limit of an older project ("Flat" only): to
// [-L, +L] dB, L = limitBoostCut, both tests on the unclamped gain, so a
// negative L sends every value to +L or -L dB. The crossover's own
// attenuation (crossoverDb, per bin; null when there is no crossover) never
// counts as a cut: the lower bound moves down by it.
void limitCorrection (ComplexMatrix& correction, const TargetResponse& t, const FrequencyRange& magnitudeRange,
                      const Matrix& grid, const Matrix* crossoverDb, std::size_t N);

// The soft edges: within `octaves` octaves outside the magnitude range the
// correction's level in dB falls linearly over log2 of the frequency from
// its value at the range's end bin to 0 dB, each bin's phase kept; outside
// the phase range its phase falls likewise to 0, each bin's magnitude kept.
// No change for octaves <= 0 or an unset range.
void fadeCorrectionEdges (ComplexMatrix& correction, const Matrix& grid, std::size_t N,
                          const FrequencyRange& magnitudeRange, const FrequencyRange& phaseRange, double octaves);

// The largest boost and the largest cut of a correction, both in dB >= 0,
// over its bins with a finite, non-zero gain, and where each occurs (Hz; the
// first such bin; 0 when there is neither boost nor cut).
struct CorrectionExtremes
{
    double largestBoostDb = 0.0, largestBoostHz = 0.0;
    double largestCutDb = 0.0, largestCutHz = 0.0;
};

CorrectionExtremes correctionExtremes (const ComplexMatrix& correction, const Matrix& grid);

} // namespace kelvo
