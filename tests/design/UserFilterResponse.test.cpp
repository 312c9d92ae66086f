/*
 * Tests computeUserFilterResponse, which fills filterResponse.response with one complex value per
 * bin of the design's frequency grid: all ones for FilterType::none, and for userDefined the
 * product of the user points' response and the IIR sections' response at fs. Each result is
 * checked against userPointsResponse and iirSectionsResponse computed directly on the same grid.
 * The response is kept between calls together with a userFilterMemo, so the later tests change one
 * input at a time and compare with a copy whose memo is reset; any input the memo fails to track
 * then shows up as a difference.
 */
#include "design/UserFilterResponse.h"

#include "design/DesignIds.h"
#include "userfilter/UserFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace kelvo
{
namespace
{

// Converts a complex gain to decibels from its magnitude: |z| = 10^0.5 ≈ 3.162 gives 10 dB, and z
// = 0 gives minus infinity.
double dB (Complex z) { return 20.0 * std::log10 (std::abs (z)); }

class ComputeUserFilterResponse : public ::testing::Test
{
protected:
    // Two user points (0 dB and 0° at 100 Hz, 10 dB and 90° at 1000 Hz) and two sections (a 4 dB
    // low shelf at 200 Hz, a -3 dB peak at 3000 Hz); each test sets filterType itself.
    ComputeUserFilterResponse()
    {
        auto& f = design.filterResponse;
        f.numUserValues = 2;
        f.fi = { 100.0, 1000.0 };
        f.mag = { 0.0, 10.0 };
        f.phi = { 0.0, 90.0 };
        f.numIIRs = 2;
        f.type = { IirType::lowShelf, IirType::peakingEq };
        f.freq = { 200.0, 3000.0 };
        f.q = { 1.0, 2.0 };
        f.gain = { 4.0, -3.0 };
    }

    DesignDocument design;
};

TEST_F (ComputeUserFilterResponse, FilterTypeNoneLeavesTheDesignUnchanged)
{
    design.filterResponse.filterType = FilterType::none;
    computeUserFilterResponse (design);
    const auto& r = design.filterResponse.response;
    // Even with no filter the response has one value per grid bin.
    ASSERT_EQ (r.size(), design.numBins());
    for (const auto& z : r.values())
        ASSERT_EQ (z, Complex (1.0, 0.0));
}

TEST_F (ComputeUserFilterResponse, UserDefinedMultipliesPointsAndSectionsOnTheGrid)
{
    design.filterResponse.filterType = FilterType::userDefined;
    computeUserFilterResponse (design);

    const auto& f = design.filterResponse;
    // The count 2 matches numUserValues from the fixture.
    const auto points = userPointsResponse (f.fi, f.mag, f.phi, 2, design.frequencyGrid);
    const auto sections = iirSectionsResponse (f.type, f.freq, f.q, f.gain, design.fs, design.frequencyGrid);
    ASSERT_EQ (f.response.size(), design.numBins());
    for (std::size_t k = 0; k < design.numBins(); ++k)
        ASSERT_NEAR (std::abs (f.response[k] - points[k] * sections[k]), 0.0, 1e-12) << k;

    // At the top of the grid the points hold 10 dB and the shelf is flat.
    EXPECT_NEAR (dB (f.response[design.numBins() - 1]), 10.0, 0.01);
}

TEST_F (ComputeUserFilterResponse, StaleSectionsAreIgnoredWithoutACount)
{
    design.filterResponse.filterType = FilterType::userDefined;
    // type, freq, q and gain still hold two entries each, but the count decides which sections
    // apply, so the result must equal the points alone, exactly.
    design.filterResponse.numIIRs = 0;
    computeUserFilterResponse (design);

    const auto& f = design.filterResponse;
    EXPECT_EQ (f.response, userPointsResponse (f.fi, f.mag, f.phi, 2, design.frequencyGrid));
}

TEST_F (ComputeUserFilterResponse, SectionsFollowTheSampleRate)
{
    design.filterResponse.filterType = FilterType::userDefined;
    // With no user values the response is the sections alone, which are designed at fs.
    design.filterResponse.numUserValues = 0;
    computeUserFilterResponse (design);
    const auto at48k = design.filterResponse.response;

    design.fs = 96000.0;
    // The grid is rebuilt after fs changes, so its frequencies match the new rate before the
    // response is computed.
    design.rebuildGrid();
    computeUserFilterResponse (design);
    const auto& f = design.filterResponse;
    EXPECT_EQ (f.response, iirSectionsResponse (f.type, f.freq, f.q, f.gain, 96000.0, design.frequencyGrid));
    EXPECT_NE (f.response, at48k);
}

// The response is kept between recalculations; whatever it was formed from
// changes, the next one must be formed afresh.
TEST_F (ComputeUserFilterResponse, AnyChangeOfTheFilterOrTheGridIsSeen)
{
    struct Change
    {
        const char* what;
        std::function<void (DesignDocument&)> apply;
    };
    // "the sample rate alone" changes fs without rebuilding the grid: the bins stay the same, but
    // the sections follow fs, so the memo must track fs itself and not only the grid.
    const Change changes[] = {
        { "a section gain", [] (DesignDocument& d) { d.filterResponse.gain[1] = -9.0; } },
        { "a section frequency", [] (DesignDocument& d) { d.filterResponse.freq[0] = 250.0; } },
        { "a section Q", [] (DesignDocument& d) { d.filterResponse.q[1] = 0.5; } },
        { "a section type", [] (DesignDocument& d) { d.filterResponse.type[0] = IirType::highShelf; } },
        { "a value frequency", [] (DesignDocument& d) { d.filterResponse.fi[1] = 2000.0; } },
        { "a value magnitude", [] (DesignDocument& d) { d.filterResponse.mag[0] = -3.0; } },
        { "a value phase", [] (DesignDocument& d) { d.filterResponse.phi[1] = 45.0; } },
        { "the number of values", [] (DesignDocument& d) { d.filterResponse.numUserValues = 1; } },
        { "the number of sections", [] (DesignDocument& d) { d.filterResponse.numIIRs = 0; } },
        { "an added section",
          [] (DesignDocument& d) {
              auto& f = d.filterResponse;
              f.numIIRs = 3;
              f.type = { IirType::lowShelf, IirType::peakingEq, IirType::lowPass1 };
              f.freq = { 200.0, 3000.0, 8000.0 };
              f.q = { 1.0, 2.0, 0.7 };
              f.gain = { 4.0, -3.0, 0.0 };
          } },
        { "the sample rate", [] (DesignDocument& d) { d.fs = 44100.0; d.rebuildGrid(); } },
        { "the sample rate alone", [] (DesignDocument& d) { d.fs = 44100.0; } },
        { "the IR length",
          [] (DesignDocument& d) {
              d.nfft = 1024;
              d.rebuildGrid();
          } },
        { "the filter type", [] (DesignDocument& d) { d.filterResponse.filterType = FilterType::none; } },
    };

    design.filterResponse.filterType = FilterType::userDefined;
    computeUserFilterResponse (design);
    const auto before = design.filterResponse.response;

    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.what);
        // Every change starts from a copy of the computed design, so its memo still describes the
        // inputs behind before.
        auto changed = design;
        change.apply (changed);
        computeUserFilterResponse (changed);

        auto fresh = changed;
        // A default UserFilterMemo forces a full computation; if the kept result differs from it,
        // the memo missed the change.
        fresh.filterResponse.userFilterMemo = UserFilterMemo();
        computeUserFilterResponse (fresh);

        EXPECT_EQ (changed.filterResponse.response, fresh.filterResponse.response);
        // Every change must really alter the response, or the comparison with fresh would pass
        // trivially.
        EXPECT_NE (changed.filterResponse.response, before);

        // And back: the first response again.
        if (changed.filterResponse.filterType == FilterType::none)
        {
            // Only the filter-type change is reversed: switching back to userDefined must give
            // exactly the first response again.
            changed.filterResponse.filterType = FilterType::userDefined;
            computeUserFilterResponse (changed);
            EXPECT_EQ (changed.filterResponse.response, before);
        }
    }
}

TEST_F (ComputeUserFilterResponse, AKeptResponseIsTheSameAsAFreshOne)
{
    design.filterResponse.filterType = FilterType::userDefined;
    computeUserFilterResponse (design);
    // The memo still matches the inputs, but the response no longer fits the grid; the next call
    // must still give the same result as a fresh computation.
    design.filterResponse.response = ComplexMatrix (1, 3); // as the synthesis leaves it, or worse
    computeUserFilterResponse (design);

    auto fresh = design;
    fresh.filterResponse.userFilterMemo = UserFilterMemo();
    computeUserFilterResponse (fresh);
    EXPECT_EQ (design.filterResponse.response, fresh.filterResponse.response);
}

} // namespace
} // namespace kelvo
