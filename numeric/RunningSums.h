// Means of a sequence over ranges of its indices from running sums: any
// number of ranges of any width in O(1) each, after one O(n) pass.
#pragma once

#include <cstddef>
#include <vector>

namespace kelvo
{

class RunningSums
{
public:
    // The running sums of x[0] .. x[n - 1], kept in long double so that the
    // difference of two large sums keeps the small values between them.
    RunningSums (const double* x, std::size_t n);

    // The mean of x[first] .. x[last] (first <= last < n): the difference
    // of the sums in long double, the division (quicker) in double.
    double mean (std::size_t first, std::size_t last) const noexcept
    {
        return static_cast<double> (sums[last + 1] - sums[first]) / static_cast<double> (last + 1 - first);
    }

private:
    std::vector<long double> sums;
};

} // namespace kelvo
