/*
 * Keeps a design's sample-valued time settings within its IR length and moves them when nfft, fs
 * or Minimum Phase Design changes. The filter window's shift is not scaled directly:
 * carryTimeSettings turns it into a start measured from the filter's time origin at the old nfft,
 * scales that, and turns it back into a shift at the new nfft. setMinimumPhaseDesign moves a plain
 * Hann window by half the buffer. Each path rounds and clamps shifts through clampedShift.
 */
#include "design/TimeSettings.h"

#include "design/DesignIds.h"

#include <algorithm>
#include <cmath>

namespace kelvo
{

namespace
{
// Rounds to a whole sample, then clamps to -nfft .. nfft; with nfft 4096, 5000.4 gives 4096 and
// -12.6 gives -13.
std::int32_t clampedShift (double shift, std::uint64_t nfft)
{
    const auto bound = static_cast<double> (nfft);
    return static_cast<std::int32_t> (std::clamp (std::round (shift), -bound, bound));
}

std::uint64_t scaledLength (std::uint64_t length, double scale, std::uint64_t nfft)
{
    const auto scaled = static_cast<std::uint64_t> (std::round (static_cast<double> (length) * scale));
    // A nonzero length never rounds down to 0: length 1 at scale 0.4 rounds to 0 and max lifts it
    // to 1, while length 0 stays 0; the result is capped at nfft.
    return std::min (length > 0 ? std::max<std::uint64_t> (scaled, 1) : 0, nfft);
}

// Sample nfft/2, where the filter's time zero lies unless it is minimum phase.
double middle (std::uint64_t nfft)
{
    // The integer division comes first, so an odd nfft of 4097 gives 2048.
    return static_cast<double> (nfft / 2);
}

double filterOrigin (const FilterResponse& filter, std::uint64_t nfft)
{
    return filter.minimumPhase ? 0.0 : middle (nfft);
}

// Where the filter window's shift puts its start (Hann, None) or the start of
// its fade-out (Hann 50%) in a buffer of nfft samples.
double filterWindowStart (const FilterResponse& filter, std::uint64_t nfft)
{
    const auto shift = static_cast<double> (filter.windowShift);
    // With Hann 50%, nfft 8192 and windowShift 100, the fade-out starts at 4196.
    return filter.windowType == WindowType::hannHalf ? middle (nfft) + shift : shift;
}

// The shift that puts the window's start at `start`, the inverse of filterWindowStart.
double filterWindowShift (const FilterResponse& filter, std::uint64_t nfft, double start)
{
    return filter.windowType == WindowType::hannHalf ? start - middle (nfft) : start;
}
} // namespace

void clampTimeSettings (DesignDocument& design)
{
    auto& in = design.inputData;
    auto& filter = design.filterResponse;
    in.shift = clampedShift (in.shift, design.nfft);
    filter.windowShift = clampedShift (filter.windowShift, design.nfft);
    in.windowLength = std::min (in.windowLength, design.nfft);
    filter.windowLength = std::min (filter.windowLength, design.nfft);
}

void carryTimeSettings (DesignDocument& design, double fromFs, std::uint64_t fromNfft)
{
    const auto nfft = design.nfft;
    // A rate change wins over an nfft change: 44100 to 48000 Hz scales by 48000/44100 whatever
    // nfft did; at one rate, nfft 8192 to 16384 scales by 2.
    const double scale = design.fs != fromFs ? design.fs / fromFs
                                             : static_cast<double> (nfft) / static_cast<double> (fromNfft);

    auto& in = design.inputData;
    in.shift = clampedShift (static_cast<double> (in.shift) * scale, nfft);
    in.windowLength = scaledLength (in.windowLength, scale, nfft);

    auto& filter = design.filterResponse;
    // Hann window, same fs, nfft 8192 to 16384, shift 4000: fromStart = 4000 - 4096 = -96, start =
    // 8192 - 192 = 8000, so the new shift is 8000.
    const double fromStart = filterWindowStart (filter, fromNfft) - filterOrigin (filter, fromNfft);
    const double start = filterOrigin (filter, nfft) + fromStart * scale;
    filter.windowShift = clampedShift (filterWindowShift (filter, nfft, start), nfft);
    filter.windowLength = scaledLength (filter.windowLength, scale, nfft);

    clampTimeSettings (design);
}

void setMinimumPhaseDesign (DesignDocument& design, bool minimumPhase)
{
    auto& filter = design.filterResponse;
    // Returning on no change keeps a repeated switch from moving the window a second time.
    if (filter.minimumPhase == minimumPhase)
        return;

    // Other window types keep their shift.
    if (filter.windowType == WindowType::hann)
    {
        // With nfft 8192, switching on moves a shift of 4000 to -96; switching off moves it back.
        const double move = minimumPhase ? -middle (design.nfft) : middle (design.nfft);
        filter.windowShift = clampedShift (static_cast<double> (filter.windowShift) + move, design.nfft);
    }
    filter.minimumPhase = minimumPhase;
}

} // namespace kelvo
