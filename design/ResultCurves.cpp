#include "design/ResultCurves.h"

#include "numeric/Operations.h"
#include "numeric/Spectral.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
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

        return 20.0 * std::log10 (std::abs (z));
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

namespace
{

// Linear convolution through real-input transforms of one power-of-two
// length, with plans and buffers kept per length: the plots recompute it
// after every slider step, at up to 131072 points.
class RealConvolution
{
public:
    explicit RealConvolution (std::size_t length)
        : size (length),
          bins (length / 2 + 1),
          signal (fftw_alloc_real (length)),
          spectrumA (fftw_alloc_complex (bins)),
          spectrumB (fftw_alloc_complex (bins))
    {
        const std::lock_guard<std::mutex> lock (planningLock());
        const auto n = static_cast<int> (length);
        forward = fftw_plan_dft_r2c_1d (n, signal, spectrumA, FFTW_ESTIMATE);
        inverse = fftw_plan_dft_c2r_1d (n, spectrumA, signal, FFTW_ESTIMATE);
    }

    ~RealConvolution()
    {
        const std::lock_guard<std::mutex> lock (planningLock());
        fftw_destroy_plan (forward);
        fftw_destroy_plan (inverse);
        fftw_free (signal);
        fftw_free (spectrumA);
        fftw_free (spectrumB);
    }

    RealConvolution (const RealConvolution&) = delete;
    RealConvolution& operator= (const RealConvolution&) = delete;

    // a and b zero-padded or truncated to the length, convolved circularly.
    Matrix convolve (const Matrix& a, const Matrix& b)
    {
        transform (a, spectrumA);
        transform (b, spectrumB);

        for (std::size_t k = 0; k < bins; ++k)
        {
            const double ar = spectrumA[k][0], ai = spectrumA[k][1];
            const double br = spectrumB[k][0], bi = spectrumB[k][1];
            spectrumA[k][0] = ar * br - ai * bi;
            spectrumA[k][1] = ar * bi + ai * br;
        }

        fftw_execute_dft_c2r (inverse, spectrumA, signal);

        // The inverse transform is unscaled; scale by 1 / size here.
        const double scale = 1.0 / static_cast<double> (size);
        std::vector<double> result;
        result.reserve (size);
        for (std::size_t i = 0; i < size; ++i)
            result.push_back (signal[i] * scale);

        return Matrix::row (std::move (result));
    }

private:
    void transform (const Matrix& x, fftw_complex* out)
    {
        const auto used = std::min (x.size(), size);
        std::copy (x.begin(), x.begin() + used, signal);
        std::fill (signal + used, signal + size, 0.0);
        fftw_execute_dft_r2c (forward, signal, out);
    }

    static std::mutex& planningLock()
    {
        static std::mutex lock;
        return lock;
    }

    const std::size_t size, bins;
    double* signal;
    fftw_complex *spectrumA, *spectrumB;
    fftw_plan forward {}, inverse {};
};

RealConvolution& convolutionOfLength (std::size_t length)
{
    thread_local std::map<std::size_t, std::unique_ptr<RealConvolution>> byLength;
    auto& entry = byLength[length];

    if (entry == nullptr)
        entry = std::make_unique<RealConvolution> (length);

    return *entry;
}

} // namespace

Matrix resultImpulseResponse (const DesignDocument& design)
{
    const auto L = static_cast<std::size_t> (2 * design.nfft);
    const auto& in = design.inputData;
    const auto gated = times (in.shiftedImpulseResponse, in.window);
    const auto& coefficients = design.filterResponse.coefficients;

    if (std::has_single_bit (L))
        return convolutionOfLength (L).convolve (gated, coefficients);

    // Other lengths follow the transforms' own size rule.
    const auto spectrum = times (fft (toComplex (gated), L), fft (toComplex (coefficients), L));
    return real (ifft (spectrum, L));
}

Matrix resultTimeAxis (double fs, std::size_t length)
{
    std::vector<double> t;
    t.reserve (length);

    for (std::size_t n = 0; n < length; ++n)
        t.push_back (static_cast<double> (n) / fs * 1000.0);

    return Matrix::row (std::move (t));
}

ComplexMatrix resultResponse (const DesignDocument& design)
{
    return times (design.inputData.spectrum, design.filterResponse.windowedResponse);
}

} // namespace kelvo
