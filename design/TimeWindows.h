// The time windows shared by the gating of the measurement and the filter
// window: a symmetric Hann window placed in the buffer, and a half Hann window
// that keeps everything before a sample and fades out after it. Each writes a
// 1 x n window into `window`, reusing its storage.
#pragma once

#include "numeric/Matrix.h"

#include <cstdint>

namespace kelvo
{

// All 1.
void fillOnes (Matrix& window, std::size_t n);

// hann (length) with its first sample at sample `start` of the buffer (start
// may be negative); what falls outside the buffer is cut off; 0 elsewhere.
void placeHannWindow (Matrix& window, std::size_t n, std::uint64_t length, long long start);

// 1 before sample `start`; from sample max (start, 0) on, the falling half of
// hann (2 length) from its first central value, one value per sample
// (length + 1 values, the last being 0); 0 after them. With length 0 the
// falling half is a single 0.
void placeHannFadeOut (Matrix& window, std::size_t n, std::uint64_t length, long long start);

} // namespace kelvo
