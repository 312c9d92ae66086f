/*
 * Element-wise and vector operations over the matrix types. Each builds a fresh result, usually in
 * the first operand's shape, and walks raw element pointers by index. Complex products go through
 * multiply and complex quotients through the scaled rdivide, which gives a NaN pair instead of an
 * infinity. The vector operations count with positions(), so 1 x n and n x 1 behave alike and an
 * empty matrix walks nothing. The shifts return a 1 x n row except when k is 0, where x comes back
 * in its own shape.
 */
#include "numeric/Operations.h"

#include <cmath>
#include <iostream>
#include <limits>

namespace kelvo
{

namespace
{
// The result of max on an empty matrix and of every failed complex division.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// The complex product written out, without the library's infinity recovery,
// so that every caller gets the same plain IEEE result.
inline Complex multiply (Complex a, Complex b) noexcept
{
    // Example: (1 + 2i)(3 + 4i) gives (3 - 8) + (4 + 6)i = -5 + 10i.
    const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
    return { ar * br - ai * bi, ar * bi + ai * br };
}

template <typename T>
MatrixOf<T> fftshiftOf (const MatrixOf<T>& x)
{
    MatrixOf<T> result (x.rows(), x.cols());
    // With n = 4, h = 2 and the output is in[2], in[3], in[0], in[1]: the upper half moves to the
    // front.
    const std::size_t h = positions (x) / 2;
    const T* in = x.data();
    T* out = result.data();

    for (std::size_t i = 0; i < h; ++i)
    {
        out[i] = in[h + i];
        out[h + i] = in[i];
    }

    return result;
}
} // namespace

//==============================================================================
Matrix zeros (std::size_t rows, std::size_t cols)
{
    return Matrix (rows == 0 ? 1 : rows, cols == 0 ? 1 : cols, 0.0);
}

Matrix zerosLike (const Matrix& m)
{
    return Matrix (m.rows(), m.cols(), 0.0);
}

ComplexMatrix zerosLike (const ComplexMatrix& m)
{
    return ComplexMatrix (m.rows(), m.cols(), Complex {});
}

Matrix ones (std::size_t rows, std::size_t cols)
{
    return Matrix (rows, cols, 1.0);
}

Matrix linspace (double a, double b, std::size_t n)
{
    // The step is computed in floating point so that n = 0 and n = 1 do not
    // wrap around; n = 1 divides by zero and yields NaN.
    const double d = (b - a) / (static_cast<double> (n) - 1.0);
    Matrix result (1, n);
    double* out = result.data();

    // Always from a towards b, whichever is larger; a == b gives the constant a.
    for (std::size_t i = 0; i < n; ++i)
        out[i] = a + static_cast<double> (i) * d;

    return result;
}

Matrix unitImpulse (std::size_t n, std::size_t position)
{
    Matrix m (1, n, 0.0);
    if (position < n)
        m[position] = 1.0;
    return m;
}

ComplexMatrix toComplex (const Matrix& m)
{
    ComplexMatrix result (m.rows(), m.cols());
    const double* in = m.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = m.size(); k < n; ++k)
        out[k] = Complex (in[k], 0.0);

    return result;
}

Matrix real (const ComplexMatrix& z)
{
    Matrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    double* out = result.data();

    for (std::size_t k = 0, n = z.size(); k < n; ++k)
        out[k] = in[k].real();

    return result;
}

Matrix abs (const ComplexMatrix& z)
{
    Matrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    double* out = result.data();

    for (std::size_t k = 0, n = z.size(); k < n; ++k)
        out[k] = std::hypot (in[k].real(), in[k].imag());

    return result;
}

Matrix angle (const ComplexMatrix& z)
{
    Matrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    double* out = result.data();

    for (std::size_t k = 0, n = z.size(); k < n; ++k)
        out[k] = std::atan2 (in[k].imag(), in[k].real());

    return result;
}

//==============================================================================
Matrix times (const Matrix& a, const Matrix& b)
{
    Matrix result (a.rows(), a.cols());
    const double* pa = a.data();
    const double* pb = b.data();
    double* out = result.data();

    // b is read at a's positions, so it must hold at least as many elements as a.
    for (std::size_t k = 0, n = a.size(); k < n; ++k)
        out[k] = pa[k] * pb[k];

    return result;
}

ComplexMatrix times (const ComplexMatrix& a, const ComplexMatrix& b)
{
    ComplexMatrix result (a.rows(), a.cols());
    const Complex* pa = a.data();
    const Complex* pb = b.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = a.size(); k < n; ++k)
        out[k] = multiply (pa[k], pb[k]);

    return result;
}

ComplexMatrix times (const Matrix& a, const ComplexMatrix& b)
{
    ComplexMatrix result (a.rows(), a.cols());
    const double* pa = a.data();
    const Complex* pb = b.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = a.size(); k < n; ++k)
        out[k] = multiply (Complex (pa[k], 0.0), pb[k]);

    return result;
}

Complex rdivide (Complex a, Complex b)
{
    // Dividing through by the larger component of b keeps br*br + bi*bi from being formed, so
    // large or tiny divisors do not overflow or underflow. Example: 1 / 2i takes the second branch
    // with r = 0 and den = 2, giving (0 + 0) / 2 and (0 - 1) / 2, that is -0.5i.
    const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
    const Complex nanPair (notANumber, notANumber);

    // A NaN divisor gives a NaN pair whatever a holds.
    if (std::isnan (br) || std::isnan (bi))
        return nanPair;

    if (std::fabs (bi) < std::fabs (br))
    {
        const double r = bi / br;
        const double den = br + r * bi;

        // A zero or NaN denominator, as when both parts of b are infinite and r becomes NaN, also
        // gives a NaN pair and not an infinity.
        if (std::isnan (den) || den == 0.0)
            return nanPair;

        return { (ar + ai * r) / den, (ai - ar * r) / den };
    }

    // Here |bi| >= |br|, so bi == 0 means b is exactly zero and the quotient becomes a NaN pair.
    if (bi == 0.0)
        return nanPair;

    const double r = br / bi;
    const double den = bi + r * br;

    if (std::isnan (den) || den == 0.0)
        return nanPair;

    return { (ar * r + ai) / den, (ai * r - ar) / den };
}

ComplexMatrix rdivide (const ComplexMatrix& a, const ComplexMatrix& b)
{
    ComplexMatrix result (a.rows(), a.cols());
    const Complex* pa = a.data();
    const Complex* pb = b.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = a.size(); k < n; ++k)
        out[k] = rdivide (pa[k], pb[k]);

    return result;
}

//==============================================================================
Matrix operator* (const Matrix& m, double s)
{
    Matrix result (m.rows(), m.cols());
    const double* in = m.data();
    double* out = result.data();

    for (std::size_t k = 0, n = m.size(); k < n; ++k)
        out[k] = s * in[k];

    return result;
}

Matrix operator* (double s, const Matrix& m)
{
    return m * s;
}

Matrix operator/ (const Matrix& m, double s)
{
    Matrix result (m.rows(), m.cols());
    const double* in = m.data();
    double* out = result.data();

    for (std::size_t k = 0, n = m.size(); k < n; ++k)
        out[k] = in[k] / s;

    return result;
}

ComplexMatrix operator* (const ComplexMatrix& z, double s)
{
    ComplexMatrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    Complex* out = result.data();

    // Each part is scaled on its own, so no complex product with its special infinity handling is
    // involved.
    for (std::size_t k = 0, n = z.size(); k < n; ++k)
        out[k] = Complex (in[k].real() * s, in[k].imag() * s);

    return result;
}

ComplexMatrix operator/ (const ComplexMatrix& z, double s)
{
    ComplexMatrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = z.size(); k < n; ++k)
        out[k] = Complex (in[k].real() / s, in[k].imag() / s);

    return result;
}

ComplexMatrix operator* (Complex c, const Matrix& m)
{
    ComplexMatrix result (m.rows(), m.cols());
    const double* in = m.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = m.size(); k < n; ++k)
        out[k] = Complex (c.real() * in[k], c.imag() * in[k]);

    return result;
}

ComplexMatrix exp (const ComplexMatrix& z)
{
    ComplexMatrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = z.size(); k < n; ++k)
    {
        // e^(re) (cos im + i sin im); exp (i pi) gives about -1 with a tiny imaginary part.
        const double magnitude = std::exp (in[k].real());
        const double im = in[k].imag();
        out[k] = Complex (magnitude * std::cos (im), magnitude * std::sin (im));
    }

    return result;
}

ComplexMatrix log (const ComplexMatrix& z)
{
    ComplexMatrix result (z.rows(), z.cols());
    const Complex* in = z.data();
    Complex* out = result.data();

    for (std::size_t k = 0, n = z.size(); k < n; ++k)
    {
        const double re = in[k].real(), im = in[k].imag();
        // The principal logarithm: ln |z| plus i arg z, where z = 0 gives minus infinity with
        // angle 0.
        out[k] = Complex (std::log (std::hypot (re, im)), std::atan2 (im, re));
    }

    return result;
}

//==============================================================================
double max (const Matrix& m)
{
    if (m.empty())
        return notANumber;

    const double* in = m.data();
    double largest = in[0];

    // Only a strictly larger element replaces the running maximum, and a comparison with NaN is
    // false. Example: {3, NaN, 5} gives 5, while a NaN in position 0 is never replaced.
    for (std::size_t k = 1, n = positions (m); k < n; ++k)
        if (in[k] > largest)
            largest = in[k];

    return largest;
}

Matrix diff (const Matrix& x)
{
    Matrix result;

    // Differences run down the rows when there are at least two rows, otherwise along the columns.
    // Example: the 3 x 1 column 1, 4, 9 gives the 2 x 1 column 3, 5; a 1 x 1 or empty x gets the
    // message and a 1 x 1 zero.
    if (x.rows() >= 2)
        result = Matrix (x.rows() - 1, 1);
    else if (x.cols() >= 2)
        result = Matrix (1, x.cols() - 1);
    else
    {
        std::cerr << "diff(): X has to be a vector or a matrix" << std::endl;
        return Matrix (1, 1, 0.0);
    }

    // The count comes from the result's shape, so a true matrix never reads
    // or writes past either array.
    const double* in = x.data();
    double* out = result.data();

    for (std::size_t i = 0, n = result.size(); i < n; ++i)
        out[i] = in[i + 1] - in[i];

    return result;
}

Matrix fftshift (const Matrix& x)
{
    return fftshiftOf (x);
}

ComplexMatrix fftshift (const ComplexMatrix& x)
{
    return fftshiftOf (x);
}

Matrix circshift (const Matrix& x, long long k)
{
    // Only this case keeps x's own shape; every other shift returns a 1 x n row.
    if (k == 0)
        return x;

    // A 1 x 0 input has no positions and returns a 1 x 0 row.
    const std::size_t n = positions (x);
    Matrix result (1, n);

    if (n == 0)
        return result;

    // A circular shift by any multiple of n is the identity, so shifts of
    // more than n positions are reduced instead of indexing past the end.
    const auto size = static_cast<long long> (n);
    // The double modulo maps negative k into 0 .. n-1: n = 5, k = -2 gives ((-2) + 5) % 5 = 3, and
    // a right shift by 3 equals a left shift by 2.
    const auto shift = static_cast<std::size_t> (((k % size) + size) % size);
    const double* in = x.data();
    double* out = result.data();

    // Positive shifts move elements toward higher indices; the first loop places in[0 ..
    // n-shift-1] and the second wraps the tail to the front.
    for (std::size_t i = 0; i < n - shift; ++i)
        out[i + shift] = in[i];

    for (std::size_t i = n - shift; i < n; ++i)
        out[i + shift - n] = in[i];

    return result;
}

Matrix shiftWithZeros (const Matrix& x, long long k)
{
    if (k == 0)
        return x;

    const std::size_t n = positions (x);
    Matrix result (1, n, 0.0);
    // The cast is safe for the comparison below only while n fits in a long long.
    const auto size = static_cast<long long> (n);

    // Shifts of n or more positions in either direction leave only zeros.
    if (k >= size || k <= -size)
        return result;

    const double* in = x.data();
    double* out = result.data();

    // Example with n = 5: k = 2 gives 0, 0, in[0], in[1], in[2]; k = -2 gives in[2], in[3], in[4],
    // 0, 0.
    if (k > 0)
    {
        const auto shift = static_cast<std::size_t> (k);

        for (std::size_t i = 0; i < n - shift; ++i)
            out[i + shift] = in[i];
    }
    else
    {
        const auto shift = static_cast<std::size_t> (-k);

        for (std::size_t i = shift; i < n; ++i)
            out[i - shift] = in[i];
    }

    return result;
}

} // namespace kelvo
