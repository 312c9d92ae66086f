#include "userfilter/IirSection.h"

#include "numeric/Interpolation.h"

#include <cmath>
#include <numbers>

namespace kelvo
{

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;

double omega (double freq, double fs) { return (freq * twoPi) / fs; }

// The decay factor of the first-order sections. The base is 2.7, not e.
double firstOrderPole (double freq, double fs) { return std::pow (2.7, -(freq * twoPi) / fs); }

// 10^(gain / 40): the amplitude of the gain sections.
double gainAmplitude (double gain) { return std::pow (10.0, gain / 40.0); }

void assign (Matrix& b, Matrix& a, double b0, double b1, double b2, double a0, double a1, double a2)
{
    b = Matrix { b0, b1, b2 };
    a = Matrix { a0, a1, a2 };
}

// The common denominator of the Q-type second-order sections.
struct QSection
{
    double c, alpha, d;

    QSection (double freq, double q, double fs)
    {
        const double w = omega (freq, fs);
        c = std::cos (w);
        alpha = std::sin (w) / (q + q);
        d = 1.0 + alpha;
    }
};
} // namespace

std::string_view iirSectionTypeName (int type)
{
    return choiceText (IirType::choices, type);
}

bool iirTypeExists (int type)
{
    return ! iirSectionTypeName (type).empty();
}

bool iirTypeUsesQ (int type)
{
    return iirTypeExists (type) && type != IirType::lowPass1 && type != IirType::highPass1;
}

bool iirTypeUsesGain (int type)
{
    return type == IirType::peakingEq || type == IirType::lowShelf || type == IirType::highShelf;
}

ValueRange iirQRange (int type)
{
    return type == IirType::lowShelf || type == IirType::highShelf ? IirLimits::slope : IirLimits::q;
}

bool isIirFrequencyInRange (double freq, double fs)
{
    return freq > 0.0 && freq < fs / 2.0;
}

void lowPass1 (Matrix& b, Matrix& a, double freq, double fs)
{
    const double x = firstOrderPole (freq, fs);
    assign (b, a, 1.0 - x, 0.0, 0.0, 1.0, -x, 0.0);
}

void highPass1 (Matrix& b, Matrix& a, double freq, double fs)
{
    const double x = firstOrderPole (freq, fs);
    assign (b, a, x, -x, 0.0, 1.0, -x, 0.0);
}

void lowPass2 (Matrix& b, Matrix& a, double freq, double q, double fs)
{
    const QSection s (freq, q, fs);
    const double k = 1.0 - s.c;
    assign (b, a, k * 0.5 / s.d, k / s.d, k * 0.5 / s.d, 1.0, -2.0 * s.c / s.d, (1.0 - s.alpha) / s.d);
}

void highPass2 (Matrix& b, Matrix& a, double freq, double q, double fs)
{
    const QSection s (freq, q, fs);
    const double k = 1.0 + s.c;
    assign (b, a, k * 0.5 / s.d, -k / s.d, k * 0.5 / s.d, 1.0, -2.0 * s.c / s.d, (1.0 - s.alpha) / s.d);
}

void allPass (Matrix& b, Matrix& a, double freq, double q, double fs)
{
    const QSection s (freq, q, fs);
    const double a1 = -2.0 * s.c / s.d;
    const double a2 = (1.0 - s.alpha) / s.d;
    assign (b, a, a2, a1, s.d / s.d, 1.0, a1, a2);
}

void peakingEq (Matrix& b, Matrix& a, double gain, double freq, double q, double fs)
{
    const double w = omega (freq, fs);
    const double c = std::cos (w);
    const double s = std::sin (w);
    const double A = gainAmplitude (gain);
    const double halfLn2 = std::numbers::ln2 * 0.5;
    // Q as a bandwidth in octaves, then corrected for the frequency warping of
    // the bilinear transform.
    const double bandwidth = std::asinh (0.5 / q) / halfLn2;
    const double alpha = std::sinh (halfLn2 * bandwidth * w / s) * s;
    assign (b, a, 1.0 + alpha * A, -2.0 * c, 1.0 - alpha * A, 1.0 + alpha / A, -2.0 * c, 1.0 - alpha / A);
}

namespace
{
struct ShelfSection
{
    double A, c, beta;

    ShelfSection (double gain, double freq, double slope, double fs)
    {
        const double w = omega (freq, fs);
        c = std::cos (w);
        A = gainAmplitude (gain);
        const double alpha = (std::sin (w) * 0.5) * std::sqrt ((1.0 / A + A) * (1.0 / slope - 1.0) + 2.0);
        beta = 2.0 * std::sqrt (A) * alpha;
    }
};
} // namespace

void lowShelf (Matrix& b, Matrix& a, double gain, double freq, double slope, double fs)
{
    const ShelfSection s (gain, freq, slope, fs);
    const double A = s.A, c = s.c, beta = s.beta;
    const double a0 = (A + 1.0) + (A - 1.0) * c + beta;
    assign (b, a,
            A * ((A + 1.0) - (A - 1.0) * c + beta) / a0,
            2.0 * A * ((A - 1.0) - (A + 1.0) * c) / a0,
            A * ((A + 1.0) - (A - 1.0) * c - beta) / a0,
            1.0,
            -2.0 * ((A + 1.0) * c + (A - 1.0)) / a0,
            ((A + 1.0) + (A - 1.0) * c - beta) / a0);
}

void highShelf (Matrix& b, Matrix& a, double gain, double freq, double slope, double fs)
{
    const ShelfSection s (gain, freq, slope, fs);
    const double A = s.A, c = s.c, beta = s.beta;
    const double a0 = (A + 1.0) - (A - 1.0) * c + beta;
    assign (b, a,
            A * ((A + 1.0) + (A - 1.0) * c + beta) / a0,
            -2.0 * A * ((A + 1.0) * c + (A - 1.0)) / a0,
            A * ((A + 1.0) + (A - 1.0) * c - beta) / a0,
            1.0,
            2.0 * ((A - 1.0) - (A + 1.0) * c) / a0,
            ((A + 1.0) - (A - 1.0) * c - beta) / a0);
}

bool iirSectionCoefficients (Matrix& b, Matrix& a, int type, double freq, double q, double gain, double fs)
{
    switch (type)
    {
        case IirType::lowPass1:  lowPass1 (b, a, freq, fs); return true;
        case IirType::lowPass2:  lowPass2 (b, a, freq, q, fs); return true;
        case IirType::highPass1: highPass1 (b, a, freq, fs); return true;
        case IirType::highPass2: highPass2 (b, a, freq, q, fs); return true;
        case IirType::peakingEq: peakingEq (b, a, gain, freq, q, fs); return true;
        case IirType::lowShelf:  lowShelf (b, a, gain, freq, q, fs); return true;
        case IirType::highShelf: highShelf (b, a, gain, freq, q, fs); return true;
        case IirType::allPass:   allPass (b, a, freq, q, fs); return true;
        default:                 return false;
    }
}

std::optional<ComplexMatrix> iirSectionResponse (int type, double freq, double q, double gain, double fs,
                                                 const Matrix& frequencies)
{
    Matrix b, a;
    if (! iirSectionCoefficients (b, a, type, freq, q, gain, fs))
        return std::nullopt;
    return freqz (b, a, frequencies, fs);
}

} // namespace kelvo
