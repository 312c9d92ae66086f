/*
 * Checks the matrix helpers: construction, allocation failure for huge sizes, conversions from
 * complex values, element-wise and scalar arithmetic, complex exp and log, and the vector
 * operations max, diff, fftshift, circshift and shiftWithZeros. Most tests walk a table of cases
 * under SCOPED_TRACE, so a failure names its case. valuesOf and expectShape check contents and
 * dimensions separately. StderrCapture checks the messages printed for unsupported arguments.
 */
#include "numeric/Operations.h"
#include "StderrCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

// The values are flattened into a vector, so EXPECT_EQ compares contents without regard to shape.
std::vector<double> valuesOf (const Matrix& m) { return m.values(); }

struct Shape
{
    std::size_t rows, cols;
};

// EXPECT rather than ASSERT is used, so a wrong row count and a wrong column count are both
// reported.
void expectShape (const Matrix& m, Shape s)
{
    EXPECT_EQ (m.rows(), s.rows);
    EXPECT_EQ (m.cols(), s.cols);
}

//==============================================================================
TEST (Construction, ZerosNeverEmptyOnesKeepsDimensions)
{
    struct Case
    {
        std::size_t rows, cols;
        Shape zerosShape, onesShape;
    };

    // zeros raises each zero dimension to 1 (0 x 5 becomes 1 x 5, 0 x 0 becomes 1 x 1), while ones
    // keeps the requested dimensions.
    const Case cases[] = {
        { 0, 5, { 1, 5 }, { 0, 5 } },
        { 3, 0, { 3, 1 }, { 3, 0 } },
        { 0, 0, { 1, 1 }, { 0, 0 } },
        { 1, 0, { 1, 1 }, { 1, 0 } },
        { 2, 3, { 2, 3 }, { 2, 3 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::to_string (c.rows) + " x " + std::to_string (c.cols));

        const auto z = zeros (c.rows, c.cols);
        expectShape (z, c.zerosShape);
        for (double v : z)
            EXPECT_EQ (v, 0.0);

        const auto o = ones (c.rows, c.cols);
        expectShape (o, c.onesShape);
        for (double v : o)
            EXPECT_EQ (v, 1.0);
    }
}

TEST (Construction, ZerosLikeKeepsEmptyShapes)
{
    // Unlike zeros, zerosLike keeps a zero row count.
    const auto z = zerosLike (Matrix (0, 4));
    EXPECT_EQ (z.rows(), 0u);
    EXPECT_EQ (z.cols(), 4u);

    const auto c = zerosLike (ComplexMatrix (3, 2, Complex (1.0, 2.0)));
    EXPECT_EQ (c.rows(), 3u);
    EXPECT_EQ (c.cols(), 2u);
    // Every entry is reset to the zero complex value, whatever the source held.
    for (auto v : c)
        EXPECT_EQ (v, Complex {});
}

// Sizes whose element count overflows 64 bits, or whose byte size cannot be
// addressed, are allocation failures: never a matrix that reports more
// elements than it holds, never another exception.
TEST (Construction, SizesBeyondTheAddressSpaceThrowBadAlloc)
{
    constexpr std::size_t p = 1;
    const struct
    {
        std::size_t rows, cols;
    } sizes[] = {
        { 1, p << 62 },          // 2^62 doubles: more bytes than addressable
        { p << 33, p << 31 },    // 2^64 elements: wraps to 0 when multiplied
        { p << 32, (p << 32) + 1 },
        { std::numeric_limits<std::size_t>::max(), 2 },
        { 3, std::numeric_limits<std::size_t>::max() / 2 },
    };

    for (const auto& s : sizes)
    {
        SCOPED_TRACE (std::to_string (s.rows) + " x " + std::to_string (s.cols));
        // Every constructor path must throw, including the complex fill and IndexMatrix.
        EXPECT_THROW (zeros (s.rows, s.cols), std::bad_alloc);
        EXPECT_THROW (ones (s.rows, s.cols), std::bad_alloc);
        EXPECT_THROW (Matrix (s.rows, s.cols), std::bad_alloc);
        EXPECT_THROW (ComplexMatrix (s.rows, s.cols, Complex (1.0, 0.0)), std::bad_alloc);
        EXPECT_THROW (IndexMatrix (s.rows, s.cols), std::bad_alloc);
    }
}

TEST (Construction, LinspaceSpacingAndEnds)
{
    // 2049 points over 24000 give a step of 24000 / 2048 = 11.71875, and the last point must land
    // on 24000.
    const auto grid = linspace (0.0, 24000.0, 2049);
    expectShape (grid, { 1, 2049 });
    EXPECT_EQ (grid[0], 0.0);
    EXPECT_DOUBLE_EQ (grid[1] - grid[0], 11.71875);
    EXPECT_DOUBLE_EQ (grid[2048], 24000.0);

    // An integer grid must produce each integer exactly.
    const auto time = linspace (0.0, 4095.0, 4096);
    for (std::size_t i = 0; i < 4096; ++i)
        ASSERT_EQ (time[i], static_cast<double> (i));

    // Equal ends repeat the value, and a count of zero gives an empty result.
    EXPECT_EQ (valuesOf (linspace (5.0, 5.0, 4)), (std::vector<double> { 5, 5, 5, 5 }));
    EXPECT_EQ (linspace (0.0, 1.0, 0).size(), 0u);
}

TEST (Construction, LinspaceOfOnePointIsNotANumber)
{
    const auto single = linspace (0.0, 1.0, 1);
    expectShape (single, { 1, 1 });
    EXPECT_TRUE (std::isnan (single[0]));
}

// A descending request runs from a down to b, like an ascending one runs up.
TEST (Construction, LinspaceDescendingStartsAtFirstArgument)
{
    // The step is -0.5, and the first element is the first argument.
    EXPECT_EQ (valuesOf (linspace (2.0, 1.0, 3)), (std::vector<double> { 2.0, 1.5, 1.0 }));

    const auto down = linspace (10.0, -10.0, 5);
    EXPECT_EQ (valuesOf (down), (std::vector<double> { 10, 5, 0, -5, -10 }));
}

TEST (Construction, ConversionsKeepShapeAndValues)
{
    const ComplexMatrix z { { 3.0, 4.0 }, { -1.0, 0.0 }, { 0.0, -2.0 } };

    const auto magnitudes = abs (z);
    const auto phases = angle (z);
    const auto parts = real (z);

    EXPECT_EQ (valuesOf (magnitudes), (std::vector<double> { 5.0, 1.0, 2.0 }));
    EXPECT_EQ (valuesOf (parts), (std::vector<double> { 3.0, -1.0, 0.0 }));
    // The angle of -1 is exactly pi, and the angle of -2i is exactly -pi/2.
    EXPECT_DOUBLE_EQ (phases[0], std::atan2 (4.0, 3.0));
    EXPECT_EQ (phases[1], std::numbers::pi);
    EXPECT_EQ (phases[2], -std::numbers::pi / 2);

    // toComplex keeps a column as a column.
    const Matrix column (2, 1, 7.0);
    const auto complexColumn = toComplex (column);
    EXPECT_EQ (complexColumn.rows(), 2u);
    EXPECT_EQ (complexColumn.cols(), 1u);
    EXPECT_EQ (complexColumn[1], Complex (7.0, 0.0));
}

//==============================================================================
TEST (Arithmetic, ElementWiseProductsTakeFirstShape)
{
    Matrix a (3, 1);
    a[0] = 1.0, a[1] = -2.0, a[2] = 0.5;
    const Matrix b { 4.0, 5.0, 6.0 };

    // a is 3-by-1 and b is 1-by-3. The product has a's three rows, and the elements are paired by
    // position.
    const auto p = times (a, b);
    EXPECT_EQ (p.rows(), 3u);
    EXPECT_EQ (valuesOf (p), (std::vector<double> { 4.0, -10.0, 3.0 }));

    const ComplexMatrix z { { 1.0, 2.0 }, { 0.0, 1.0 }, { -3.0, 0.5 } };
    const auto pz = times (z, z);
    // (1 + 2i)^2 = -3 + 4i, i^2 = -1, and (-3 + 0.5i)^2 = 8.75 - 3i.
    EXPECT_EQ (pz[0], Complex (-3.0, 4.0));
    EXPECT_EQ (pz[1], Complex (-1.0, 0.0));
    EXPECT_EQ (pz[2], Complex (8.75, -3.0));

    const auto mixed = times (a, z);
    EXPECT_EQ (mixed.rows(), 3u);
    EXPECT_EQ (mixed[0], Complex (1.0, 2.0));
    // (-2)(0 + 1i) has real part -2 * 0 = -0.0. Complex equality also treats it as equal to 0.0,
    // so the sign of zero is not checked.
    EXPECT_EQ (mixed[1], Complex (-0.0, -2.0));
    EXPECT_EQ (mixed[2], Complex (-1.5, 0.25));
}

TEST (Arithmetic, ScalarOperators)
{
    const Matrix m { 1.0, -2.0, 4.0 };
    EXPECT_EQ (valuesOf (m * 2.0), (std::vector<double> { 2.0, -4.0, 8.0 }));
    EXPECT_EQ (valuesOf (0.5 * m), (std::vector<double> { 0.5, -1.0, 2.0 }));
    EXPECT_EQ (valuesOf (m / 4.0), (std::vector<double> { 0.25, -0.5, 1.0 }));

    const ComplexMatrix z { { 2.0, -4.0 } };
    EXPECT_EQ ((z * 0.5)[0], Complex (1.0, -2.0));
    EXPECT_EQ ((z / 2.0)[0], Complex (1.0, -2.0));

    // A complex scalar times a real matrix gives a complex matrix: (2 - 3i)(-2) = -4 + 6i.
    const auto c = Complex (2.0, -3.0) * m;
    EXPECT_EQ (c[1], Complex (-4.0, 6.0));

    const auto divided = Matrix { 1.0 } / 0.0;
    // Dividing by a scalar 0.0 is not caught and gives infinity.
    EXPECT_TRUE (std::isinf (divided[0]));
}

TEST (Arithmetic, RdivideScaledQuotient)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    struct Case
    {
        Complex a, b;
        Complex expected; // NaN parts mean "not a number"
    };

    // (1 + 2i)/(3 + 4i) = (11 + 2i)/25 = 0.44 + 0.08i. A zero divisor, a NaN part in the divisor,
    // or an infinity in both parts gives NaN in both parts. An infinite real divisor gives zero.
    const Case cases[] = {
        { { 1, 0 }, { 0, 2 }, { 0, -0.5 } },
        { { 1, 2 }, { 3, 4 }, { 0.44, 0.08 } },
        { { 4, 2 }, { 2, 0 }, { 2, 1 } },
        { { -1, 1 }, { 1, -1 }, { -1, 0 } },
        { { 1, 1 }, { 0, 0 }, { nan, nan } },
        { { 0, 0 }, { 0, 0 }, { nan, nan } },
        { { 1, 0 }, { nan, 1 }, { nan, nan } },
        { { 1, 0 }, { 1, nan }, { nan, nan } },
        { { 5, 5 }, { inf, 0 }, { 0, 0 } },
        { { 1, 0 }, { inf, inf }, { nan, nan } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.a << " / " << c.b);
        const auto q = rdivide (c.a, c.b);

        // Each part is checked on its own, and an expected NaN accepts any NaN.
        for (auto [got, want] : { std::pair { q.real(), c.expected.real() }, std::pair { q.imag(), c.expected.imag() } })
        {
            if (std::isnan (want))
                EXPECT_TRUE (std::isnan (got)) << got;
            else
                EXPECT_NEAR (got, want, 1e-15);
        }
    }

    // The element-wise form applies the same quotient and keeps a's shape.
    ComplexMatrix a (2, 1);
    a[0] = { 1, 0 };
    a[1] = { 1, 1 };
    const ComplexMatrix b { { 0, 2 }, { 0, 0 } };
    // a is 2-by-1 and b is a row. The quotient keeps a's rows, and the zero divisor again yields
    // NaN.
    const auto q = rdivide (a, b);
    EXPECT_EQ (q.rows(), 2u);
    EXPECT_EQ (q[0], Complex (0, -0.5));
    EXPECT_TRUE (std::isnan (q[1].real()) && std::isnan (q[1].imag()));
}

TEST (Arithmetic, ExpAndLog)
{
    const ComplexMatrix z { { 0.0, 0.0 }, { -1.0, 0.0 }, { 3.0, 4.0 }, { 0.0, 0.0 } };
    const auto l = log (z);

    // log(0) is minus infinity with imaginary part 0, and log(-1) is i pi.
    EXPECT_EQ (l[0].real(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ (l[0].imag(), 0.0);
    EXPECT_EQ (l[1], Complex (0.0, std::numbers::pi));
    EXPECT_DOUBLE_EQ (l[2].real(), std::log (5.0));
    EXPECT_DOUBLE_EQ (l[2].imag(), std::atan2 (4.0, 3.0));

    const auto back = exp (l);
    // exp of minus infinity returns exactly zero, so the round trip of 0 is exact.
    EXPECT_EQ (back[0], Complex (0.0, 0.0));
    EXPECT_NEAR (back[2].real(), 3.0, 1e-14);
    EXPECT_NEAR (back[2].imag(), 4.0, 1e-14);

    // e^(1 + i pi/2) = e * i.
    const auto e = exp (ComplexMatrix { { 1.0, std::numbers::pi / 2 } });
    EXPECT_NEAR (e[0].real(), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ (e[0].imag(), std::numbers::e);
}

//==============================================================================
TEST (VectorOperations, MaxSkipsNotANumberAfterTheFirst)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();

    // A NaN in the first position is returned, while a NaN further on is passed over. An empty
    // matrix also gives NaN.
    EXPECT_TRUE (std::isnan (max (Matrix { nan, 1.0, 2.0 })));
    EXPECT_EQ (max (Matrix { 1.0, nan, 2.0 }), 2.0);
    EXPECT_EQ (max (Matrix { -3.0, -1.0, -2.0 }), -1.0);
    EXPECT_TRUE (std::isnan (max (Matrix (1, 0)))) << "an empty matrix has no largest element";
}

TEST (VectorOperations, DiffShapes)
{
    // A row of three gives a row of two differences.
    const auto row = diff (Matrix { 1.0, 4.0, 9.0 });
    EXPECT_EQ (row.rows(), 1u);
    EXPECT_EQ (valuesOf (row), (std::vector<double> { 3.0, 5.0 }));

    Matrix column (3, 1);
    column[0] = 2.0, column[1] = 1.0, column[2] = 5.0;
    const auto dc = diff (column);
    EXPECT_EQ (dc.rows(), 2u);
    EXPECT_EQ (dc.cols(), 1u);
    EXPECT_EQ (valuesOf (dc), (std::vector<double> { -1.0, 4.0 }));

    // A true matrix is not a supported argument, but must stay inside its arrays.
    const auto wide = diff (Matrix (2, 5, 1.0));
    EXPECT_EQ (wide.rows(), 1u);
    EXPECT_EQ (wide.cols(), 1u);
}

TEST (VectorOperations, DiffOfSingleElementReportsOnStandardError)
{
    // A single element, a 1-by-0 matrix and a 0-by-0 matrix each print the message and give a
    // one-element result.
    for (const auto& x : { Matrix { 3.0 }, Matrix (1, 0), Matrix (0, 0) })
    {
        test::StderrCapture capture;
        const auto d = diff (x);
        EXPECT_EQ (capture.text(), "diff(): X has to be a vector or a matrix\n");
        EXPECT_EQ (d.size(), 1u);
    }

    // Two elements give one difference with nothing printed.
    test::StderrCapture quiet;
    diff (Matrix { 1.0, 2.0 });
    EXPECT_EQ (quiet.text(), "");
}

TEST (VectorOperations, FftshiftSwapsHalvesAndIsItsOwnInverse)
{
    const Matrix x { 0.0, 1.0, 2.0, 3.0 };
    const auto once = fftshift (x);
    // For an even length the halves swap, so a second shift restores the input.
    EXPECT_EQ (valuesOf (once), (std::vector<double> { 2.0, 3.0, 0.0, 1.0 }));
    EXPECT_EQ (fftshift (once), x);

    ComplexMatrix z (6, 1);
    for (std::size_t i = 0; i < 6; ++i)
        z[i] = Complex (double (i), -double (i));
    const auto shifted = fftshift (z);
    EXPECT_EQ (shifted.rows(), 6u);
    // For six elements the shift moves z[3] to the front and z[2] to the back.
    EXPECT_EQ (shifted[0], Complex (3.0, -3.0));
    EXPECT_EQ (shifted[5], Complex (2.0, -2.0));
    EXPECT_EQ (fftshift (shifted), z);
}

TEST (VectorOperations, CircshiftAndShiftWithZeros)
{
    const Matrix x { 1.0, 2.0, 3.0, 4.0 };

    struct Case
    {
        long long k;
        std::vector<double> circular, zeroFilled;
    };

    // A positive k moves elements right and a negative k moves them left. Circular shifts reduce k
    // modulo 4, so 9 acts as 1, -10 as -2 and -5 as -1. Zero-filled shifts of 4 or more empty the
    // row.
    const Case cases[] = {
        { 1, { 4, 1, 2, 3 }, { 0, 1, 2, 3 } },
        { -1, { 2, 3, 4, 1 }, { 2, 3, 4, 0 } },
        { -2, { 3, 4, 1, 2 }, { 3, 4, 0, 0 } },
        { 3, { 2, 3, 4, 1 }, { 0, 0, 0, 1 } },
        { 4, { 1, 2, 3, 4 }, { 0, 0, 0, 0 } },
        { -4, { 1, 2, 3, 4 }, { 0, 0, 0, 0 } },
        { -5, { 2, 3, 4, 1 }, { 0, 0, 0, 0 } },
        // Beyond the length: circular shifts wrap around, zero-filled ones empty out.
        { 9, { 4, 1, 2, 3 }, { 0, 0, 0, 0 } },
        { -10, { 3, 4, 1, 2 }, { 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("k = " + std::to_string (c.k));
        const auto circular = circshift (x, c.k);
        const auto zeroFilled = shiftWithZeros (x, c.k);
        expectShape (circular, { 1, 4 });
        expectShape (zeroFilled, { 1, 4 });
        EXPECT_EQ (valuesOf (circular), c.circular);
        EXPECT_EQ (valuesOf (zeroFilled), c.zeroFilled);
    }
}

TEST (VectorOperations, ShiftsReturnRowsExceptForZeroShift)
{
    Matrix column (3, 1);
    column[0] = 1.0, column[1] = 2.0, column[2] = 3.0;

    // A zero shift returns the input unchanged, keeping its column shape.
    EXPECT_EQ (circshift (column, 0), column);
    EXPECT_EQ (shiftWithZeros (column, 0), column);

    // Any nonzero shift returns a 1-by-3 row, even for a column input.
    const auto shifted = circshift (column, 1);
    expectShape (shifted, { 1, 3 });
    EXPECT_EQ (valuesOf (shifted), (std::vector<double> { 3, 1, 2 }));
    expectShape (shiftWithZeros (column, -1), { 1, 3 });

    // Shifting an empty 1-by-0 row leaves it 1-by-0.
    expectShape (circshift (Matrix (1, 0), 3), { 1, 0 });
}

} // namespace
} // namespace kelvo
