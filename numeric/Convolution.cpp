#include "numeric/Convolution.h"

#include "numeric/FftPlans.h"
#include "numeric/Operations.h"
#include "numeric/Spectral.h"

#include <algorithm>
#include <bit>
#include <map>
#include <memory>
#include <vector>

namespace kelvo
{

namespace
{

// Convolution through real-input transforms of one power-of-two length, with
// buffers kept per length: the plots recompute it after every slider step,
// at up to 131072 points.
class RealConvolution
{
public:
    explicit RealConvolution (std::size_t length)
        : size (length),
          bins (length / 2 + 1),
          signal (fftw_alloc_real (length)),
          spectrumA (fftw_alloc_complex (bins)),
          spectrumB (fftw_alloc_complex (bins)),
          forward (fftPlans::realForward (length)),
          inverse (fftPlans::realInverse (length))
    {
    }

    ~RealConvolution()
    {
        fftw_free (signal);
        fftw_free (spectrumA);
        fftw_free (spectrumB);
    }

    RealConvolution (const RealConvolution&) = delete;
    RealConvolution& operator= (const RealConvolution&) = delete;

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

    const std::size_t size, bins;
    double* signal;
    fftw_complex *spectrumA, *spectrumB;
    const fftw_plan forward, inverse;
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

Matrix circularConvolution (const Matrix& a, const Matrix& b, std::size_t n)
{
    if (std::has_single_bit (n))
        return convolutionOfLength (n).convolve (a, b);

    return real (ifft (times (fft (toComplex (a), n), fft (toComplex (b), n)), n));
}

} // namespace kelvo
