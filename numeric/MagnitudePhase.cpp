#include "numeric/MagnitudePhase.h"

#include "numeric/Operations.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kelvo
{

namespace
{

// A matrix of x's shape holding f (x[i]), written once without zero-filling
// first: the plots convert vectors of up to 65537 elements per slider step.
template <typename F>
Matrix elementwise (const ComplexMatrix& x, F&& f)
{
    if (x.rows() != 1)
    {
        Matrix result (x.rows(), x.cols());
        for (std::size_t i = 0; i < x.size(); ++i)
            result[i] = f (x[i]);
        return result;
    }

    std::vector<double> values;
    values.reserve (x.size());

    for (const auto& z : x)
        values.push_back (f (z));

    return Matrix::row (std::move (values));
}

} // namespace

Matrix magnitudeDb (const ComplexMatrix& X)
{
    // 10 log10 (re^2 + im^2) while the squared modulus is a normal number,
    // which spares the modulus its square root; the modulus itself where
    // squaring would overflow or underflow.
    return elementwise (X, [] (Complex z) {
        const auto squared = z.real() * z.real() + z.imag() * z.imag();

        if (squared >= std::numeric_limits<double>::min() && squared <= std::numeric_limits<double>::max())
            return 10.0 * std::log10 (squared);

        return gainToDb (std::abs (z));
    });
}

Matrix phaseInPi (const ComplexMatrix& X, bool unwrapped)
{
    if (unwrapped && X.size() > 1)
    {
        auto phase = unwrap (angle (X));

        for (auto& p : phase)
            p /= std::numbers::pi;

        return phase;
    }

    return elementwise (X, [] (Complex z) { return std::arg (z) / std::numbers::pi; });
}

} // namespace kelvo
