// Reading user-defined target curves from CSV files: three numeric columns,
// frequency, magnitude and phase; the magnitude reader keeps columns one and
// two, the phase reader columns one and three. The delimiter is the decoded
// text the user typed, or the automatic one ("auto" or empty), which finds
// the file's separator as the measurement import does; lines of other than
// three numbers are skipped. A text that is not UTF-8 is read as Latin-1.
#pragma once

#include "design/DesignDocument.h"
#include "io/Failure.h"

#include <juce_core/juce_core.h>

namespace kelvo
{

// Replaces userDefinedMagFreq and userDefinedMag (dB) with the data lines of
// the file, in file order; magnitudeUnit 1 (linear) is turned into dB. With no
// data line both become a 1 x 1 zero. The phase curve is left alone. On a
// failure ("Importing CSV File") nothing is stored.
MaybeFailure readTargetMagnitudeCsv (TargetResponse& target, const juce::File& file,
                                     const juce::String& decodedDelimiter, int magnitudeUnit);

// The same for userDefinedPhiFreq and userDefinedPhi (degrees); phaseUnit 2
// (radians) is turned into degrees, any unit other than 1 and 2 gives 0.
MaybeFailure readTargetPhaseCsv (TargetResponse& target, const juce::File& file,
                                 const juce::String& decodedDelimiter, int phaseUnit);

// The two columns a reader keeps, from a CSV text in memory.
struct CurvePoints
{
    Matrix frequencies, values;
};

CurvePoints parseMagnitudeCsv (const char* text, std::size_t size, const juce::String& decodedDelimiter, int magnitudeUnit);
// What the readers will take from a CSV text with a delimiter as typed, in a
// few lines for the import setup dialog.
juce::String describeCsv (const char* text, std::size_t size, const juce::String& typedDelimiter);

CurvePoints parsePhaseCsv (const char* text, std::size_t size, const juce::String& decodedDelimiter, int phaseUnit);

} // namespace kelvo
