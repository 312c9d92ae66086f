#include "numeric/RunningSums.h"

namespace kelvo
{

RunningSums::RunningSums (const double* x, std::size_t n)
    : sums (n + 1, 0.0L)
{
    for (std::size_t i = 0; i < n; ++i)
        sums[i + 1] = sums[i] + static_cast<long double> (x[i]);
}

} // namespace kelvo
