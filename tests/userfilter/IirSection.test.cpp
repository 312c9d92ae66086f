#include "userfilter/IirSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace kelvo
{
namespace
{

constexpr double fs = 48000.0;
constexpr double silence = -std::numeric_limits<double>::infinity(); // |H| = 0

struct SectionValue
{
    int type;
    double q;    // Q or slope S
    double f;    // evaluation frequency, Hz
    double dB;   // expected magnitude
    double tolerance;
};

void PrintTo (const SectionValue& v, std::ostream* os)
{
    *os << iirSectionTypeName (v.type) << " (Q/S " << v.q << ") at " << v.f << " Hz";
}

class SectionMagnitude : public ::testing::TestWithParam<SectionValue>
{
};

// Every section at 1000 Hz and 6 dB gain.
TEST_P (SectionMagnitude, MatchesTheDesignAtTheFrequency)
{
    const auto& v = GetParam();
    const auto response = iirSectionResponse (v.type, 1000.0, v.q, 6.0, fs, Matrix { v.f });
    ASSERT_TRUE (response.has_value());
    ASSERT_EQ (response->size(), 1u);
    const double magnitude = std::abs ((*response)[0]);

    if (v.dB == silence)
        EXPECT_NEAR (magnitude, 0.0, 1e-12);
    else
        EXPECT_NEAR (20.0 * std::log10 (magnitude), v.dB, v.tolerance);
}

INSTANTIATE_TEST_SUITE_P (
    AtFs48k, SectionMagnitude,
    ::testing::Values (
        SectionValue { IirType::lowPass1, 0.707, 0.0, 0.0, 1e-12 },
        SectionValue { IirType::lowPass1, 0.707, 1000.0, -3.03, 0.005 },
        SectionValue { IirType::lowPass1, 0.707, 24000.0, 20.0 * std::log10 (0.0649), 0.01 },
        SectionValue { IirType::highPass1, 0.707, 0.0, silence, 0.0 },
        SectionValue { IirType::highPass1, 0.707, 1000.0, -3.55, 0.005 },
        SectionValue { IirType::highPass1, 0.707, 24000.0, 20.0 * std::log10 (0.9351), 0.001 },
        SectionValue { IirType::lowPass2, 0.707, 0.0, 0.0, 1e-9 },
        SectionValue { IirType::lowPass2, 0.707, 1000.0, 20.0 * std::log10 (0.707), 1e-9 },
        SectionValue { IirType::lowPass2, 0.707, 24000.0, silence, 0.0 },
        SectionValue { IirType::highPass2, 0.707, 0.0, silence, 0.0 },
        SectionValue { IirType::highPass2, 0.707, 1000.0, 20.0 * std::log10 (0.707), 1e-9 },
        SectionValue { IirType::highPass2, 0.707, 24000.0, 0.0, 1e-9 },
        SectionValue { IirType::peakingEq, 0.707, 0.0, 0.0, 1e-9 },
        SectionValue { IirType::peakingEq, 0.707, 1000.0, 6.0, 1e-9 },
        SectionValue { IirType::peakingEq, 0.707, 24000.0, 0.0, 1e-9 },
        SectionValue { IirType::lowShelf, 1.0, 0.0, 6.0, 1e-9 },
        SectionValue { IirType::lowShelf, 1.0, 1000.0, 3.0, 1e-9 },
        SectionValue { IirType::lowShelf, 1.0, 24000.0, 0.0, 1e-9 },
        SectionValue { IirType::highShelf, 1.0, 0.0, 0.0, 1e-9 },
        SectionValue { IirType::highShelf, 1.0, 1000.0, 3.0, 1e-9 },
        SectionValue { IirType::highShelf, 1.0, 24000.0, 6.0, 1e-9 },
        SectionValue { IirType::allPass, 0.707, 0.0, 0.0, 1e-9 },
        SectionValue { IirType::allPass, 0.707, 1000.0, 0.0, 1e-9 },
        SectionValue { IirType::allPass, 0.707, 24000.0, 0.0, 1e-9 },
        SectionValue { IirType::allPass, 0.707, 137.0, 0.0, 1e-9 }));

TEST (IirSection, FirstOrderSectionsUseTheBase2Point7)
{
    Matrix b, a;
    lowPass1 (b, a, 1000.0, fs);
    EXPECT_NEAR (-a[1], 0.878081, 1e-6);
    EXPECT_EQ (b, (Matrix { 1.0 + a[1], 0.0, 0.0 }));

    highPass1 (b, a, 1000.0, fs);
    EXPECT_NEAR (b[0], 0.878081, 1e-6);
    EXPECT_EQ (b[1], -b[0]);
    EXPECT_EQ (a, (Matrix { 1.0, -b[0], 0.0 }));
}

TEST (IirSection, AllpassPassesMinusPiAtItsCentre)
{
    const auto r = iirSectionResponse (IirType::allPass, 1000.0, 0.707, 0.0, fs, Matrix { 500.0, 1000.0, 2000.0 });
    ASSERT_TRUE (r.has_value());
    // The phase falls from 0 through -pi/2 (below the centre) to -pi at it.
    EXPECT_LT (std::arg ((*r)[0]), 0.0);
    EXPECT_GT (std::arg ((*r)[0]), -std::numbers::pi / 2.0 - 0.1);
    EXPECT_NEAR (std::abs (std::arg ((*r)[1])), std::numbers::pi, 1e-9);
    EXPECT_GT (std::arg ((*r)[2]), 0.0); // past -pi, wrapped
}

TEST (IirSection, PeqWithoutGainIsTheIdentity)
{
    Matrix b, a;
    peakingEq (b, a, 0.0, 2500.0, 4.0, fs);
    EXPECT_EQ (b, a);
}

TEST (IirSection, ResponseHasTheShapeOfTheFrequencies)
{
    Matrix column (3, 1);
    column[0] = 10.0;
    column[1] = 100.0;
    column[2] = 1000.0;
    const auto r = iirSectionResponse (IirType::lowShelf, 200.0, 1.0, -6.0, fs, column);
    ASSERT_TRUE (r.has_value());
    EXPECT_EQ (r->rows(), 3u);
    EXPECT_EQ (r->cols(), 1u);
    EXPECT_NEAR (20.0 * std::log10 (std::abs ((*r)[0])), -6.0, 0.05);
}

TEST (IirSection, UnknownTypesGiveNoResponse)
{
    for (int type : { 0, 5, 10, -1 })
    {
        EXPECT_FALSE (iirSectionResponse (type, 1000.0, 0.707, 6.0, fs, Matrix { 100.0 }).has_value()) << type;
        EXPECT_TRUE (iirSectionTypeName (type).empty()) << type;
    }
}

TEST (IirSection, TypeNamesAreTheComboTexts)
{
    EXPECT_EQ (iirSectionTypeName (1), "Low Pass 1st Order");
    EXPECT_EQ (iirSectionTypeName (2), "Low Pass 2nd Order");
    EXPECT_EQ (iirSectionTypeName (3), "High Pass 1st Order");
    EXPECT_EQ (iirSectionTypeName (4), "High Pass 2nd Order");
    EXPECT_EQ (iirSectionTypeName (6), "PEQ");
    EXPECT_EQ (iirSectionTypeName (7), "Low Shelf");
    EXPECT_EQ (iirSectionTypeName (8), "High Shelf");
    EXPECT_EQ (iirSectionTypeName (9), "Allpass");
}

} // namespace
} // namespace kelvo
