#include "design/TimeWindows.h"

#include "numeric/Parallel.h"
#include "numeric/RowBuffer.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
// Sample i of hann (length), without forming the whole window. hann (0) is a
// single 0; hann (1) is NaN (0 / 0 in the cosine).
double hannSample (double i, double length)
{
    if (length == 0.0)
        return 0.0;
    return 0.5 * (1.0 - std::cos (6.283185307179586 * i / (length - 1.0)));
}
// Runs perSample (j) for j = first .. last - 1, shared out among the cores
// (every sample is computed on its own).
template <typename PerSample>
void forEachSample (long long first, long long last, PerSample perSample)
{
    if (last <= first)
        return;
    parallelRanges (static_cast<std::size_t> (last - first), 8192, [&] (std::size_t begin, std::size_t end) {
        for (auto j = first + static_cast<long long> (begin); j < first + static_cast<long long> (end); ++j)
            perSample (j);
    });
}
} // namespace

void fillOnes (Matrix& window, std::size_t n)
{
    makeRow (window, n);
    std::fill (window.begin(), window.end(), 1.0);
}

void placeHannWindow (Matrix& window, std::size_t n, std::uint64_t length, long long start)
{
    makeRow (window, n);
    std::fill (window.begin(), window.end(), 0.0);

    // Only the first n samples of the Hann window take part (hann (0) is one sample).
    const auto used = static_cast<long long> (std::min<std::uint64_t> (std::max<std::uint64_t> (length, 1), n));
    const auto size = static_cast<long long> (n);
    const long long first = std::clamp (start, 0LL, size);
    const long long last = std::clamp (start + used, 0LL, size);

    forEachSample (first, last, [&] (long long j) {
        window[static_cast<std::size_t> (j)] = hannSample (static_cast<double> (j - start), static_cast<double> (length));
    });
}

void placeHannFadeOut (Matrix& window, std::size_t n, std::uint64_t length, long long start)
{
    makeRow (window, n);
    const auto size = static_cast<long long> (n);
    const long long fadeStart = std::clamp (start, 0LL, size);

    // The falling half: hann (2 length) from index length - 1 to 2 length - 1.
    const auto fadeLength = static_cast<long long> (std::min<std::uint64_t> (length, n)) + 1;
    const long long fadeEnd = std::min (fadeStart + fadeLength, size);
    const double full = 2.0 * static_cast<double> (length);

    std::fill (window.begin(), window.begin() + fadeStart, 1.0);
    forEachSample (fadeStart, fadeEnd, [&] (long long j) {
        window[static_cast<std::size_t> (j)] =
            length == 0 ? 0.0 : hannSample (static_cast<double> (length - 1) + static_cast<double> (j - fadeStart), full);
    });
    std::fill (window.begin() + fadeEnd, window.end(), 0.0);
}

} // namespace kelvo
