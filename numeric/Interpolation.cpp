#include "numeric/Interpolation.h"
#include "numeric/Operations.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

namespace kelvo
{

namespace
{
// True when every abscissa is at most the next one; a NaN anywhere makes it
// false.
bool isNonDecreasing (const double* x, std::size_t n) noexcept
{
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (! (x[i] <= x[i + 1]))
            return false;

    return true;
}

// Finds, in a non-decreasing x[0 .. n-1], the first position whose abscissa
// is greater than v (n when there is none). Evaluation points usually come
// in increasing order, so the search first walks on from the previous
// answer and falls back to bisection for a far or backward step.
class Bracket
{
public:
    Bracket (const double* abscissae, std::size_t count) noexcept : x (abscissae), n (count) {}

    std::size_t firstGreater (double v) noexcept
    {
        if (p > 0 && x[p - 1] > v)
            p = 0;

        for (int step = 0; step < 4 && p < n && x[p] <= v; ++step)
            ++p;

        if (p < n && x[p] <= v)
            p = static_cast<std::size_t> (std::upper_bound (x + p, x + n, v) - x);

        return p;
    }

private:
    const double* x;
    std::size_t n;
    std::size_t p = 0; // every abscissa before position p is <= the last v
};

//==============================================================================
inline double linearValue (const double* x, const double* y, std::size_t k, double v) noexcept
{
    return (y[k] - y[k - 1]) / (x[k] - x[k - 1]) * (v - x[k - 1]) + y[k - 1];
}

Matrix interpolateLinear (const double* x, const double* y, std::size_t n, const Matrix& xi)
{
    const std::size_t count = positions (xi);
    Matrix result (1, count, 0.0);

    if (n == 0)
        return result;

    const double* in = xi.data();
    double* out = result.data();
    const double first = x[0], last = x[n - 1];

    if (isNonDecreasing (x, n))
    {
        Bracket bracket (x, n);

        for (std::size_t j = 0; j < count; ++j)
        {
            const double v = in[j];

            if (v <= first)
                out[j] = y[0];
            else if (v >= last)
                out[j] = y[n - 1];
            else if (! std::isnan (v))
                // The last interval k with x[k-1] <= v <= x[k] is the one that
                // ends at the first abscissa greater than v.
                out[j] = linearValue (x, y, bracket.firstGreater (v), v);
        }

        return result;
    }

    // Unsorted abscissae: test every interval, the last one containing v wins.
    for (std::size_t j = 0; j < count; ++j)
    {
        const double v = in[j];

        if (v <= first)
            out[j] = y[0];
        else if (v >= last)
            out[j] = y[n - 1];
        else
            for (std::size_t k = 1; k < n; ++k)
                if (x[k - 1] <= v && v <= x[k])
                    out[j] = linearValue (x, y, k, v);
    }

    return result;
}

//==============================================================================
// One cubic piece a d^3 + b d^2 + c d + y0 of the spline, d measured from the
// start of its interval.
struct Piece
{
    double a, b, c, y0;

    double operator() (double d) const noexcept
    {
        return a * (d * d * d) + b * (d * d) + c * d + y0;
    }
};

// The natural cubic spline through (x, y) as n - 1 pieces. The second
// derivatives solve a tridiagonal system; eliminating below the diagonal row
// by row without pivoting and substituting back touches only the three bands,
// so the same arithmetic as a full elimination runs in O(n).
std::vector<Piece> naturalSpline (const double* x, const double* y, std::size_t n)
{
    std::vector<double> h (n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        h[i] = x[i + 1] - x[i];

    std::vector<double> m (n, 0.0); // second derivatives, 0 at both ends

    if (n >= 3)
    {
        // Rows r = 1 .. n-2: h[r-1] m[r-1] + diagonal[r] m[r] + h[r] m[r+1] = rhs[r].
        std::vector<double> diagonal (n - 1), rhs (n - 1);

        for (std::size_t r = 1; r + 1 < n; ++r)
        {
            const double slopeBefore = (y[r] - y[r - 1]) / (x[r] - x[r - 1]);
            const double slopeAfter = (y[r + 1] - y[r]) / (x[r + 1] - x[r]);
            diagonal[r] = 2.0 * (h[r - 1] + h[r]);
            rhs[r] = 6.0 * (slopeAfter - slopeBefore);
        }

        for (std::size_t r = 1; r + 2 < n; ++r)
        {
            const double factor = h[r] / diagonal[r];
            diagonal[r + 1] = diagonal[r + 1] - factor * h[r];
            rhs[r + 1] = rhs[r + 1] - factor * rhs[r];
        }

        m[n - 2] = rhs[n - 2] / diagonal[n - 2];

        for (std::size_t r = n - 3; r >= 1; --r)
            m[r] = (rhs[r] - h[r] * m[r + 1]) / diagonal[r];
    }

    std::vector<Piece> pieces (n - 1);

    for (std::size_t i = 0; i + 1 < n; ++i)
        pieces[i] = { (m[i + 1] - m[i]) / (6.0 * h[i]),
                      m[i] * 0.5,
                      (y[i + 1] - y[i]) / h[i] - (2.0 * h[i] * m[i] + h[i] * m[i + 1]) / 6.0,
                      y[i] };

    return pieces;
}

Matrix interpolateSpline (const double* x, const double* y, std::size_t n, const Matrix& xi)
{
    const std::size_t count = positions (xi);
    Matrix result (1, count, 0.0);

    // With fewer than two points there is no interval: every value stays 0.
    if (n < 2)
        return result;

    const auto pieces = naturalSpline (x, y, n);
    const double* in = xi.data();
    double* out = result.data();

    if (isNonDecreasing (x, n))
    {
        Bracket bracket (x, n);

        for (std::size_t j = 0; j < count; ++j)
        {
            const double v = in[j];

            if (std::isnan (v))
                continue;

            // The last interval i with x[i] <= v <= x[i+1] starts just before
            // the first abscissa greater than v (the final interval when v is
            // the last abscissa); outside the data the value stays 0.
            const std::size_t p = bracket.firstGreater (v);

            if (p == 0)
                continue;

            const std::size_t i = std::min (p - 1, n - 2);

            if (v <= x[i + 1])
                out[j] = pieces[i] (v - x[i]);
        }

        return result;
    }

    for (std::size_t j = 0; j < count; ++j)
    {
        const double v = in[j];

        for (std::size_t i = 0; i + 1 < n; ++i)
            if (x[i] <= v && v <= x[i + 1])
                out[j] = pieces[i] (v - x[i]);
    }

    return result;
}

//==============================================================================
inline Complex multiply (Complex a, Complex b) noexcept
{
    const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
    return { ar * br - ai * bi, ar * bi + ai * br };
}

// Horner's scheme over the coefficients p[0 .. n-1], highest power first.
inline Complex horner (const double* p, std::size_t n, Complex z) noexcept
{
    Complex value (p[0], 0.0);

    for (std::size_t k = 1; k < n; ++k)
    {
        value = multiply (value, z);
        value = Complex (value.real() + p[k], value.imag());
    }

    return value;
}

bool isVector (const Matrix& p) noexcept
{
    return p.rows() <= 1 || p.cols() <= 1;
}

void reportNotAVector()
{
    std::cerr << "polyval: first argument must be a vector" << std::endl;
}
} // namespace

//==============================================================================
Matrix interp1 (const Matrix& x, const Matrix& y, const Matrix& xi, std::string_view method)
{
    // Only as many points as both x and y hold.
    const std::size_t n = std::min (positions (x), positions (y));

    if (method == "linear")
        return interpolateLinear (x.data(), y.data(), n, xi);

    if (method == "spline")
        return interpolateSpline (x.data(), y.data(), n, xi);

    return Matrix (1, 1, 0.0);
}

ComplexMatrix polyval (const Matrix& p, const ComplexMatrix& x)
{
    if (! isVector (p))
    {
        reportNotAVector();
        return ComplexMatrix (1, 1);
    }

    ComplexMatrix result (x.rows(), x.cols());
    const std::size_t n = positions (p);

    // No coefficients: the zero polynomial.
    if (n == 0)
        return result;

    const Complex* in = x.data();
    Complex* out = result.data();

    for (std::size_t k = 0, count = x.size(); k < count; ++k)
        out[k] = horner (p.data(), n, in[k]);

    return result;
}

ComplexMatrix freqz (const Matrix& b, const Matrix& a, const Matrix& f, double fs)
{
    ComplexMatrix result (f.rows(), f.cols());

    // A coefficient matrix that is not a vector is reported as polyval
    // reports it; the response then stays 0 at every frequency.
    const bool numeratorValid = isVector (b), denominatorValid = isVector (a);

    if (! numeratorValid)
        reportNotAVector();

    if (! denominatorValid)
        reportNotAVector();

    const std::size_t nb = positions (b), na = positions (a);

    if (! numeratorValid || ! denominatorValid || nb == 0 || na == 0)
        return result;

    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double* in = f.data();
    Complex* out = result.data();

    for (std::size_t k = 0, count = f.size(); k < count; ++k)
    {
        const double omega = (twoPi * in[k]) / fs;
        const Complex z (std::cos (omega), std::sin (omega));
        out[k] = rdivide (horner (b.data(), nb, z), horner (a.data(), na, z));
    }

    return result;
}

} // namespace kelvo
