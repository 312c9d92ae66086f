#include "numeric/Spectral.h"
#include "numeric/FftPlans.h"
#include "numeric/Operations.h"
#include "numeric/Parallel.h"
#include "numeric/Units.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelvo
{

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi; // 6.283185307179586

// The element-by-element steps of the minimum phase are shared out among the
// cores above this many elements per core (each element is computed on its
// own, so the split changes no result).
constexpr std::size_t elementsPerThread = 4096;

static_assert (sizeof (Complex) == sizeof (fftw_complex), "std::complex<double> must share fftw_complex's layout");

using fftPlans::Direction;

// Unscaled transform of data[0 .. size-1] in place.
void transformInPlace (Complex* data, std::size_t size, Direction direction)
{
    auto* array = reinterpret_cast<fftw_complex*> (data);
    const bool aligned = fftw_alignment_of (reinterpret_cast<double*> (data)) == 0;
    fftw_execute_dft (fftPlans::complexInPlace (size, direction, aligned), array, array);
}

// The transform size for a request of n points: n itself when it is a power
// of two, else the largest power of two below it.
std::size_t transformSize (std::size_t n) noexcept
{
    return std::bit_floor (n);
}

// The first n elements of x (zeros where x has fewer), transformed over the
// first transformSize (n) of them; the outputs beyond that size stay 0.
ComplexMatrix transform (const ComplexMatrix& x, std::size_t n, Direction direction)
{
    ComplexMatrix result (1, n);
    const std::size_t size = transformSize (n);

    if (size == 0)
        return result;

    std::copy_n (x.data(), std::min (positions (x), size), result.data());
    transformInPlace (result.data(), size, direction);
    return result;
}

inline Complex conjugate (Complex z) noexcept
{
    return { z.real(), -z.imag() };
}

// True when x[n - k] is bit for bit the conjugate of x[k] for every pair
// 0 < k < n - k (the bins 0 and n/2 are not compared).
bool isExactlyHermitian (const Complex* x, std::size_t n) noexcept
{
    for (std::size_t k = 1; k < n - k; ++k)
    {
        const Complex a = x[k], b = x[n - k];

        if (std::bit_cast<std::uint64_t> (a.real()) != std::bit_cast<std::uint64_t> (b.real())
            || std::bit_cast<std::uint64_t> (a.imag()) != std::bit_cast<std::uint64_t> (-b.imag()))
            return false;
    }

    return true;
}

// Folds c[0 .. n-1] onto its causal half in place, multiplying every kept
// value by scale (a power of two, so the product is exact).
void foldInPlace (Complex* c, std::size_t n, double scale)
{
    const std::size_t half = n / 2;
    const std::size_t lastPaired = (n % 2 == 0) ? half - 1 : half;

    c[0] *= scale;

    for (std::size_t m = 1; m <= lastPaired; ++m)
    {
        const Complex upper = c[n - m];
        c[m] = Complex ((c[m].real() + upper.real()) * scale, (c[m].imag() - upper.imag()) * scale);
    }

    std::size_t firstZero = lastPaired + 1;

    if (n % 2 == 0)
    {
        c[half] = Complex (c[half].real() * scale, -c[half].imag() * scale);
        firstZero = half + 1;
    }

    std::fill (c + firstZero, c + n, Complex {});
}
} // namespace

//==============================================================================
ComplexMatrix fft (const ComplexMatrix& x, std::size_t n)
{
    return transform (x, n, Direction::forward);
}

ComplexMatrix ifft (const ComplexMatrix& x, std::size_t n)
{
    auto result = transform (x, n, Direction::inverse);
    const std::size_t size = transformSize (n);

    if (size > 0)
    {
        const double scale = 1.0 / static_cast<double> (size);
        Complex* out = result.data();

        for (std::size_t k = 0; k < size; ++k)
            out[k] = Complex (out[k].real() * scale, out[k].imag() * scale);
    }

    return result;
}

ComplexMatrix hermitianExtend (const ComplexMatrix& h, std::size_t n)
{
    ComplexMatrix result (1, n);
    const std::size_t available = positions (h);
    const Complex* in = h.data();
    Complex* out = result.data();

    // Bins that h does not hold stay 0.
    for (std::size_t k = 0; k <= n / 2 && k < n; ++k)
        out[k] = k < available ? in[k] : Complex {};

    for (std::size_t k = n / 2 + 1; k < n; ++k)
        out[k] = n - k < available ? conjugate (in[n - k]) : Complex {};

    return result;
}

Matrix hann (std::size_t n)
{
    if (n == 0)
        return Matrix (1, 1, 0.0);

    Matrix result (1, n);
    const double span = static_cast<double> (n) - 1.0;
    double* out = result.data();

    for (std::size_t i = 0; i < n; ++i)
        out[i] = 0.5 * (1.0 - std::cos (twoPi * static_cast<double> (i) / span));

    return result;
}

Matrix unwrap (const Matrix& p)
{
    const std::size_t n = positions (p);

    if (n < 2)
    {
        diff (p); // reports the missing jumps on standard error
        return p;
    }

    Matrix result = p;
    const double* in = p.data();
    double* out = result.data();
    double turns = 0.0; // k[0] + ... + k[i-1]

    for (std::size_t i = 0; i + 1 < n; ++i)
    {
        const double d = in[i + 1] - in[i];
        double t = d / twoPi;

        if (std::fabs (t - std::trunc (t)) <= 0.5)
            t = 0.0;

        // A jump to or from a non-finite phase adds no turn, so that one bad
        // value does not spoil every phase after it.
        const double k = (std::fabs (d) < std::numbers::pi || ! std::isfinite (d)) ? 0.0 : std::round (t);
        turns += k;
        out[i + 1] = in[i + 1] - twoPi * turns;
    }

    return result;
}

ComplexMatrix magnitudeFloor (const ComplexMatrix& x, double floorDb)
{
    const std::size_t n = positions (x);

    if (n == 0)
        return x;

    const Complex* in = x.data();
    double largest = std::hypot (in[0].real(), in[0].imag());

    for (std::size_t k = 1; k < n; ++k)
    {
        const double magnitude = std::hypot (in[k].real(), in[k].imag());

        if (magnitude > largest)
            largest = magnitude;
    }

    if (largest == 0.0 || floorDb >= 0.0)
        return x;

    const double threshold = largest * dbToGain (floorDb);
    ComplexMatrix result = x;
    Complex* out = result.data();

    for (std::size_t k = 0, count = result.size(); k < count; ++k)
        if (std::hypot (out[k].real(), out[k].imag()) < threshold)
            out[k] = Complex (threshold, 0.0);

    return result;
}

ComplexMatrix foldCepstrum (const ComplexMatrix& c)
{
    const std::size_t n = positions (c);

    if (n <= 2)
        return c;

    // An even length gives a row, an odd one keeps c's shape.
    ComplexMatrix result = (n % 2 == 0) ? ComplexMatrix (1, n) : ComplexMatrix (c.rows(), c.cols());
    std::copy_n (c.data(), n, result.data());
    foldInPlace (result.data(), n, 1.0);
    return result;
}

namespace
{
// The floor of toMinimumPhase: -100 dB below the largest magnitude, found as
// magnitudeFloor finds it (the first element, replaced only by a strictly
// greater one). Magnitudes are compared through their squares, which avoids a
// hypot per element; the few squares within rounding of the floor's square
// are decided by hypot itself.
class MinimumPhaseFloor
{
public:
    // squares[k] holds re^2 + im^2 of in[k] in its real part.
    MinimumPhaseFloor (const Complex* in, const Complex* squares, std::size_t n)
    {
        std::size_t largestAt = 0;
        double largestSquare = 0.0;

        for (std::size_t k = 0; k < n; ++k)
            if (k == 0 || squares[k].real() > largestSquare)
                largestSquare = squares[k].real(), largestAt = k;

        constexpr double floorDb = -100.0;
        const double largest = std::hypot (in[largestAt].real(), in[largestAt].imag());
        floored = largest != 0.0;
        threshold = largest * dbToGain (floorDb);
        const double thresholdSquare = threshold * threshold;
        surelyBelow = thresholdSquare * (1.0 - 1e-12);
        surelyAbove = thresholdSquare * (1.0 + 1e-12);
        logThreshold = std::log (threshold);
    }

    bool isBelow (double re, double im, double square) const
    {
        if (! floored)
            return false;
        if (square < surelyBelow)
            return true;
        if (! (square > surelyAbove))
            return std::hypot (re, im) < threshold;
        return false;
    }

    double logThreshold = 0.0;

private:
    bool floored = false;
    double threshold = 0.0, surelyBelow = 0.0, surelyAbove = 0.0;
};

// buffer[k] = log of in[k] with its magnitude floored: ln|z| = ln (|z|^2) / 2
// wherever the square lies well inside the range of doubles. The logarithm
// of an exactly Hermitian spectrum is exactly Hermitian (magnitudes of a
// conjugate pair are equal and atan2 is odd in its first argument), so then
// the upper half is mirrored instead of computed.
void logOfFlooredSpectrum (const Complex* in, Complex* buffer, std::size_t n, bool hermitian)
{
    for (std::size_t k = 0; k < n; ++k)
    {
        const double re = in[k].real(), im = in[k].imag();
        buffer[k] = Complex (re * re + im * im, 0.0);
    }

    const MinimumPhaseFloor floor (in, buffer, n);
    const std::size_t computed = hermitian ? n / 2 + 1 : n;

    parallelRanges (computed, elementsPerThread, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
        {
            const double re = in[k].real(), im = in[k].imag();
            const double square = buffer[k].real();

            if (floor.isBelow (re, im, square))
                buffer[k] = Complex (floor.logThreshold, 0.0);
            else if (square > 1e-290 && square < 1e290) // neither squared part lost to range
                buffer[k] = Complex (0.5 * std::log (square), std::atan2 (im, re));
            else
                buffer[k] = Complex (std::log (std::hypot (re, im)), std::atan2 (im, re));
        }
    });

    for (std::size_t k = computed; k < n; ++k)
        buffer[k] = conjugate (buffer[n - k]);
}

// The log spectrum in buffer becomes the spectrum of its folded cepstrum:
// inverse transform (its 1 / size applied while folding), fold, forward
// transform, both over the first `size` points.
void foldedCepstrumSpectrum (Complex* buffer, std::size_t n, std::size_t size)
{
    transformInPlace (buffer, size, Direction::inverse);
    std::fill (buffer + size, buffer + n, Complex {});

    if (n > 2)
        foldInPlace (buffer, n, 1.0 / static_cast<double> (size));
    else
        for (std::size_t k = 0; k < size; ++k)
            buffer[k] *= 1.0 / static_cast<double> (size);

    transformInPlace (buffer, size, Direction::forward);
    std::fill (buffer + size, buffer + n, Complex {});
}

// buffer[k] = exp (buffer[k]); with mirror, the values at 0 and n/2 are made
// real and the upper half is mirrored from the lower one.
void exponentiate (Complex* buffer, std::size_t n, bool mirror)
{
    const std::size_t exponentiated = mirror ? n / 2 + 1 : n;

    if (mirror)
    {
        buffer[0] = Complex (buffer[0].real(), 0.0);
        buffer[n / 2] = Complex (buffer[n / 2].real(), 0.0);
    }

    parallelRanges (exponentiated, elementsPerThread, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
        {
            const double magnitude = std::exp (buffer[k].real());
            const double phase = buffer[k].imag();
            buffer[k] = Complex (magnitude * std::cos (phase), magnitude * std::sin (phase));
        }
    });

    for (std::size_t k = exponentiated; k < n; ++k)
        buffer[k] = conjugate (buffer[n - k]);
}
} // namespace

ComplexMatrix toMinimumPhase (const ComplexMatrix& X)
{
    // The steps floor, log, ifft, fold, fft and exp, run in place on one
    // buffer.
    const std::size_t n = positions (X);
    ComplexMatrix result (1, n);

    if (n == 0)
        return result;

    const Complex* in = X.data();
    Complex* buffer = result.data();
    const bool hermitian = isExactlyHermitian (in, n);

    logOfFlooredSpectrum (in, buffer, n, hermitian);
    const double logImagAtEnds = std::fabs (buffer[0].imag()) + std::fabs (buffer[n / 2].imag());

    const std::size_t size = transformSize (n);
    foldedCepstrumSpectrum (buffer, n, size);

    // A Hermitian spectrum whose logarithm is real at 0 and at n/2 (those
    // bins positive, or floored), transformed at its full length, has a real
    // cepstrum and a real folded one; the transform of that is Hermitian but
    // for rounding, and the result is made exactly so by mirroring.
    exponentiate (buffer, n, hermitian && size == n && logImagAtEnds == 0.0);
    return result;
}

} // namespace kelvo
