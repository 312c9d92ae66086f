/*
 * Checks interp1, polyval and freqz against results worked out in the test. Linear and spline
 * interpolation are compared bit for bit with the two reference scans below. The scans run over
 * random curves from randomCurve, with the evaluation points either sorted or shuffled. Small
 * hand-worked cases, result shapes, unknown method names and degenerate inputs are then checked.
 * Complex polyval and freqz results are compared with Horner values and with the transfer function
 * written out in negative powers of z. Standard error is captured to check the message printed for
 * a coefficient matrix.
 */
#include "numeric/Interpolation.h"
#include "StderrCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

// randomCurve appends this value as the last evaluation point. expectBitIdentical matches it with
// isnan, because NaN never compares equal to anything.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

//==============================================================================
// Straightforward forms of both methods: every evaluation point tests every
// interval, and the spline's system is built as a full matrix and solved by
// Gaussian elimination without pivoting. The library must agree bit for bit.
std::vector<double> scanLinear (const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& xi)
{
    // Reads x[0] and x[n - 1], so every caller passes at least one abscissa.
    const std::size_t n = x.size();
    // A NaN point fails every comparison below and keeps this 0.0. The bit-for-bit check therefore
    // expects the library to return 0.0 for a NaN point too.
    std::vector<double> result (xi.size(), 0.0);
    for (std::size_t j = 0; j < xi.size(); ++j)
    {
        // Points at or beyond either end take the end value; with x {1, 2, 4} and y {10, 20, 0},
        // -5 gives 10 and 1e9 gives 0.
        if (xi[j] <= x[0])
            result[j] = y[0];
        else if (xi[j] >= x[n - 1])
            result[j] = y[n - 1];
        else
            for (std::size_t k = 1; k < n; ++k)
                if (x[k - 1] <= xi[j] && xi[j] <= x[k])
                    result[j] = (y[k] - y[k - 1]) / (x[k] - x[k - 1]) * (xi[j] - x[k - 1]) + y[k - 1];
    }
    return result;
}

// M holds the second derivatives at the knots. M[0] and M[n - 1] stay zero, which gives the
// natural end conditions, and only the interior values are solved for.
std::vector<double> scanSpline (const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& xi)
{
    const std::size_t n = x.size();
    // h[i] is the width of interval i. s[i] is the slope of the interval ending at x[i], and s[0]
    // is never used.
    std::vector<double> h (n - 1), s (n, 0.0), M (n, 0.0);
    for (std::size_t i = 0; i + 1 < n; ++i)
        h[i] = x[i + 1] - x[i];
    for (std::size_t i = 1; i < n; ++i)
        s[i] = (y[i] - y[i - 1]) / (x[i] - x[i - 1]);

    // Full matrix over rows and columns 1 .. n-2 (index 0 unused).
    std::vector<std::vector<double>> A (n, std::vector<double> (n, 0.0));
    std::vector<double> rhs (n, 0.0);
    // Builds the tridiagonal system. For x {0, 1, 2} and y {0, 1, 0}, h is {1, 1} and s[1], s[2]
    // are 1, -1, so the single row is 4 M[1] = 6 * (-2), giving M[1] = -3. With two points the
    // loop is skipped and M stays zero.
    for (std::size_t r = 1; r + 1 < n; ++r)
    {
        if (r > 1)
            A[r][r - 1] = h[r - 1];
        A[r][r] = 2.0 * (h[r - 1] + h[r]);
        if (r + 2 < n)
            A[r][r + 1] = h[r];
        rhs[r] = 6.0 * (s[r + 1] - s[r]);
    }
    // Forward elimination without row exchanges subtracts row r from row r + 1 to clear A[r +
    // 1][r]. For increasing abscissae every diagonal entry is a positive sum of widths.
    for (std::size_t r = 1; r + 2 < n; ++r)
    {
        const double factor = A[r + 1][r] / A[r][r];
        for (std::size_t c = 1; c + 1 < n; ++c)
            A[r + 1][c] = A[r + 1][c] - factor * A[r][c];
        rhs[r + 1] = rhs[r + 1] - factor * rhs[r];
    }
    // r is unsigned. The test r >= 1 stops the loop after row 1, and n >= 3 keeps it from starting
    // when n - 2 would wrap below zero for fewer than two points.
    for (std::size_t r = n - 2; r >= 1 && n >= 3; --r)
    {
        double sum = 0.0;
        // After elimination each row has nonzero entries only from its diagonal onward, so only
        // columns above r contribute.
        for (std::size_t c = r + 1; c + 1 < n; ++c)
            sum += A[r][c] * M[c];
        M[r] = (rhs[r] - sum) / A[r][r];
    }

    std::vector<double> result (xi.size(), 0.0);
    // As in scanLinear, the last matching interval wins. Points outside [x[0], x[n - 1]], and the
    // NaN, keep 0.0, so the spline is expected to give zero there rather than clamp.
    for (std::size_t j = 0; j < xi.size(); ++j)
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (x[i] <= xi[j] && xi[j] <= x[i + 1])
            {
                // The cubic is written in powers of d from the left knot. For the three-point
                // case, interval 0 has M 0 and -3 and h 1, which gives -0.5 d^3 + 1.5 d; at d =
                // 0.5 that is 0.6875.
                const double d = xi[j] - x[i];
                result[j] = (M[i + 1] - M[i]) / (6.0 * h[i]) * (d * d * d) + (M[i] * 0.5) * (d * d)
                            + ((y[i + 1] - y[i]) / h[i] - (2.0 * h[i] * M[i] + h[i] * M[i + 1]) / 6.0) * d + y[i];
            }
    return result;
}

// The result must be a 1-by-n row. Each ASSERT returns from this helper at the first mismatch, so
// a wrong curve reports once rather than at every point.
void expectBitIdentical (const Matrix& got, const std::vector<double>& expected)
{
    ASSERT_EQ (got.rows(), 1u);
    ASSERT_EQ (got.cols(), expected.size());
    for (std::size_t j = 0; j < expected.size(); ++j)
    {
        if (std::isnan (expected[j]))
            ASSERT_TRUE (std::isnan (got[j])) << "point " << j;
        else
            ASSERT_EQ (got[j], expected[j]) << "point " << j;
    }
}

struct RandomCurve
{
    std::vector<double> x, y, xi;
};

// Increasing abscissae with uneven spacing, smooth-ish values, and
// evaluation points that include every abscissa, points outside the data
// and a NaN.
RandomCurve randomCurve (std::size_t n, std::size_t m, unsigned seed, bool sortedPoints)
{
    // The generator is seeded per call, so each case produces the same curve on every run.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> step (0.01, 3.0), value (-20.0, 20.0);

    RandomCurve c;
    // Steps are at least 0.01, so the abscissae strictly increase from a random start in [-20,
    // 20).
    double position = value (generator);
    for (std::size_t i = 0; i < n; ++i)
    {
        c.x.push_back (position);
        c.y.push_back (value (generator));
        position += step (generator);
    }

    // The range reaches one unit past each end, so some points fall outside the data.
    std::uniform_real_distribution<double> inside (c.x.front() - 1.0, c.x.back() + 1.0);
    for (std::size_t j = 0; j < m; ++j)
        c.xi.push_back (inside (generator));
    // Every abscissa is added as an evaluation point, which exercises exact ties with knots and
    // interval ends.
    c.xi.insert (c.xi.end(), c.x.begin(), c.x.end());

    // The NaN is appended only after sorting or shuffling, so std::sort never compares it and it
    // is always the last point.
    if (sortedPoints)
        std::sort (c.xi.begin(), c.xi.end());
    else
        std::shuffle (c.xi.begin(), c.xi.end(), generator);

    c.xi.push_back (nan);
    return c;
}

TEST (Interp1, FastSearchMatchesFullScanBitForBit)
{
    struct Case
    {
        std::size_t points, evaluations;
        bool sortedPoints;
    };

    const Case cases[] = {
        { 2, 40, true },
        { 3, 40, false },
        { 7, 200, true },
        { 60, 1000, false },
        { 180, 4000, true },
        { 180, 4000, false },
    };

    // The seed advances per case, so each case draws a different curve.
    unsigned seed = 5;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.points) + " points, " + (c.sortedPoints ? "sorted" : "shuffled"));
        const auto curve = randomCurve (c.points, c.evaluations, seed++, c.sortedPoints);
        const auto x = Matrix::row (curve.x), y = Matrix::row (curve.y), xi = Matrix::row (curve.xi);

        expectBitIdentical (interp1 (x, y, xi, "linear"), scanLinear (curve.x, curve.y, curve.xi));
        expectBitIdentical (interp1 (x, y, xi, "spline"), scanSpline (curve.x, curve.y, curve.xi));
    }
}

// Abscissae that are not increasing keep the results of the full scan.
TEST (Interp1, UnsortedAbscissaeKeepScanResults)
{
    // The curve has 40 points, 300 random evaluation points, the 40 abscissae and the NaN.
    auto curve = randomCurve (40, 300, 99, true);
    std::mt19937 generator (4);
    std::vector<std::size_t> order (curve.x.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The first and last indices are excluded from the shuffle. The smallest and largest abscissae
    // therefore stay at the ends, which keeps the clamping of outside points unchanged while the
    // interior order is scrambled.
    std::shuffle (order.begin() + 1, order.end() - 1, generator);

    std::vector<double> x, y;
    for (auto i : order)
        x.push_back (curve.x[i]), y.push_back (curve.y[i]);

    const auto xm = Matrix::row (x), ym = Matrix::row (y), xi = Matrix::row (curve.xi);
    expectBitIdentical (interp1 (xm, ym, xi, "linear"), scanLinear (x, y, curve.xi));

    // The spline through shuffled points is not meaningful, but still the scan's.
    const auto spline = interp1 (xm, ym, xi, "spline");
    // With out-of-order abscissae some widths are negative, so the pivots are no longer sums of
    // positive widths. Only finite reference values are compared.
    const auto expected = scanSpline (x, y, curve.xi);
    for (std::size_t j = 0; j < expected.size(); ++j)
    {
        if (std::isfinite (expected[j]))
        {
            ASSERT_EQ (spline[j], expected[j]) << j;
        }
    }
}

// At the repeated abscissa 1.0, the point takes the value 5 of the following interval. At 1.5 it
// gets 5 + 2 * 0.5 = 6.
TEST (Interp1, RepeatedAbscissaTakesFollowingInterval)
{
    const std::vector<double> x { 0.0, 1.0, 1.0, 2.0 }, y { 0.0, 1.0, 5.0, 7.0 };
    const std::vector<double> xi { 0.5, 1.0, 1.5 };
    const auto result = interp1 (Matrix::row (x), Matrix::row (y), Matrix::row (xi), "linear");
    expectBitIdentical (result, scanLinear (x, y, xi));
    EXPECT_EQ (result[1], 5.0);
    EXPECT_EQ (result[2], 6.0);
}

//==============================================================================
TEST (Interp1, LinearEdgeCases)
{
    const Matrix x { 1.0, 2.0, 4.0 }, y { 10.0, 20.0, 0.0 };

    struct Case
    {
        double at, expected;
    };

    // For example, 3.0 lies in [2, 4] with slope -10, giving 20 - 10 = 10. Minus infinity clamps
    // to the first value.
    const Case cases[] = {
        { -5.0, 10.0 },
        { 1.0, 10.0 },
        { 1.5, 15.0 },
        { 2.0, 20.0 },
        { 3.0, 10.0 },
        { 4.0, 0.0 },
        { 1e9, 0.0 },
        { -std::numeric_limits<double>::infinity(), 10.0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (interp1 (x, y, Matrix { c.at }, "linear")[0], c.expected) << "at " << c.at;

    // With one point, every evaluation point gets its value, whether below, at or above it.
    const auto single = interp1 (Matrix { 3.0 }, Matrix { 8.0 }, Matrix { -1.0, 3.0, 7.0 }, "linear");
    EXPECT_EQ (single, (Matrix { 8.0, 8.0, 8.0 }));
}

TEST (Interp1, SplineThroughThreePoints)
{
    const Matrix x { 0.0, 1.0, 2.0 }, y { 0.0, 1.0, 0.0 };
    // The points -0.1 and 2.1 lie outside the data and come out as 0.0. The point 1.5 mirrors 0.5
    // about the peak.
    const auto result = interp1 (x, y, Matrix { -0.1, 0.0, 0.5, 1.0, 1.5, 2.0, 2.1 }, "spline");

    // M[1] = -3: on [0, 1] the spline is -0.5 d^3 + 1.5 d.
    EXPECT_EQ (result, (Matrix { 0.0, 0.0, 0.6875, 1.0, 0.6875, 0.0, 0.0 }));
}

TEST (Interp1, SplineReproducesStraightLines)
{
    const Matrix x { 0.0, 0.3, 1.7, 2.0, 5.5, 9.0 };
    Matrix y (1, 6);
    for (std::size_t i = 0; i < 6; ++i)
        y[i] = 2.0 * x[i] - 1.0;

    const auto xi = Matrix { 0.0, 0.1, 1.0, 3.3, 8.99, 9.0 };
    // Collinear data make every right-hand side 6 * (s[r+1] - s[r]) zero up to rounding, so M is
    // near zero and only the linear term is left. The values are therefore compared within 1e-12
    // rather than exactly.
    const auto result = interp1 (x, y, xi, "spline");
    for (std::size_t j = 0; j < xi.size(); ++j)
        EXPECT_NEAR (result[j], 2.0 * xi[j] - 1.0, 1e-12) << xi[j];

    // Two points give the straight line through them.
    const auto two = interp1 (Matrix { 1.0, 3.0 }, Matrix { 4.0, 0.0 }, Matrix { 1.5, 2.0, 3.0 }, "spline");
    // With no interior equations M is zero, leaving slope -2 from 4: 1.5 gives 3 and 2.0 gives 2.
    EXPECT_EQ (two, (Matrix { 3.0, 2.0, 0.0 }));
}

TEST (Interp1, SplineFollowsSmoothCurve)
{
    // A sine sampled every 0.1 is reproduced far more closely than linearly.
    const std::size_t n = 64;
    Matrix x (1, n), y (1, n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = 0.1 * double (i), y[i] = std::sin (x[i]);

    // The evaluation points run from 0.5 to 5.475, inside the data range 0 to 6.3.
    Matrix xi (1, 200);
    for (std::size_t j = 0; j < 200; ++j)
        xi[j] = 0.5 + 0.025 * double (j);

    const auto result = interp1 (x, y, xi, "spline");
    for (std::size_t j = 0; j < 200; ++j)
        ASSERT_NEAR (result[j], std::sin (xi[j]), 2e-5) << xi[j];
}

TEST (Interp1, ShapesAndUnknownMethod)
{
    Matrix columnX (3, 1), columnY (3, 1), columnXi (4, 1);
    for (std::size_t i = 0; i < 3; ++i)
        columnX[i] = double (i), columnY[i] = double (2 * i);
    for (std::size_t j = 0; j < 4; ++j)
        columnXi[j] = 0.5 * double (j);

    for (const char* method : { "linear", "spline" })
    {
        // Column inputs still give a 1-by-4 row. The last point, 1.5, lies on y = 2x and gives 3.
        const auto result = interp1 (columnX, columnY, columnXi, method);
        EXPECT_EQ (result.rows(), 1u) << method;
        EXPECT_EQ (result.cols(), 4u) << method;
        EXPECT_EQ (result[3], 3.0) << method;
    }

    // Method names must match exactly, including case and with no trailing space. Any other name
    // yields a single zero.
    for (const char* method : { "Linear", "cubic", "", "spline " })
        EXPECT_EQ (interp1 (columnX, columnY, columnXi, method), Matrix (1, 1, 0.0)) << method;
}

// Fewer than two points or values than abscissae must not read past the data.
TEST (Interp1, DegenerateDataStaysInsideArrays)
{
    const Matrix xi { 0.0, 1.0 };
    EXPECT_EQ (interp1 (Matrix (1, 0), Matrix (1, 0), xi, "linear"), (Matrix { 0.0, 0.0 }));
    EXPECT_EQ (interp1 (Matrix (1, 0), Matrix (1, 0), xi, "spline"), (Matrix { 0.0, 0.0 }));
    EXPECT_EQ (interp1 (Matrix { 1.0 }, Matrix { 5.0 }, xi, "spline"), (Matrix { 0.0, 0.0 }));
    // With three abscissae but only two values, 0.5 gives 3.5, and 3.0 above the data yields the
    // last value given, 4.0.
    EXPECT_EQ (interp1 (Matrix { 0.0, 1.0, 2.0 }, Matrix { 3.0, 4.0 }, Matrix { 0.5, 3.0 }, "linear"), (Matrix { 3.5, 4.0 }));
}

//==============================================================================
TEST (Polyval, HornerAtComplexPoints)
{
    // Coefficients run from the highest power down, so this is z^2 + 2z + 3. At 2 it gives 11, at
    // i it gives 2 + 2i, and the result keeps the 2-by-2 shape of x.
    const Matrix p { 1.0, 2.0, 3.0 };
    ComplexMatrix x (2, 2);
    x[0] = { 2.0, 0.0 };
    x[1] = { 0.0, 1.0 };
    x[2] = { 0.0, 0.0 };
    x[3] = { -1.0, 1.0 };

    const auto value = polyval (p, x);
    ASSERT_EQ (value.rows(), 2u);
    ASSERT_EQ (value.cols(), 2u);
    EXPECT_EQ (value[0], Complex (11.0, 0.0));
    EXPECT_EQ (value[1], Complex (2.0, 2.0));
    EXPECT_EQ (value[2], Complex (3.0, 0.0));
    EXPECT_EQ (value[3], Complex (1.0, 0.0)); // (-1+i)^2 + 2(-1+i) + 3 = -2i - 2 + 2i + 3

    Matrix column (3, 1);
    column[0] = 1.0, column[1] = 2.0, column[2] = 3.0;
    // A column of coefficients gives the same values as a row.
    EXPECT_EQ (polyval (column, x), value);

    // A single coefficient is a constant polynomial, so every entry gets its value.
    EXPECT_EQ (polyval (Matrix { 4.0 }, x), ComplexMatrix (2, 2, Complex (4.0, 0.0)));
}

TEST (Polyval, MatrixOfCoefficientsIsReported)
{
    test::StderrCapture capture;
    // The 2-by-2 coefficient matrix is rejected with the message, and the result is a 1-by-1
    // matrix.
    const auto value = polyval (Matrix (2, 2, 1.0), ComplexMatrix { 1.0, 2.0, 3.0 });
    EXPECT_EQ (capture.text(), "polyval: first argument must be a vector\n");
    EXPECT_EQ (value, ComplexMatrix (1, 1));
}

TEST (Freqz, MatchesTransferFunctionInNegativePowers)
{
    const double fs = 48000.0;
    const Matrix b { 0.2, -0.3, 0.15 }, a { 1.0, -1.1, 0.4 };
    const Matrix f { 0.0, 100.0, 1000.0, 12000.0, 23999.0, 24000.0 };

    const auto response = freqz (b, a, f, fs);
    ASSERT_EQ (response.cols(), f.size());
    for (std::size_t k = 0; k < f.size(); ++k)
    {
        // e^(-j 2 pi f / fs) is z^-1 on the unit circle. The list of frequencies runs up to 24000
        // Hz, half the sampling rate.
        const Complex zInverse = std::polar (1.0, -2.0 * std::numbers::pi * f[k] / fs);
        const Complex expected = (b[0] + b[1] * zInverse + b[2] * zInverse * zInverse)
                                 / (a[0] + a[1] * zInverse + a[2] * zInverse * zInverse);
        EXPECT_NEAR (std::abs (response[k] - expected), 0.0, 1e-13) << f[k] << " Hz";
    }

    // At 0 Hz: (b0 + b1 + b2) / (a0 + a1 + a2).
    EXPECT_NEAR (response[0].real(), 0.05 / 0.3, 1e-15);
}

TEST (Freqz, SimpleSectionsAndShape)
{
    Matrix f (3, 1);
    f[0] = 0.0, f[1] = 1000.0, f[2] = 12000.0;

    // When numerator equals denominator, every frequency gives exactly 1. The response takes the
    // 3-by-1 shape of f.
    const auto unity = freqz (Matrix { 1.0, 0.0, 0.0 }, Matrix { 1.0, 0.0, 0.0 }, f, 48000.0);
    ASSERT_EQ (unity.rows(), 3u);
    for (auto v : unity)
        EXPECT_EQ (v, Complex (1.0, 0.0));

    // At a quarter of the sampling rate z^-1 is -i, so 1 + z^-1 is 1 - i.
    const auto quarter = freqz (Matrix { 1.0, 1.0, 0.0 }, Matrix { 1.0, 0.0, 0.0 }, Matrix { 12000.0 }, 48000.0);
    EXPECT_NEAR (quarter[0].real(), 1.0, 1e-15);
    EXPECT_NEAR (quarter[0].imag(), -1.0, 1e-15);

    // A zero denominator gives NaN, as complex division by zero does.
    const auto pole = freqz (Matrix { 1.0, 0.0 }, Matrix { 1.0, -1.0 }, Matrix { 0.0 }, 48000.0);
    // Here the denominator 1 - z^-1 is 0 at 0 Hz.
    EXPECT_TRUE (std::isnan (pole[0].real()) && std::isnan (pole[0].imag()));
}

// polyval's misuse inside freqz is reported the same way and leaves a
// zero response of the frequencies' shape instead of reading past the
// one-element quotient.
TEST (Freqz, MatrixOfCoefficientsIsReported)
{
    test::StderrCapture capture;
    const auto response = freqz (Matrix (2, 2, 1.0), Matrix { 1.0, 0.0 }, Matrix { 0.0, 10.0, 20.0 }, 48000.0);
    EXPECT_EQ (capture.text(), "polyval: first argument must be a vector\n");
    // The response has the 1-by-3 shape of the frequencies and holds zeros.
    EXPECT_EQ (response, ComplexMatrix (1, 3));
}

} // namespace
} // namespace kelvo
