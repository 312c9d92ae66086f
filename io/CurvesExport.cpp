#include "io/CurvesExport.h"

#include "io/SafeFileWrite.h"
#include "numeric/Spectral.h"
#include "numeric/Units.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kelvo
{

namespace
{
constexpr double lowestDb = -400.0;

double levelDb (Complex x)
{
    const double m = std::abs (x);
    return m > 0.0 ? std::max (gainToDb (m), lowestDb) : lowestDb;
}

double phaseDegrees (Complex x)
{
    const double p = radiansToDegrees (std::arg (x));
    return p <= -180.0 ? p + 360.0 : p;
}

void appendValue (std::string& out, double v)
{
    char buffer[32];
    const int length = std::snprintf (buffer, sizeof (buffer), ",%.10g", v);
    out.append (buffer, static_cast<std::size_t> (std::max (length, 0)));
}

void appendCurve (std::string& out, Complex x)
{
    appendValue (out, levelDb (x));
    appendValue (out, phaseDegrees (x));
}

Complex at (const ComplexMatrix& m, std::size_t k)
{
    return k < m.size() ? m[k] : Complex {};
}
} // namespace

std::string curvesCsv (const DesignDocument& design)
{
    const auto n = static_cast<std::size_t> (design.nfft);
    const auto& in = design.inputData;
    const auto& coefficients = design.filterResponse.coefficients;

    ComplexMatrix c (1, n);
    for (std::size_t i = 0; i < n && i < coefficients.size(); ++i)
        c[i] = Complex (coefficients[i], 0.0);
    const ComplexMatrix filter = fft (c, n);

    std::string out (curvesHeader);
    out += "\n";
    out.reserve (design.numBins() * 200);
    for (std::size_t k = 0; k < design.numBins() && k < design.frequencyGrid.size(); ++k)
    {
        char frequency[32];
        const int length = std::snprintf (frequency, sizeof (frequency), "%.10g", design.frequencyGrid[k]);
        out.append (frequency, static_cast<std::size_t> (std::max (length, 0)));
        const Complex prepared = at (in.spectrum, k);
        appendCurve (out, at (in.resampledResponse, k));
        appendCurve (out, prepared);
        appendCurve (out, at (design.targetResponse.target, k));
        appendCurve (out, filter[k]);
        appendCurve (out, prepared * filter[k]);
        out += "\n";
    }
    return out;
}

MaybeFailure exportCurves (const DesignDocument& design, const juce::File& file)
{
    const auto text = curvesCsv (design);
    return replaceFileContent (file, text.data(), text.size(), "Exporting Curves");
}

} // namespace kelvo
