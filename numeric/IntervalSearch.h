// Finds, for a point, the last interval of a list of break points that holds
// it: the result a scan over every interval gives when the last match stands.
// Ascending break points are searched by bisection; others are scanned, so
// unsorted data keeps the scan's results.
#pragma once

#include <cstddef>

namespace kelvo
{

class IntervalSearch
{
public:
    // x: n break points; the search keeps a pointer to them.
    IntervalSearch (const double* x, std::size_t n) noexcept;

    // The largest j in 1 .. n-1 with x[j-1] <= v <= x[j]; 0 when there is none.
    std::size_t lastIntervalContaining (double v) const noexcept;

private:
    const double* x;
    std::size_t n;
    bool ascending;
};

} // namespace kelvo
