#include "design/ResultCurves.h"

#include "numeric/Convolution.h"
#include "numeric/Operations.h"

#include <vector>

namespace kelvo
{

Matrix resultImpulseResponse (const DesignDocument& design)
{
    const auto& in = design.inputData;
    const auto gated = times (in.shiftedImpulseResponse, in.window);
    return circularConvolution (gated, design.filterResponse.coefficients, static_cast<std::size_t> (2 * design.nfft));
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
