// Exporting a filter for a convolver in any of the coefficient formats. The
// same steps serve the program's Export button and kelvo-cli export: scale
// to 0 dB peak gain when asked, refuse what the format cannot hold, encode,
// then replace the file's content.
#pragma once

#include "io/CoefficientFormat.h"
#include "io/Failure.h"
#include "numeric/Matrix.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace kelvo
{

// The bytes of the export of the coefficients, designed at sample rate fs.
// A filter holding a value that is not a finite number is refused, and so are
// an integer WAV file whose samples would lie beyond full scale and a 32-bit
// float file (WAV or raw) whose samples would lie beyond the range of floats
// (checked on the file's filter, after normalisation when asked). Failures
// carry the title "Exporting File".
Result<juce::MemoryBlock> encodeFilter (const Matrix& coefficients, double fs, const ExportOptions& options);

// The bytes of filters played together, in one file: one WAV channel per
// filter (all of one length), normalised together (normalisedTogether) when
// asked; the checks of encodeFilter apply to every channel. One filter is
// encoded exactly as encodeFilter encodes it; several in a format other than
// WAV are refused.
Result<juce::MemoryBlock> encodeFilters (const std::vector<Matrix>& filters, double fs, const ExportOptions& options);

// Encodes the filter and replaces the file's content with it; on a failure
// the file is left as it was.
MaybeFailure exportFilter (const Matrix& coefficients, double fs, const ExportOptions& options, const juce::File& file);

} // namespace kelvo
