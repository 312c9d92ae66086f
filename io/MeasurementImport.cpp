#include "io/MeasurementImport.h"

#include "io/FileAccess.h"
#include "io/LineGrammar.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Operations.h"
#include "numeric/Units.h"

#include <cmath>
#include <cstdio>

namespace kelvo
{

namespace
{
const juce::String importTitle { "Importing File" };

Matrix rowOf (const std::vector<double>& values)
{
    auto m = zeros (1, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        m[i] = values[i];
    return m;
}
} // namespace

MeasurementPoints parseMeasurement (const char* text, std::size_t size, const juce::String& decodedDelimiter,
                                    int magnitudeUnit, int phaseUnit, double fs, std::uint64_t nfft)
{
    MeasurementPoints points;
    const Delimiter delimiter (decodedDelimiter);

    forEachDataLine (text, size, delimiter, [&] (const DataLine& line)
    {
        const double f = line[0];
        if (f > 0.0 && points.fi.empty())
        {
            points.fi.push_back (0.0);
            points.mag_i.push_back (0.0);
            points.phi_i.push_back (0.0);
        }

        double magnitude = 0.0;
        if (magnitudeUnit == MagnitudeUnit::linear)
            magnitude = line[1];
        else if (magnitudeUnit == MagnitudeUnit::decibels)
            magnitude = dbToGain (line[1]);
        else
            std::fputs ("Magnitude unit not implemented\n", stderr);

        double phase = 0.0;
        if (phaseUnit == PhaseUnit::degrees)
            phase = degreesToRadians (line[2]);
        else if (phaseUnit == PhaseUnit::radians)
            phase = line[2];
        else
            std::fputs ("Phase unit not implemented\n", stderr);

        points.fi.push_back (f);
        points.mag_i.push_back (magnitude);
        points.phi_i.push_back (phase);
        ++points.dataLines;
    });

    if (! points.fi.empty() && points.fi.back() < fs / 2.0)
    {
        const double step = fs / static_cast<double> (nfft);
        const double magnitude = points.mag_i.back(), phase = points.phi_i.back();
        for (const double f : { fs / 2.0 + step, fs / 2.0 + 2.0 * step })
        {
            points.fi.push_back (f);
            points.mag_i.push_back (magnitude);
            points.phi_i.push_back (phase);
        }
    }

    return points;
}

MaybeFailure importMeasurementFile (DesignDocument& design, const juce::String& path, const ImportSettings& settings)
{
    const auto delimiter = decodeDelimiter (settings.delimiter);

    auto content = readWholeFile (fileFromPath (path), importTitle);
    if (! content)
        return content.failure();

    const auto& bytes = content.value();
    auto points = parseMeasurement (static_cast<const char*> (bytes.getData()), bytes.getSize(), delimiter,
                                    settings.magnitudeUnit, settings.phaseUnit, design.fs, design.nfft);

    // A single point cannot be resampled onto the grid.
    if (points.dataLines < 2)
        return Failure { importTitle, "No data found. Check the delimiter and the units." };

    auto& in = design.inputData;
    in.refLevel = settings.targetLevel;
    in.minimumPhase = settings.importAsMinimumPhase;
    in.fileName = path.toStdString();
    in.fi = rowOf (points.fi);
    in.mag_i = rowOf (points.mag_i);
    in.phi_i = rowOf (points.phi_i);

    resampleMeasurement (design);
    return std::nullopt;
}

} // namespace kelvo
