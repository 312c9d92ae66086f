#include "io/TargetCsv.h"

#include "io/FileAccess.h"
#include "io/ImportSettings.h"
#include "io/LineGrammar.h"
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
    std::vector<double> frequencies, values;
    forEachDataLine (text, size, Delimiter (decodedDelimiter), [&] (const DataLine& line)
    {
        frequencies.push_back (line[0]);
        values.push_back (valueOf (line));
    });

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
    auto content = readWholeFile (file, csvTitle);
    if (! content)
        return content.failure();

    const auto& bytes = content.value();
    auto curve = parse (static_cast<const char*> (bytes.getData()), bytes.getSize());
    frequencies = std::move (curve.frequencies);
    values = std::move (curve.values);
    return std::nullopt;
}
} // namespace

CurvePoints parseMagnitudeCsv (const char* text, std::size_t size, const juce::String& decodedDelimiter, int magnitudeUnit)
{
    return parseCurve (text, size, decodedDelimiter, [magnitudeUnit] (const DataLine& line)
    {
        return magnitudeUnit == MagnitudeUnit::linear ? gainToDb (std::abs (line[1])) : line[1];
    });
}

CurvePoints parsePhaseCsv (const char* text, std::size_t size, const juce::String& decodedDelimiter, int phaseUnit)
{
    return parseCurve (text, size, decodedDelimiter, [phaseUnit] (const DataLine& line)
    {
        if (phaseUnit == PhaseUnit::degrees)
            return line[2];
        if (phaseUnit == PhaseUnit::radians)
            return radiansToDegrees (line[2]);
        return 0.0;
    });
}

MaybeFailure readTargetMagnitudeCsv (TargetResponse& target, const juce::File& file,
                                     const juce::String& decodedDelimiter, int magnitudeUnit)
{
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
