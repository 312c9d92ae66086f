#include "numeric/Convolution.h"

#include "numeric/Spectral.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <thread>
#include <vector>

namespace kelvo
{
namespace
{

Matrix wave (std::size_t size, double scale)
{
    Matrix m (1, size);
    for (std::size_t i = 0; i < size; ++i)
        m[i] = std::sin (scale * static_cast<double> (i + 1)) / static_cast<double> (i + 1);
    return m;
}

// The circular convolution of the first `size` samples of a and b (zeros
// where they have fewer), summed directly.
std::vector<double> directCircularConvolution (const Matrix& a, const Matrix& b, std::size_t size)
{
    const auto at = [] (const Matrix& m, std::size_t i) { return i < m.size() ? m[i] : 0.0; };
    std::vector<double> result (size, 0.0);
    for (std::size_t n = 0; n < size; ++n)
        for (std::size_t k = 0; k < size; ++k)
            result[n] += at (a, k) * at (b, (n + size - k) % size);
    return result;
}

TEST (CircularConvolution, MatchesTheDirectSumForEveryLength)
{
    // Powers of two go through the real-input transforms, other lengths
    // through fft's size rule: the largest power of two below, zeros after.
    const struct
    {
        std::size_t n, aSize, bSize;
    } cases[] = {
        { 128, 64, 64 },   // the plots' case: 2 nfft, both inputs nfft long
        { 64, 100, 10 },   // a longer input is truncated
        { 8, 3, 5 },
        { 1, 4, 4 },
        { 96, 40, 50 },    // transformed over 64 samples
        { 3, 3, 3 },       // transformed over 2 samples
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "n " << c.n);
        const auto a = wave (c.aSize, 0.3), b = wave (c.bSize, 1.1);
        const auto result = circularConvolution (a, b, c.n);
        ASSERT_EQ (result.size(), c.n);

        const std::size_t size = std::bit_floor (c.n);
        const auto expected = directCircularConvolution (a, b, size);
        for (std::size_t i = 0; i < c.n; ++i)
            EXPECT_NEAR (result[i], i < size ? expected[i] : 0.0, 1e-12) << "sample " << i;
    }
}

TEST (CircularConvolution, ThreadsPlanningTransformsAtOnceGetTheSameResultsAsOneThread)
{
    // Every thread asks for transform sizes nobody has planned yet, complex
    // and real ones at the same time: the planner must be entered by one
    // thread at a time for the whole process.
    constexpr int threads = 4;
    const auto input = wave (1 << 18, 0.7);
    std::vector<Matrix> convolutions (threads);
    std::vector<ComplexMatrix> spectra (threads);

    {
        std::vector<std::thread> running;
        for (int t = 0; t < threads; ++t)
            running.emplace_back ([&, t] {
                const auto n = std::size_t { 1 } << (15 + t);
                spectra[static_cast<std::size_t> (t)] = fft (ComplexMatrix (1, n, Complex (1.0, 0.5)), 2 * n);
                convolutions[static_cast<std::size_t> (t)] = circularConvolution (input, input, n);
            });
        for (auto& thread : running)
            thread.join();
    }

    // The same plans run again on this thread (the arrays' alignment may
    // differ, which changes nothing but rounding).
    const auto largestDifference = [] (const auto& x, const auto& y) {
        double d = x.size() == y.size() ? 0.0 : INFINITY;
        for (std::size_t i = 0; i < x.size() && i < y.size(); ++i)
            d = std::max (d, std::abs (x[i] - y[i]));
        return d;
    };

    for (int t = 0; t < threads; ++t)
    {
        const auto n = std::size_t { 1 } << (15 + t);
        const auto spectrum = fft (ComplexMatrix (1, n, Complex (1.0, 0.5)), 2 * n);
        EXPECT_LT (largestDifference (spectra[static_cast<std::size_t> (t)], spectrum), 1e-9 * static_cast<double> (n)) << n;
        EXPECT_LT (largestDifference (convolutions[static_cast<std::size_t> (t)], circularConvolution (input, input, n)), 1e-9)
            << n;
    }
}

} // namespace
} // namespace kelvo
