#include "userfilter/UserFilter.h"

#include "design/IntervalSearch.h"
#include "numeric/Operations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelvo
{

namespace
{
// 10^(magDb / 20) e^(i theta), theta = (phiDeg / 360) 2 pi.
Complex fromDbAndDegrees (double magDb, double phiDeg)
{
    const double theta = ((phiDeg / 360.0) * 2.0) * std::numbers::pi;
    const double m = std::pow (10.0, magDb / 20.0);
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

    for (std::size_t k = 0; k < numFrequencies; ++k)
    {
        const double f = frequencies[k];
        double m = 0.0, phi = 0.0;

        if (f < F[0])
        {
            m = M[0];
            phi = P[0];
        }
        else if (f > F[n - 1])
        {
            m = M[n - 1];
            phi = P[n - 1];
        }
        else if (const auto j = search.lastIntervalContaining (f); j != 0)
        {
            const double logF = std::log10 (f);

            if (std::isfinite (logF))
            {
                double la = std::log10 (F[j - 1]);
                if (! std::isfinite (la))
                    la = -4.0; // a value at 0 Hz counts as one at 0.0001 Hz
                const double lb = std::log10 (F[j]);
                const double slopeM = (M[j - 1] - M[j]) / (la - lb);
                const double slopeP = (P[j - 1] - P[j]) / (la - lb);
                m = M[j] - lb * slopeM + logF * slopeM;
                phi = P[j] - lb * slopeP + logF * slopeP;
            }
            else
            {
                m = M[0];
                phi = P[0];
            }
        }
        // Otherwise (values not ascending) no interval holds f: 0 dB, 0 degrees.

        out[k] = fromDbAndDegrees (m, phi);
    }
}

// e^(i 2 pi f / fs) for every frequency, with the angle formed as freqz forms it.
std::vector<Complex> unitCirclePoints (const Matrix& frequencies, double fs)
{
    std::vector<Complex> z (length (frequencies));
    for (std::size_t k = 0; k < z.size(); ++k)
    {
        const double w = (2.0 * std::numbers::pi * frequencies[k]) / fs;
        z[k] = { std::cos (w), std::sin (w) };
    }
    return z;
}

// Horner's scheme on three coefficients in descending powers.
Complex polyval3 (const double* p, Complex z)
{
    Complex y (p[0], 0.0);
    y = y * z;
    y.real (y.real() + p[1]);
    y = y * z;
    y.real (y.real() + p[2]);
    return y;
}

// Multiplies out by the response of the sections sectionAt (0 .. numSections-1).
// The points on the unit circle are computed once for all sections.
template <typename SectionAt>
void multiplyBySections (Complex* out, std::size_t numSections, SectionAt sectionAt, double fs,
                         const Matrix& frequencies)
{
    if (numSections == 0)
        return;

    const auto z = unitCirclePoints (frequencies, fs);
    Matrix b, a;

    for (std::size_t i = 0; i < numSections; ++i)
    {
        const IirSection s = sectionAt (i);
        if (! iirSectionCoefficients (b, a, s.type, s.freq, s.q, s.gain, fs))
            continue;

        for (std::size_t k = 0; k < z.size(); ++k)
            out[k] *= rdivide (polyval3 (b.data(), z[k]), polyval3 (a.data(), z[k]));
    }
}

int sectionType (std::uint64_t id)
{
    // IDs beyond the int range name no section type.
    return id <= 9 ? static_cast<int> (id) : 0;
}
} // namespace

ComplexMatrix userPointsResponse (const Matrix& fi, const Matrix& mag, const Matrix& phi,
                                  std::uint64_t count, const Matrix& frequencies)
{
    ComplexMatrix result (1, length (frequencies));
    const std::size_t n = std::min ({ fi.size(), mag.size(), phi.size() });
    fillUserPoints (result.data(), fi.data(), mag.data(), phi.data(), n, count, frequencies);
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

ComplexMatrix iirSectionsResponse (const IndexMatrix& type, const Matrix& freq, const Matrix& q,
                                   const Matrix& gain, double fs, const Matrix& frequencies)
{
    ComplexMatrix result (1, length (frequencies), Complex (1.0, 0.0));
    const std::size_t n = std::min ({ type.size(), freq.size(), q.size(), gain.size() });
    multiplyBySections (
        result.data(), n,
        [&] (std::size_t i) { return IirSection { sectionType (type[i]), freq[i], q[i], gain[i] }; },
        fs, frequencies);
    return result;
}

ComplexMatrix iirSectionsResponse (const std::vector<IirSection>& sections, double fs, const Matrix& frequencies)
{
    ComplexMatrix result (1, length (frequencies), Complex (1.0, 0.0));
    multiplyBySections (
        result.data(), sections.size(), [&] (std::size_t i) { return sections[i]; }, fs, frequencies);
    return result;
}

void computeUserFilterResponse (DesignDocument& design)
{
    const Matrix& grid = design.frequencyGrid;
    auto& filter = design.filterResponse;
    ComplexMatrix response (1, length (grid), Complex (1.0, 0.0));

    if (filter.filterType == 2)
    {
        const std::size_t n = std::min ({ filter.fi.size(), filter.mag.size(), filter.phi.size() });
        const auto count = static_cast<std::uint64_t> (std::max (filter.numUserValues, 0));
        fillUserPoints (response.data(), filter.fi.data(), filter.mag.data(), filter.phi.data(), n, count, grid);

        if (filter.numIIRs != 0)
        {
            const std::size_t numSections =
                std::min ({ filter.type.size(), filter.freq.size(), filter.q.size(), filter.gain.size() });
            multiplyBySections (
                response.data(), numSections,
                [&] (std::size_t i) {
                    return IirSection { sectionType (filter.type[i]), filter.freq[i], filter.q[i], filter.gain[i] };
                },
                design.fs, grid);
        }
    }

    filter.response = std::move (response);
}

} // namespace kelvo
