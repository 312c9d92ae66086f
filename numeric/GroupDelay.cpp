#include "numeric/GroupDelay.h"

#include "numeric/Operations.h"
#include "numeric/Spectral.h"

#include <algorithm>
#include <numbers>
#include <vector>

namespace kelvo
{

Matrix groupDelayMs (const ComplexMatrix& X, const Matrix& frequencies)
{
    const std::size_t n = std::min (X.size(), frequencies.size());
    std::vector<double> delays (n, 0.0);

    if (n > 1)
    {
        const auto phase = unwrap (angle (X));
        constexpr double msPerTurn = 1000.0 / (2.0 * std::numbers::pi);
        const auto slope = [&] (std::size_t a, std::size_t b) {
            return -(phase[b] - phase[a]) / (frequencies[b] - frequencies[a]) * msPerTurn;
        };

        delays[0] = slope (0, 1);
        for (std::size_t k = 1; k + 1 < n; ++k)
            delays[k] = slope (k - 1, k + 1);
        delays[n - 1] = slope (n - 2, n - 1);
    }

    return Matrix::row (std::move (delays));
}

} // namespace kelvo
