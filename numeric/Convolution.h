// Circular convolution of real sequences.
#pragma once

#include "numeric/Matrix.h"

#include <cstddef>

namespace kelvo
{

// a and b zero-padded or truncated to n samples and convolved circularly:
// the real part of ifft (fft (a, n) .* fft (b, n), n), 1 x n. A power-of-two n
// is computed with real-input transforms whose buffers are kept per length
// (and thread); any other n follows fft's size rule.
Matrix circularConvolution (const Matrix& a, const Matrix& b, std::size_t n);

} // namespace kelvo
