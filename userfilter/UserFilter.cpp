#include "userfilter/UserFilter.h"

#include "numeric/IntervalSearch.h"
#include "numeric/Operations.h"
#include "numeric/Parallel.h"
#include "numeric/Units.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kelvo
{

namespace
{
// Below this many bins per core, spreading the work costs more than it saves.
constexpr std::size_t binsPerThread = 4096;

// 10^(magDb / 20) e^(i theta), theta = (phiDeg / 360) 2 pi. The phase is
// turned into radians through the fraction of a turn, which rounds
// differently from degreesToRadians; filters of saved designs depend on it to
// the last bit.
Complex fromDbAndDegrees (double magDb, double phiDeg)
{
    const double theta = ((phiDeg / 360.0) * 2.0) * std::numbers::pi;
    const double m = dbToGain (magDb);
    return { m * std::cos (theta), m * std::sin (theta) };
}

void fillUserPoints (Complex* out, const double* F, const double* M, const double* P, std::size_t n,
                     std::uint64_t count, const Matrix& frequencies)
{
    const std::size_t numFrequencies = length (frequencies);

    if (count == 0 || n == 0)
    {
        std::fill (out, out + numFrequencies, Complex (1.0, 0.0));
        return;
    }

    if (count == 1)
    {
        std::fill (out, out + numFrequencies, fromDbAndDegrees (M[0], P[0]));
        return;
    }

    const IntervalSearch search (F, n);
    // Beyond the ends the values are held: their response is formed once.
    const Complex below = fromDbAndDegrees (M[0], P[0]);
    const Complex above = fromDbAndDegrees (M[n - 1], P[n - 1]);

    // Every bin on its own: the bins are shared out among the cores.
    parallelRanges (numFrequencies, binsPerThread, [&] (std::size_t begin, std::size_t end) {
        // The interval of the previous frequency, with its logarithms and slopes.
        std::size_t interval = 0;
        double lb = 0.0, slopeM = 0.0, slopeP = 0.0;

        for (std::size_t k = begin; k < end; ++k)
        {
            const double f = frequencies[k];

            if (f < F[0])
            {
                out[k] = below;
                continue;
            }
            if (f > F[n - 1])
            {
                out[k] = above;
                continue;
            }

            const auto j = search.lastIntervalContaining (f);
            if (j == 0)
            {
                out[k] = Complex (1.0, 0.0); // values out of order can leave f in no interval: 0 dB, 0 degrees
                continue;
            }

            const double logF = std::log10 (f);
            if (! std::isfinite (logF)) // 0 Hz takes the first value
            {
                out[k] = below;
                continue;
            }

            if (j != interval)
            {
                interval = j;
                double la = std::log10 (F[j - 1]);
                if (! std::isfinite (la))
                    la = -4.0; // a value at 0 Hz counts as one at 0.0001 Hz
                lb = std::log10 (F[j]);
                slopeM = (M[j - 1] - M[j]) / (la - lb);
                slopeP = (P[j - 1] - P[j]) / (la - lb);
            }

            out[k] = fromDbAndDegrees (M[j] - lb * slopeM + logF * slopeM, P[j] - lb * slopeP + logF * slopeP);
        }
    });
}

// Horner's scheme on three coefficients in descending powers, as polyval runs it.
Complex polyval3 (const double* p, Complex z)
{
    Complex y (p[0], 0.0);
    y = y * z;
    y.real (y.real() + p[1]);
    y = y * z;
    y.real (y.real() + p[2]);
    return y;
}

// Multiplies out[k] by the responses of the sections sectionAt (0) ..
// sectionAt (numSections - 1) at frequencies[k], each evaluated as freqz
// evaluates it. One pass over the frequencies: the point on the unit circle is
// formed once for all sections.
template <typename SectionAt>
void multiplyBySections (Complex* out, std::size_t numSections, SectionAt sectionAt, double fs,
                         const Matrix& frequencies)
{
    std::vector<std::array<double, 6>> coefficients; // b0 b1 b2 a0 a1 a2
    Matrix b, a;
    for (std::size_t i = 0; i < numSections; ++i)
    {
        const IirSection s = sectionAt (i);
        if (iirSectionCoefficients (b, a, s.type, s.freq, s.q, s.gain, fs))
            coefficients.push_back ({ b[0], b[1], b[2], a[0], a[1], a[2] });
    }

    if (coefficients.empty())
        return;

    parallelRanges (length (frequencies), binsPerThread, [&] (std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k)
        {
            const double w = (2.0 * std::numbers::pi * frequencies[k]) / fs;
            const Complex z (std::cos (w), std::sin (w));
            Complex product = out[k];
            for (const auto& c : coefficients)
                product *= rdivide (polyval3 (c.data(), z), polyval3 (c.data() + 3, z));
            out[k] = product;
        }
    });
}

int sectionType (std::uint64_t id)
{
    // IDs above 9 name no section type (and need not fit an int).
    return id <= 9 ? static_cast<int> (id) : 0;
}
} // namespace

void writeUserPointsResponse (ComplexMatrix& out, const Matrix& fi, const Matrix& mag, const Matrix& phi,
                              std::uint64_t count, const Matrix& frequencies)
{
    const std::size_t n = std::min ({ fi.size(), mag.size(), phi.size() });
    fillUserPoints (out.data(), fi.data(), mag.data(), phi.data(), n, count, frequencies);
}

ComplexMatrix userPointsResponse (const Matrix& fi, const Matrix& mag, const Matrix& phi,
                                  std::uint64_t count, const Matrix& frequencies)
{
    ComplexMatrix result (1, length (frequencies));
    writeUserPointsResponse (result, fi, mag, phi, count, frequencies);
    return result;
}

ComplexMatrix userPointsResponse (const std::vector<FrequencyValue>& values, const Matrix& frequencies)
{
    const std::size_t n = values.size();
    Matrix fi (1, n), mag (1, n), phi (1, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        fi[i] = values[i].freq;
        mag[i] = values[i].mag;
        phi[i] = values[i].phi;
    }
    return userPointsResponse (fi, mag, phi, n, frequencies);
}

void multiplyByIirSections (ComplexMatrix& out, const IndexMatrix& type, const Matrix& freq, const Matrix& q,
                            const Matrix& gain, double fs, const Matrix& frequencies)
{
    const std::size_t n = std::min ({ type.size(), freq.size(), q.size(), gain.size() });
    multiplyBySections (
        out.data(), n,
        [&] (std::size_t i) { return IirSection { sectionType (type[i]), freq[i], q[i], gain[i] }; },
        fs, frequencies);
}

ComplexMatrix iirSectionsResponse (const IndexMatrix& type, const Matrix& freq, const Matrix& q,
                                   const Matrix& gain, double fs, const Matrix& frequencies)
{
    ComplexMatrix result (1, length (frequencies), Complex (1.0, 0.0));
    multiplyByIirSections (result, type, freq, q, gain, fs, frequencies);
    return result;
}

ComplexMatrix iirSectionsResponse (const std::vector<IirSection>& sections, double fs, const Matrix& frequencies)
{
    ComplexMatrix result (1, length (frequencies), Complex (1.0, 0.0));
    multiplyBySections (
        result.data(), sections.size(), [&] (std::size_t i) { return sections[i]; }, fs, frequencies);
    return result;
}

} // namespace kelvo
