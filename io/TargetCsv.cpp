/*
 * Reads a user-defined target magnitude or phase curve from a CSV file into a TargetResponse.
 * readCurve reads the whole file and hands its bytes to a parser. parseCurve decodes them with
 * Utf8Text, lets surveyText settle the delimiter, and takes the frequency and one converted value
 * from each line of three numbers. The unit lambdas of parseMagnitudeCsv and parsePhaseCsv pick
 * the column and convert it. describeCsv runs the same survey and count to tell the user what an
 * import would take.
 */
#include "io/TargetCsv.h"

#include "io/FileAccess.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
#include "io/ProjectFile.h"
#include "io/TextDecoding.h"
#include "io/TextLayout.h"
#include "numeric/Operations.h"
#include "numeric/Units.h"

#include <cmath>
#include <vector>

namespace kelvo
{

namespace
{
const juce::String csvTitle { "Importing CSV File" };

template <typename ValueOf>
CurvePoints parseCurve (const char* text, std::size_t size, const juce::String& decodedDelimiter, ValueOf valueOf)
{
    // Only lines of three numbers count, whatever most lines hold.
    std::vector<double> frequencies, values;
    const Utf8Text utf8 (text, size);
    const auto layout = surveyText (utf8.data(), utf8.size(), decodedDelimiter);
    // layout.delimiter is the delimiter surveyText settled on, the detected one when the given
    // text asks for automatic detection; the 3 selects lines of three numbers.
    forEachDataLine (utf8.data(), utf8.size(), layout.delimiter, 3, [&] (int, const std::vector<double>& line)
    {
        frequencies.push_back (line[0]);
        values.push_back (valueOf (line));
    });

    // The point count is known only after the pass, so values are gathered in vectors first and
    // then copied into two 1 x N matrices with matching columns.
    CurvePoints curve { zeros (1, frequencies.size()), zeros (1, values.size()) };
    for (std::size_t i = 0; i < frequencies.size(); ++i)
    {
        curve.frequencies[i] = frequencies[i];
        curve.values[i] = values[i];
    }
    return curve;
}

template <typename Parse>
MaybeFailure readCurve (const juce::File& file, Matrix& frequencies, Matrix& values, Parse parse)
{
    // The read is capped at maximumTextFileSize, and a read failure is returned as it is.
    auto content = readWholeFile (file, csvTitle, maximumTextFileSize);
    if (! content)
        return content.failure();

    const auto& bytes = content.value();
    auto curve = parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
    // The point limit is checked before anything is stored, so a curve too long for a project
    // leaves both matrices as they were, like any earlier failure.
    if (const auto count = curve.frequencies.size(); count > ProjectFile::maximumListLength)
        return Failure { csvTitle, "The curve has " + juce::String (count) + " points; a project holds at most "
                                       + juce::String (ProjectFile::maximumListLength) + "." };
    // Both matrices are replaced together, so frequencies and values stay the same length.
    frequencies = std::move (curve.frequencies);
    values = std::move (curve.values);
    return std::nullopt;
}
} // namespace

CurvePoints parseMagnitudeCsv (const char* text, std::size_t size, const juce::String& decodedDelimiter, int magnitudeUnit)
{
    return parseCurve (text, size, decodedDelimiter, [magnitudeUnit] (const std::vector<double>& line)
    {
        // Any unit other than linear takes the column as dB already; the absolute value makes a
        // negative linear gain count by its size.
        return magnitudeUnit == MagnitudeUnit::linear ? gainToDb (std::abs (line[1])) : line[1];
    });
}

CurvePoints parsePhaseCsv (const char* text, std::size_t size, const juce::String& decodedDelimiter, int phaseUnit)
{
    return parseCurve (text, size, decodedDelimiter, [phaseUnit] (const std::vector<double>& line)
    {
        // With an unknown unit, every point of the curve becomes 0 degrees, whatever the file
        // holds.
        if (phaseUnit == PhaseUnit::degrees)
            return line[2];
        if (phaseUnit == PhaseUnit::radians)
            return radiansToDegrees (line[2]);
        return 0.0;
    });
}

juce::String describeCsv (const char* text, std::size_t size, const juce::String& typedDelimiter)
{
    const Utf8Text utf8 (text, size);
    const auto layout = surveyText (utf8.data(), utf8.size(), typedDelimiter);
    // When no column is found, the message names the delimiters automatic detection tries, or else
    // the typed delimiter.
    if (layout.columns == 0)
        return "No line holds two or more numbers separated by "
               + (layout.automatic ? juce::String ("tabs, spaces, commas or semicolons") : layout.delimiter.describe()) + ".";

    std::size_t lines = 0;
    // Counts the same three-number lines the readers take, so the dialog's count matches what an
    // import stores.
    forEachDataLine (utf8.data(), utf8.size(), layout.delimiter, 3, [&lines] (int, const std::vector<double>&) { ++lines; });

    juce::String summary;
    summary << (layout.automatic ? "Found " : "") << describeColumns (layout) << ".\n";
    // Columns were found, but no line has three numbers, so an import would store no point.
    if (lines == 0)
        return summary + "A curve needs lines of three numbers (frequency, magnitude, phase): no point is read.";
    return summary << (int) lines << (lines == 1 ? " line" : " lines")
                   << " of three numbers: frequency, magnitude and phase.";
}

MaybeFailure readTargetMagnitudeCsv (TargetResponse& target, const juce::File& file,
                                     const juce::String& decodedDelimiter, int magnitudeUnit)
{
    // Only the magnitude pair of target is written; the phase matrices are left untouched.
    return readCurve (file, target.userDefinedMagFreq, target.userDefinedMag, [&] (const char* text, std::size_t size)
    {
        return parseMagnitudeCsv (text, size, decodedDelimiter, magnitudeUnit);
    });
}

MaybeFailure readTargetPhaseCsv (TargetResponse& target, const juce::File& file,
                                 const juce::String& decodedDelimiter, int phaseUnit)
{
    return readCurve (file, target.userDefinedPhiFreq, target.userDefinedPhi, [&] (const char* text, std::size_t size)
    {
        return parsePhaseCsv (text, size, decodedDelimiter, phaseUnit);
    });
}

} // namespace kelvo
