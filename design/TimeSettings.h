// The time-domain settings of a design: the measurement's gating (circular
// shift and window length) and the filter window (shift and length), all in
// samples. How they follow a new IR length, a new sample rate and a switch of
// Minimum Phase Design, so the windows keep covering what they covered.
#pragma once

#include "design/DesignDocument.h"

#include <cstdint>

namespace kelvo
{

// The values the design panel can show for the design's IR length: the
// shifts clamped to -nfft .. nfft, the window lengths to at most nfft.
void clampTimeSettings (DesignDocument& design);

// Carries the time-domain settings of a design made at fromFs with fromNfft
// samples to its own fs and nfft. Every window length, and every position
// measured from the time origin it refers to (the measurement's circular
// shift; the filter window's start, or the start of its fade-out, from the
// filter's time origin: sample nfft/2, or 0 for a minimum-phase design),
// scales by fs / fromFs when the rate changes, so each keeps its duration,
// or else by nfft / fromNfft, so each keeps its place in the buffer. The
// results are rounded to whole samples (a length of at least 1 stays at
// least 1) and clamped as clampTimeSettings does. With fs and nfft as given
// nothing changes. frequencyGrid and timeAxis are left to the caller.
void carryTimeSettings (DesignDocument& design, double fromFs, std::uint64_t fromNfft);

// Switches Minimum Phase Design. A Hann filter window moves with the
// filter's time origin (by -nfft/2 when switched on, +nfft/2 when off, then
// clamped), so it stays on the filter's main peak; a fading window (Hann 50%)
// already starts from sample nfft/2 in both designs and stays where it is.
void setMinimumPhaseDesign (DesignDocument& design, bool minimumPhase);

} // namespace kelvo
