// Impulse responses keep time zero at sample 0 or, for responses that reach
// before it, at sample n/2 of their buffer. Moving between the two layouts is
// fftshift; the loops that fuse it with other work index through halfTurn.
#pragma once

#include <cstddef>

namespace kelvo
{

// The position i + half taken around a buffer of n samples (i, half < n). With
// half = n / 2 this is where fftshift moves sample i, and where it takes
// sample i from.
inline std::size_t halfTurn (std::size_t i, std::size_t half, std::size_t n) noexcept
{
    const std::size_t j = i + half;
    return j >= n ? j - n : j;
}

} // namespace kelvo
