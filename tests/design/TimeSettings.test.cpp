// The time-domain settings follow a new IR length (keeping their place in the
// buffer), a new sample rate (keeping their duration) and a switch of Minimum
// Phase Design (a Hann filter window following the filter's time origin).
#include "design/TimeSettings.h"

#include "design/DesignIds.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

struct TimeSettingsCase
{
    const char* what;
    double fs;
    std::uint64_t nfft;
    int filterWindow;
    bool minimumPhase;
    std::int32_t shift, windowShift;            // expected
    std::uint64_t windowLength, filterLength;   // expected
};

// From 48 kHz and 4096 samples: measurement shift -3000 and window 3500,
// filter window shift 1500 and length 1200.
DesignDocument settingsAt4096 (int filterWindow, bool minimumPhase)
{
    DesignDocument design;
    design.inputData.shift = -3000;
    design.inputData.windowLength = 3500;
    design.filterResponse.windowType = filterWindow;
    design.filterResponse.minimumPhase = minimumPhase;
    design.filterResponse.windowShift = 1500;
    design.filterResponse.windowLength = 1200;
    return design;
}

TEST (TimeSettings, CarriedToAnotherRateOrIrLength)
{
    using WindowType::hann, WindowType::hannHalf, WindowType::none;
    const TimeSettingsCase cases[] = {
        { "unchanged", 48000, 4096, hann, false, -3000, 1500, 3500, 1200 },
        // A new IR length: everything scales with it (the Hann window's start
        // is its place in the buffer, n/2 scaling along).
        { "IR length x4", 48000, 16384, hann, false, -12000, 6000, 14000, 4800 },
        { "IR length x16", 48000, 65536, hannHalf, false, -48000, 24000, 56000, 19200 },
        { "IR length / 4", 48000, 1024, none, true, -750, 375, 875, 300 },
        // A new rate: durations kept, the Hann window's start kept in time
        // from the filter's time zero (n/2: 2048 + (1500 - 2048) * 0.91875).
        { "44.1 kHz, same IR length", 44100, 4096, hann, false, -2756, 1545, 3216, 1103 },
        { "88.2 kHz", 88200, 8192, hann, false, -5513, 3089, 6431, 2205 },
        { "176.4 kHz", 176400, 16384, hann, false, -11025, 6178, 12863, 4410 },
        // A fading window counts its shift from n/2 already.
        { "44.1 kHz, Hann 50%", 44100, 4096, hannHalf, false, -2756, 1378, 3216, 1103 },
        // A minimum-phase filter has its time zero at sample 0.
        { "44.1 kHz, minimum phase", 44100, 4096, hann, true, -2756, 1378, 3216, 1103 },
        { "44.1 kHz, Hann 50%, minimum phase", 44100, 4096, hannHalf, true, -2756, 1212, 3216, 1103 },
        // The nearest IR length can be shorter than the duration: lengths are
        // clamped to it as a load clamps them.
        { "60 kHz at 4096", 60000, 4096, hann, false, -3750, 1363, 4096, 1500 },
        { "12 kHz", 12000, 1024, hann, false, -750, 375, 875, 300 },
    };

    for (const auto& c : cases)
    {
        auto design = settingsAt4096 (c.filterWindow, c.minimumPhase);
        design.fs = c.fs;
        design.nfft = c.nfft;
        carryTimeSettings (design, 48000.0, 4096);
        EXPECT_EQ (design.inputData.shift, c.shift) << c.what;
        EXPECT_EQ (design.inputData.windowLength, c.windowLength) << c.what;
        EXPECT_EQ (design.filterResponse.windowShift, c.windowShift) << c.what;
        EXPECT_EQ (design.filterResponse.windowLength, c.filterLength) << c.what;
    }
}

TEST (TimeSettings, ThereAndBackAgainAndShortLengthsStayWindows)
{
    auto design = settingsAt4096 (WindowType::hann, false);
    for (const std::uint64_t n : { 16384u, 65536u, 4096u })
    {
        const auto before = design.nfft;
        design.nfft = n;
        carryTimeSettings (design, 48000.0, before);
    }
    EXPECT_EQ (design.inputData.shift, -3000);
    EXPECT_EQ (design.filterResponse.windowShift, 1500);
    EXPECT_EQ (design.filterResponse.windowLength, 1200u);

    // A window of one sample does not shrink to no window (hann (0) would
    // remove the whole filter); a length of 0 stays 0.
    design.filterResponse.windowLength = 1;
    design.inputData.windowLength = 0;
    design.nfft = 32;
    carryTimeSettings (design, 48000.0, 4096);
    EXPECT_EQ (design.filterResponse.windowLength, 1u);
    EXPECT_EQ (design.inputData.windowLength, 0u);
}

TEST (TimeSettings, AHannFilterWindowFollowsTheTimeOriginOfMinimumPhaseDesign)
{
    const struct
    {
        int window;
        std::int32_t shift, onShift, offShift;
    } cases[] = {
        { WindowType::hann, -148, -2196, -148 },
        { WindowType::hann, -3000, -4096, -2048 },  // clamped at -nfft on the way there
        { WindowType::hannHalf, -148, -148, -148 },
        { WindowType::none, -148, -148, -148 },
    };
    for (const auto& c : cases)
    {
        DesignDocument design;
        design.filterResponse.windowType = c.window;
        design.filterResponse.windowShift = c.shift;

        setMinimumPhaseDesign (design, true);
        EXPECT_TRUE (design.filterResponse.minimumPhase);
        EXPECT_EQ (design.filterResponse.windowShift, c.onShift) << c.window << " " << c.shift;
        setMinimumPhaseDesign (design, true); // no switch: nothing moves
        EXPECT_EQ (design.filterResponse.windowShift, c.onShift) << c.window << " " << c.shift;

        setMinimumPhaseDesign (design, false);
        EXPECT_FALSE (design.filterResponse.minimumPhase);
        EXPECT_EQ (design.filterResponse.windowShift, c.offShift) << c.window << " " << c.shift;
    }
}

} // namespace
} // namespace kelvo
