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

// Writes the coefficients to file, replacing its content only once the whole
// text is written. A filter holding a value that is not a finite number is
// refused and nothing is written. Failures carry the title "Exporting File".
MaybeFailure writeCoefficientFile (const Matrix& coefficients, const juce::File& file);

} // namespace kelvo
