// IIR sections of the user correction filter: the eight section designs, their
// coefficients and their complex response on a vector of frequencies.
#pragma once

#include "numeric/Choice.h"
#include "numeric/Matrix.h"

#include <array>
#include <optional>
#include <string_view>

namespace kelvo
{

// Section type IDs, as the project file stores them and the filter definition
// dialog's type combo box carries them, with its texts. ID 5 is not used.
namespace IirType
{
    inline constexpr int lowPass1 = 1;
    inline constexpr int lowPass2 = 2;
    inline constexpr int highPass1 = 3;
    inline constexpr int highPass2 = 4;
    inline constexpr int peakingEq = 6;
    inline constexpr int lowShelf = 7;
    inline constexpr int highShelf = 8;
    inline constexpr int allPass = 9;

    inline constexpr std::array<Choice, 8> choices { {
        { lowPass1, "Low Pass 1st Order" },
        { lowPass2, "Low Pass 2nd Order" },
        { highPass1, "High Pass 1st Order" },
        { highPass2, "High Pass 2nd Order" },
        { peakingEq, "PEQ" },
        { lowShelf, "Low Shelf" },
        { highShelf, "High Shelf" },
        { allPass, "Allpass" },
    } };
} // namespace IirType

// One section as the filter definition dialog edits it. A new row is a
// "High Pass 1st Order" at 1000 Hz, Q/S 0.707, 0 dB.
struct IirSection
{
    int type = IirType::highPass1;
    double freq = 1000.0;  // Hz
    double q = 0.707;      // Q, or the shelf slope S for the shelves
    double gain = 0.0;     // dB

    bool operator== (const IirSection&) const = default;
};

// The values a section may hold, as the filter definition dialog takes them
// and the project reader accepts them: the frequency above 0 Hz and below half
// the sample rate; the Q of the second-order sections and the PEQ, the shelves'
// slope S and the gain of the PEQ and the shelves within the ranges below.
// A value a section type does not use is not bounded.
struct ValueRange
{
    double minimum, maximum;

    // False for NaN.
    constexpr bool contains (double v) const { return v >= minimum && v <= maximum; }
    constexpr double clamp (double v) const { return v < minimum ? minimum : (v > maximum ? maximum : v); }
};

namespace IirLimits
{
    inline constexpr ValueRange q { 0.1, 100.0 };
    inline constexpr ValueRange slope { 0.1, 1.0 }; // beyond 1 the shelf formula fails for large gains
    inline constexpr ValueRange gain { -60.0, 60.0 }; // dB
} // namespace IirLimits

bool iirTypeExists (int type);
bool iirTypeUsesQ (int type);    // Q or slope
bool iirTypeUsesGain (int type);

// The range of the Q/S value of a section type: the slope's for the shelves,
// the Q's for the others.
ValueRange iirQRange (int type);

// 0 < freq < fs / 2; false for NaN.
bool isIirFrequencyInRange (double freq, double fs);

// The combo box text of a section type ("Low Pass 1st Order", ..., "Allpass");
// empty for an ID that names no section type.
std::string_view iirSectionTypeName (int type);

// Section designs. Each replaces b and a with 1 x 3 rows (b0, b1, b2) and
// (a0, a1, a2) of H(z) = (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).
// Frequencies and fs in Hz, gains in dB. Nothing is validated: a Q or slope
// of zero or less, or a frequency at or above fs / 2, gives non-finite or
// unstable coefficients.
void lowPass1 (Matrix& b, Matrix& a, double freq, double fs);
void highPass1 (Matrix& b, Matrix& a, double freq, double fs);
void lowPass2 (Matrix& b, Matrix& a, double freq, double q, double fs);
void highPass2 (Matrix& b, Matrix& a, double freq, double q, double fs);
void allPass (Matrix& b, Matrix& a, double freq, double q, double fs);
void peakingEq (Matrix& b, Matrix& a, double gain, double freq, double q, double fs);
void lowShelf (Matrix& b, Matrix& a, double gain, double freq, double slope, double fs);
void highShelf (Matrix& b, Matrix& a, double gain, double freq, double slope, double fs);

// Designs the section of the given type into b and a. Returns false, leaving
// b and a untouched, for an ID that names no section type.
bool iirSectionCoefficients (Matrix& b, Matrix& a, int type, double freq, double q, double gain, double fs);

// The complex response of one section at the given frequencies (Hz), shaped
// like them. Empty for an ID that names no section type.
std::optional<ComplexMatrix> iirSectionResponse (int type, double freq, double q, double gain, double fs,
                                                 const Matrix& frequencies);

} // namespace kelvo
