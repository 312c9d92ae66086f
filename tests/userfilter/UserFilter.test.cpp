#include "userfilter/UserFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kelvo
{
namespace
{

double dB (Complex z) { return 20.0 * std::log10 (std::abs (z)); }
double degrees (Complex z) { return std::arg (z) * 180.0 / std::numbers::pi; }

struct PointCase
{
    double f;
    double expectedDb;
    double expectedDegrees;
};

TEST (UserPointsResponse, InterpolatesOverLogFrequencyAndHoldsBeyondTheEnds)
{
    const Matrix fi { 100.0, 1000.0 }, mag { 0.0, 10.0 }, phi { 0.0, 90.0 };
    const PointCase cases[] = {
        { std::sqrt (100.0 * 1000.0), 5.0, 45.0 }, // log-midpoint
        { 50.0, 0.0, 0.0 },
        { 0.0, 0.0, 0.0 },
        { 100.0, 0.0, 0.0 },
        { 1000.0, 10.0, 90.0 },
        { 5000.0, 10.0, 90.0 },
    };

    Matrix f (1, std::size (cases));
    for (std::size_t i = 0; i < std::size (cases); ++i)
        f[i] = cases[i].f;

    const auto r = userPointsResponse (fi, mag, phi, 2, f);
    ASSERT_EQ (r.size(), f.size());
    for (std::size_t i = 0; i < std::size (cases); ++i)
    {
        EXPECT_NEAR (dB (r[i]), cases[i].expectedDb, 1e-9) << cases[i].f << " Hz";
        EXPECT_NEAR (degrees (r[i]), cases[i].expectedDegrees, 1e-9) << cases[i].f << " Hz";
    }
}

TEST (UserPointsResponse, AnInteriorPointTakesItsOwnValue)
{
    const Matrix fi { 100.0, 1000.0, 10000.0 }, mag { 0.0, -6.0, 3.0 }, phi { 10.0, 20.0, -30.0 };
    const auto r = userPointsResponse (fi, mag, phi, 3, Matrix { 1000.0, std::sqrt (1000.0 * 10000.0) });
    EXPECT_NEAR (dB (r[0]), -6.0, 1e-9);
    EXPECT_NEAR (degrees (r[0]), 20.0, 1e-9);
    EXPECT_NEAR (dB (r[1]), -1.5, 1e-9);
    EXPECT_NEAR (degrees (r[1]), -5.0, 1e-9);
}

TEST (UserPointsResponse, APointAt0HzCountsAsOneAtATenThousandthOfAHertz)
{
    // From log10 0.0001 = -4 to log10 100 = 2, 1 Hz lies 4/6 of the way.
    const Matrix fi { 0.0, 100.0 }, mag { -12.0, 6.0 }, phi { 0.0, 0.0 };
    const auto r = userPointsResponse (fi, mag, phi, 2, Matrix { 1.0, 0.0 });
    EXPECT_NEAR (dB (r[0]), -12.0 + 18.0 * (4.0 / 6.0), 1e-9);
    EXPECT_NEAR (dB (r[1]), -12.0, 1e-9);
}

TEST (UserPointsResponse, CountSelectsTheMethod)
{
    const Matrix fi { 100.0, 1000.0 }, mag { 6.0, -20.0 }, phi { 90.0, 0.0 };
    const Matrix f { 10.0, 500.0, 20000.0 };

    // No values: all 1, whatever the vectors hold.
    const auto none = userPointsResponse (fi, mag, phi, 0, f);
    ASSERT_EQ (none.size(), f.size());
    for (const auto& z : none.values())
        EXPECT_EQ (z, Complex (1.0, 0.0));

    // One value: its constant, 10^(6/20) i.
    const auto one = userPointsResponse (fi, mag, phi, 1, f);
    ASSERT_EQ (one.size(), f.size());
    for (const auto& z : one.values())
    {
        EXPECT_NEAR (z.real(), 0.0, 1e-12);
        EXPECT_NEAR (z.imag(), std::pow (10.0, 6.0 / 20.0), 1e-12);
        EXPECT_NEAR (z.imag(), 1.9953, 1e-4);
    }
}

TEST (UserPointsResponse, ValuesOutOfOrderTakeTheLastIntervalThatHoldsTheFrequency)
{
    // 500 Hz lies in [100, 1000] and in [200, 2000]; the later interval stands.
    const Matrix fi { 100.0, 1000.0, 200.0, 2000.0 }, mag { 0.0, 10.0, 0.0, 20.0 }, phi { 0.0, 0.0, 0.0, 0.0 };
    const auto r = userPointsResponse (fi, mag, phi, 4, Matrix { 500.0 });
    EXPECT_NEAR (dB (r[0]), 20.0 * std::log10 (500.0 / 200.0), 1e-9);
}

TEST (UserPointsResponse, RowsGiveTheSameAsVectors)
{
    const std::vector<FrequencyValue> rows { { 20.0, -3.0, 5.0 }, { 200.0, 4.0, -15.0 }, { 8000.0, 1.0, 0.0 } };
    const Matrix f { 10.0, 63.0, 1000.0, 20000.0 };
    const auto fromRows = userPointsResponse (rows, f);
    const auto fromVectors =
        userPointsResponse (Matrix { 20.0, 200.0, 8000.0 }, Matrix { -3.0, 4.0, 1.0 }, Matrix { 5.0, -15.0, 0.0 }, 3, f);
    EXPECT_EQ (fromRows, fromVectors);
}

TEST (IirSectionsResponse, IsTheProductOfTheSectionsAndSkipsUnknownTypes)
{
    const double fs = 44100.0;
    const Matrix f { 0.0, 30.0, 440.0, 2500.0, 12000.0, 22050.0 };
    const std::vector<IirSection> sections {
        { IirType::highPass2, 40.0, 0.707, 0.0 },
        { 5, 1000.0, 1.0, 12.0 }, // not a section type
        { IirType::peakingEq, 2500.0, 3.0, -6.0 },
        { IirType::highShelf, 8000.0, 0.8, 2.5 },
    };

    const auto product = iirSectionsResponse (sections, fs, f);

    ComplexMatrix expected (1, f.size(), Complex (1.0, 0.0));
    for (const auto& s : sections)
        if (const auto r = iirSectionResponse (s.type, s.freq, s.q, s.gain, fs, f))
            for (std::size_t k = 0; k < f.size(); ++k)
                expected[k] *= (*r)[k];

    ASSERT_EQ (product.size(), f.size());
    for (std::size_t k = 0; k < f.size(); ++k)
        EXPECT_NEAR (std::abs (product[k] - expected[k]), 0.0, 1e-12) << f[k] << " Hz";

    // The vector form stores the same sections.
    const auto fromVectors = iirSectionsResponse (IndexMatrix { 4, 5, 6, 8 }, Matrix { 40.0, 1000.0, 2500.0, 8000.0 },
                                                  Matrix { 0.707, 1.0, 3.0, 0.8 }, Matrix { 0.0, 12.0, -6.0, 2.5 }, fs, f);
    EXPECT_EQ (fromVectors, product);
}

TEST (IirSectionsResponse, NoSectionsGiveOnes)
{
    const auto r = iirSectionsResponse (std::vector<IirSection> {}, 48000.0, Matrix { 1.0, 2.0 });
    EXPECT_EQ (r, (ComplexMatrix { Complex (1.0, 0.0), Complex (1.0, 0.0) }));
}

} // namespace
} // namespace kelvo
