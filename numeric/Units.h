// The unit conversions of the program, one name each. Each keeps the exact
// expression the program has always evaluated, so that every result stays
// the same to the last bit.
#pragma once

#include <cmath>
#include <numbers>

namespace kelvo
{

// A level in dB as a linear factor: 10^(dB / 20).
inline double dbToGain (double dB) { return std::pow (10.0, dB / 20.0); }

// A linear factor as a level in dB: 20 log10 (gain); 0 gives minus infinity.
inline double gainToDb (double gain) { return 20.0 * std::log10 (gain); }

// Degrees as radians: (degrees * 2) pi / 360.
inline double degreesToRadians (double degrees) { return ((degrees * 2.0) * std::numbers::pi) / 360.0; }

// Radians as degrees: radians / (2 pi) * 360.
inline double radiansToDegrees (double radians) { return radians / (2.0 * std::numbers::pi) * 360.0; }

} // namespace kelvo
