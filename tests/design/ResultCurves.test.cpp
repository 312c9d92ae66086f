#include "design/ResultCurves.h"

#include <gtest/gtest.h>

#include <cmath>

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

DesignDocument designOf64()
{
    DesignDocument d;
    d.nfft = 64;
    d.rebuildGrid();
    d.inputData.shiftedImpulseResponse = wave (64, 0.3);
    d.inputData.window = wave (64, 0.01);
    d.filterResponse.coefficients = wave (64, 1.1);
    d.inputData.spectrum = ComplexMatrix { Complex (1.0, 2.0), Complex (0.0, -1.0), Complex (3.0, 0.5) };
    d.filterResponse.windowedResponse = ComplexMatrix { Complex (2.0, 0.0), Complex (1.0, 1.0), Complex (-1.0, 4.0) };
    return d;
}

TEST (ResultCurves, ResultImpulseResponseIsTheLinearConvolutionOfTheGatedInputAndTheFilter)
{
    const auto design = designOf64();
    const auto result = resultImpulseResponse (design);

    const auto& in = design.inputData;
    const auto& c = design.filterResponse.coefficients;
    ASSERT_EQ (result.size(), 128u);

    for (std::size_t n = 0; n < 128; ++n)
    {
        double expected = 0;
        for (std::size_t k = 0; k < 64; ++k)
            if (n >= k && n - k < 64)
                expected += in.shiftedImpulseResponse[k] * in.window[k] * c[n - k];
        EXPECT_NEAR (result[n], expected, 1e-12) << "sample " << n;
    }
}

TEST (ResultCurves, ResultResponseIsTheProductPerBinAndTheTimeAxisCountsMilliseconds)
{
    const auto design = designOf64();
    const auto response = resultResponse (design);
    ASSERT_EQ (response.size(), 3u);
    EXPECT_EQ (response[0], Complex (2.0, 4.0));
    EXPECT_EQ (response[1], Complex (1.0, -1.0));
    EXPECT_EQ (response[2], Complex (-5.0, 11.5));

    const auto t = resultTimeAxis (44100.0, 8192);
    ASSERT_EQ (t.size(), 8192u);
    EXPECT_EQ (t[0], 0.0);
    EXPECT_NEAR (t[8191], 8191.0 / 44.1, 1e-9);
}

} // namespace
} // namespace kelvo
