#include "design/ChannelAlignment.h"

#include "numeric/Convolution.h"
#include "numeric/Parallel.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
std::size_t firstLargest (const Matrix& m, std::size_t begin, std::size_t end)
{
    std::size_t at = begin;
    double largest = -1.0;
    for (std::size_t i = begin; i < end; ++i)
        if (std::abs (m[i]) > largest)
        {
            largest = std::abs (m[i]);
            at = i;
        }
    return at;
}
} // namespace

std::int64_t correctedArrival (const DesignDocument& design)
{
    const auto n = static_cast<std::size_t> (design.nfft);
    const auto& in = design.inputData;
    const auto& filter = design.filterResponse.coefficients;

    // The measurement's time zero: sample n/2 of an ordinary measurement's
    // impulse response, sample 0 of a minimum-phase one or of none
    // (io/ResampleMeasurement.h).
    const bool measured = ! in.fileName.empty() && in.impulseResponse.size() == n;
    const std::size_t origin = measured && ! in.minimumPhase ? n / 2 : 0;

    if (! measured)
        return static_cast<std::int64_t> (firstLargest (filter, 0, filter.size()));

    // Two n-sample sequences convolved in 2n samples: nothing wraps.
    const auto corrected = circularConvolution (in.impulseResponse, filter, 2 * n);
    return static_cast<std::int64_t> (firstLargest (corrected, 0, 2 * n - 1)) - static_cast<std::int64_t> (origin);
}

std::vector<std::uint64_t> alignmentDelays (const std::vector<std::int64_t>& arrivals)
{
    std::vector<std::uint64_t> delays (arrivals.size(), 0);
    if (arrivals.empty())
        return delays;

    const auto latest = *std::max_element (arrivals.begin(), arrivals.end());
    for (std::size_t i = 0; i < arrivals.size(); ++i)
        delays[i] = static_cast<std::uint64_t> (latest - arrivals[i]);
    return delays;
}

Matrix delayedCoefficients (const Matrix& coefficients, std::uint64_t delay)
{
    if (delay == 0)
        return coefficients;

    Matrix shifted (coefficients.rows(), coefficients.cols());
    const auto n = coefficients.size();
    const auto d = static_cast<std::size_t> (std::min<std::uint64_t> (delay, n));
    std::copy (coefficients.begin(), coefficients.begin() + static_cast<std::ptrdiff_t> (n - d),
               shifted.begin() + static_cast<std::ptrdiff_t> (d));
    return shifted;
}

bool fitsAfterDelay (const Matrix& coefficients, std::uint64_t delay)
{
    const auto n = coefficients.size();
    if (delay == 0 || n == 0)
        return true;
    if (delay >= n)
        return false;

    double energy = 0.0, dropped = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double e = coefficients[i] * coefficients[i];
        energy += e;
        if (i >= n - static_cast<std::size_t> (delay))
            dropped += e;
    }
    return dropped <= energy * negligibleTailEnergy;
}

std::vector<ChannelDelay> alignChannels (const Project& project)
{
    const auto count = project.channels.size();
    std::vector<ChannelDelay> result (count);
    if (! project.alignChannels || count < 2)
        return result;

    std::vector<std::int64_t> arrivals (count, 0);
    parallelFor (count, [&] (std::size_t i) { arrivals[i] = correctedArrival (project.channels[i].design); });

    const auto delays = alignmentDelays (arrivals);
    for (std::size_t i = 0; i < count; ++i)
    {
        result[i].arrival = arrivals[i];
        result[i].delay = delays[i];
        result[i].fits = fitsAfterDelay (project.channels[i].design.filterResponse.coefficients, delays[i]);
    }
    return result;
}

std::size_t firstChannelNotFitting (const std::vector<ChannelDelay>& delays)
{
    const auto found = std::find_if (delays.begin(), delays.end(), [] (const ChannelDelay& d) { return ! d.fits; });
    return static_cast<std::size_t> (found - delays.begin());
}

} // namespace kelvo
