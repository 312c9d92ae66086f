// The coefficient file: one coefficient per line in index order, fixed-point
// with 16 decimals, each line ended by a line feed, nothing else.
#pragma once

#include "io/Failure.h"
#include "numeric/Matrix.h"

#include <juce_core/juce_core.h>

#include <string>

namespace kelvo
{

// The text of a coefficient file.
std::string coefficientText (const Matrix& coefficients);

// "Exporting File" failure when the filter holds a value that is not a
// finite number: no file format can carry it.
MaybeFailure checkFinite (const Matrix& coefficients);

// Writes the coefficients to file the way io/SafeFileWrite.h describes:
// a regular file is replaced only once the whole text is written. A filter holding a value that is not a finite number is
// refused and nothing is written. Failures carry the title "Exporting File".
MaybeFailure writeCoefficientFile (const Matrix& coefficients, const juce::File& file);

// The same text written to an open file descriptor (standard output, for
// pipes), with the same refusal of values that are not finite.
MaybeFailure writeCoefficients (const Matrix& coefficients, int descriptor);

} // namespace kelvo
