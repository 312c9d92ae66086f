#include "design/ChannelAlignment.h"

#include "design/Recalculate.h"
#include "support/DesignFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvo
{
namespace
{

// A channel measuring a system that arrives after `delayMs`, with a target
// that corrects its magnitude only (flat), so that each channel's filter
// differs while the arrival stays the system's; its filter window leaves it
// room for a delay.
ProjectChannel channelArriving (const char* name, double delayMs, std::uint64_t nfft = 4096)
{
    auto design = test::designAt (nfft);
    test::KnownSystem system;
    system.sections = { { IirType::peakingEq, 1200.0, 2.0, 6.0 }, { IirType::highPass2, 60.0, 0.707, 0.0 } };
    system.delaySeconds = delayMs / 1000.0;
    test::storeMeasurement (design, system, false);
    design.targetResponse.targetMagnitude = TargetMagnitude::flat;
    design.targetResponse.targetPhase = TargetPhase::none;
    design.filterResponse.windowType = WindowType::hann;
    design.filterResponse.windowLength = nfft / 2;
    design.filterResponse.windowShift = static_cast<std::int32_t> (nfft / 4);
    recalculate (design);
    return { name, std::move (design) };
}

TEST (ChannelAlignment, DelaysBringEveryCorrectedPeakToTheLatestArrival)
{
    // Arrivals in ms and the delays they call for, in samples at 48 kHz.
    struct Case { double arrivalMs; double expectedDelay; };
    const Case cases[] = { { 1.0, 72.0 }, { 2.5, 0.0 }, { 1.7, 38.4 } };

    Project project;
    project.channels.clear();
    for (const auto& c : cases)
        project.channels.push_back (channelArriving ("ch", c.arrivalMs));

    const auto delays = alignChannels (project);
    ASSERT_EQ (delays.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_NEAR (static_cast<double> (delays[i].delay), cases[i].expectedDelay, 1.0) << i;
        EXPECT_TRUE (delays[i].fits) << i;
    }

    // The arrivals differ as the systems do, whatever the filters' own delay.
    EXPECT_NEAR (static_cast<double> (delays[1].arrival - delays[0].arrival), 72.0, 1.0);
}

TEST (ChannelAlignment, OffOrAloneEveryDelayIsZero)
{
    Project project;
    project.channels = { channelArriving ("L", 0.5), channelArriving ("R", 2.0) };
    project.alignChannels = false;
    for (const auto& d : alignChannels (project))
        EXPECT_EQ (d.delay, 0u);

    project.alignChannels = true;
    project.channels.resize (1);
    EXPECT_EQ (alignChannels (project).front().delay, 0u);
}

TEST (ChannelAlignment, DelayShiftsWithoutWrappingAndTellsWhatNoLongerFits)
{
    const Matrix filter { 0.0, 1.0, 0.5, 0.25, 0.0, 0.0 };
    EXPECT_EQ (delayedCoefficients (filter, 2), (Matrix { 0.0, 0.0, 0.0, 1.0, 0.5, 0.25 }));
    EXPECT_EQ (delayedCoefficients (filter, 0), filter);

    // (delay, fits): the tail pushed out must be negligible.
    const std::pair<std::uint64_t, bool> cases[] = { { 0, true }, { 2, true }, { 3, false }, { 6, false }, { 7, false } };
    for (const auto& [delay, fits] : cases)
        EXPECT_EQ (fitsAfterDelay (filter, delay), fits) << delay;

    const Matrix faintTail { 1.0, 0.0, 0.0, 0.9e-3 };
    EXPECT_TRUE (fitsAfterDelay (faintTail, 1));
    const Matrix audibleTail { 1.0, 0.0, 0.0, 1.1e-3 };
    EXPECT_FALSE (fitsAfterDelay (audibleTail, 1));
}

TEST (ChannelAlignment, AChannelWhoseFilterRingsToItsEndDoesNotFitItsDelay)
{
    // A narrow user-filter notch at 40 Hz rings past the end of 1024 taps,
    // with no filter window to end it.
    auto early = channelArriving ("Woofer", 0.0, 1024);
    auto& f = early.design.filterResponse;
    f.windowType = WindowType::none;
    f.windowShift = 0;
    f.filterType = FilterType::userDefined;
    f.numIIRs = 1;
    f.type = IndexMatrix { static_cast<std::uint64_t> (IirType::peakingEq) };
    f.gain = Matrix { -12.0 };
    f.freq = Matrix { 40.0 };
    f.q = Matrix { 10.0 };
    recalculate (early.design);

    Project project;
    project.channels = { std::move (early), channelArriving ("Tweeter", 4.0, 1024) };
    const auto delays = alignChannels (project);
    EXPECT_NEAR (static_cast<double> (delays[0].delay), 192.0, 1.0);
    EXPECT_FALSE (delays[0].fits);
    EXPECT_TRUE (delays[1].fits);
    EXPECT_EQ (firstChannelNotFitting (delays), 0u);
}

TEST (Channels, NamesMustBeGivenAndOwn)
{
    Project project;
    project.channels.push_back ({ "Right", DesignDocument() });
    EXPECT_EQ (project.channels.front().name, "Main");

    // (name, index it is for, refused)
    const std::tuple<std::string, std::size_t, bool> cases[] = {
        { "Left", 2, false }, { "Main", 1, true }, { "Main", 0, false }, { "", 2, true }, { "  ", 0, true }, { "right", 2, false },
    };
    for (const auto& [name, of, refused] : cases)
        EXPECT_EQ (! channelNameProblem (project, name, of).empty(), refused) << name << " " << of;
}

} // namespace
} // namespace kelvo
