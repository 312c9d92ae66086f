#include "numeric/IntervalSearch.h"

#include <algorithm>

namespace kelvo
{

IntervalSearch::IntervalSearch (const double* xIn, std::size_t nIn) noexcept : x (xIn), n (nIn), ascending (true)
{
    for (std::size_t i = 1; i < n && ascending; ++i)
        ascending = x[i - 1] <= x[i]; // false for NaN too
}

std::size_t IntervalSearch::lastIntervalContaining (double v) const noexcept
{
    if (n < 2)
        return 0;

    if (! ascending)
    {
        std::size_t found = 0;
        for (std::size_t j = 1; j < n; ++j)
            if (x[j - 1] <= v && v <= x[j])
                found = j;
        return found;
    }

    // With x ascending, the last interval holding v starts at the last break
    // point among x[0 .. n-2] that is not above v.
    const std::size_t j = static_cast<std::size_t> (std::upper_bound (x, x + n - 1, v) - x);
    return (j >= 1 && v <= x[j]) ? j : 0;
}

} // namespace kelvo
