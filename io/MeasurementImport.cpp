#include "io/MeasurementImport.h"

#include "io/FileAccess.h"
#include "io/LineGrammar.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Operations.h"
#include "numeric/Units.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace kelvo
{

namespace
{
const juce::String importTitle { "Importing File" };

Failure refusal (const juce::String& text)
{
    return Failure { importTitle, text };
}

Matrix rowOf (const std::vector<double>& values)
{
    auto m = zeros (1, values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        m[i] = values[i];
    return m;
}

// The shortest text that reads back as the value: 20.1, 1e+300.
juce::String number (double value)
{
    char buffer[32];
    const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return juce::String (buffer, static_cast<std::size_t> (written.ptr - buffer));
}

// The refusal of a text without a data line, saying what the lines hold.
Failure noDataFound (const char* text, std::size_t size, const TextLayout& layout)
{
    if (layout.automatic)
        return refusal ("No data found: no line holds two or more numbers separated by tabs, spaces, commas or "
                        "semicolons. The decimal separator is a point.");

    const auto found = surveyText (text, size, juce::String (automaticDelimiter));
    if (found.columns == 0)
        return refusal ("No data found: no line holds two or more numbers separated by "
                        + layout.delimiter.describe() + ". The decimal separator is a point.");

    return refusal ("No data found with the delimiter " + layout.delimiter.describe() + ": the lines have "
                    + describeColumns (found) + ". Set the delimiter to " + automaticDelimiter + ".");
}

double magnitudeOf (double value, int unit)
{
    if (unit == MagnitudeUnit::linear)
        return value;
    if (unit == MagnitudeUnit::decibels)
        return dbToGain (value);
    std::fputs ("Magnitude unit not implemented\n", stderr);
    return 0.0;
}

double phaseOf (double value, int unit)
{
    if (unit == PhaseUnit::degrees)
        return degreesToRadians (value);
    if (unit == PhaseUnit::radians)
        return value;
    std::fputs ("Phase unit not implemented\n", stderr);
    return 0.0;
}

// The data lines of a text in the chosen columns and units, without padding.
Result<MeasurementPoints> readLines (const char* text, std::size_t size, const ImportSettings& settings,
                                     const TextLayout& layout)
{
    if (layout.columns == 0)
        return noDataFound (text, size, layout);

    const auto chosen = columnsToRead (layout, settings);
    if (! chosen)
        return chosen.failure();
    const auto columns = chosen.value();

    MeasurementPoints points;
    points.hasPhase = columns.phase > 0;
    std::optional<Failure> failure;

    forEachDataLine (text, size, layout.delimiter, layout.columns, [&] (int line, const std::vector<double>& values)
    {
        if (failure)
            return;

        const auto at = [&] (int column) { return values[static_cast<std::size_t> (column - 1)]; };
        const double f = at (columns.frequency);
        const double magnitude = magnitudeOf (at (columns.magnitude), settings.magnitudeUnit);
        const double phase = points.hasPhase ? phaseOf (at (columns.phase), settings.phaseUnit) : 0.0;
        const auto where = "Line " + juce::String (line) + ": ";

        if (! points.fi.empty() && ! (f > points.fi.back()))
            failure = refusal (where + "the frequency " + number (f) + " Hz does not rise above the "
                               + number (points.fi.back()) + " Hz before it. The frequencies must rise from line to line.");
        else if (! std::isfinite (magnitude))
            failure = refusal (where + "the magnitude " + number (at (columns.magnitude)) + " is out of range.");
        else if (! std::isfinite (phase))
            failure = refusal (where + "the phase " + number (at (columns.phase)) + " is out of range.");
        else
            points.add (f, magnitude, phase);
    });

    if (failure)
        return *failure;

    points.dataLines = points.fi.size();
    return points;
}

juce::String describeColumnsRead (const TextLayout& layout, const ColumnChoice& columns)
{
    if (! columns.chosen() && layout.columns == 2)
        return "Frequency and magnitude.";
    if (! columns.chosen())
        return "Frequency, magnitude and phase.";

    juce::String text;
    text << "Frequency: " << columnName (layout, (std::size_t) columns.frequency)
         << "\nMagnitude: " << columnName (layout, (std::size_t) columns.magnitude);
    if (columns.phase > 0)
        text << "\nPhase: " << columnName (layout, (std::size_t) columns.phase);
    return text;
}
} // namespace

void padToTheGrid (MeasurementPoints& points, double fs, std::uint64_t nfft, bool importAsMinimumPhase)
{
    if (points.fi.empty())
        return;

    if (points.fi.front() > 0.0)
    {
        const bool minimumPhase = importAsMinimumPhase || ! points.hasPhase;
        points.fi.insert (points.fi.begin(), 0.0);
        points.mag_i.insert (points.mag_i.begin(), minimumPhase ? points.mag_i.front() : 0.0);
        points.phi_i.insert (points.phi_i.begin(), 0.0);
    }

    if (points.fi.back() < fs / 2.0)
    {
        const double step = fs / static_cast<double> (nfft);
        const double magnitude = points.mag_i.back(), phase = points.phi_i.back();
        points.add (fs / 2.0 + step, magnitude, phase);
        points.add (fs / 2.0 + 2.0 * step, magnitude, phase);
    }
}

Result<ColumnChoice> columnsToRead (const TextLayout& layout, const ImportSettings& settings)
{
    const auto count = static_cast<int> (layout.columns);
    const auto& choice = settings.columns;

    if (! choice.chosen())
    {
        if (count == 2)
            return ColumnChoice { 1, 2, 0 };
        if (count == 3)
            return ColumnChoice { 1, 2, 3 };

        auto text = "The lines have " + describeColumns (layout);
        if (! layout.names.isEmpty())
            text << " (" << layout.names.joinIntoString (", ") << ")";
        return refusal (text + ": choose the frequency, magnitude and phase columns " + settings.columnChoiceHint + ".");
    }

    for (const int column : { choice.frequency, choice.magnitude, choice.phase })
        if (column > count || column < 0)
            return refusal ("The lines have " + describeColumns (layout) + ": there is no column "
                            + juce::String (column) + ".");

    if (choice.frequency == choice.magnitude || (choice.phase > 0 && (choice.phase == choice.frequency || choice.phase == choice.magnitude)))
        return refusal ("Choose a different column for each of frequency, magnitude and phase.");

    return choice;
}

Result<MeasurementPoints> parseMeasurement (const char* text, std::size_t size, const ImportSettings& settings,
                                            double fs, std::uint64_t nfft)
{
    auto points = readLines (text, size, settings, surveyText (text, size, settings.delimiter));
    if (points)
        padToTheGrid (points.value(), fs, nfft, settings.importAsMinimumPhase);
    return points;
}

Result<MeasurementSource> readMeasurementSource (const juce::String& path)
{
    const auto file = fileFromPath (path);
    auto content = readWholeFile (file, importTitle, maximumTextFileSize);
    if (! content)
        return content.failure();

    MeasurementSource source;
    source.text = std::move (content.value());

    if (looksLikeWav (source.text.getData(), source.text.getSize()) || file.hasFileExtension ("wav"))
    {
        auto response = decodeWav (source.text);
        if (! response)
            return response.failure();
        source.impulseResponse = std::move (response.value());
        source.text.reset();
    }
    return source;
}

ImportSettings importDefaults (const MeasurementSource& source)
{
    auto settings = ImportSettings::forMeasurement();
    if (source.impulseResponse)
        settings.targetLevel = ImportSettings::impulseResponseLevel;
    return settings;
}

Result<MeasurementPoints> measurementPoints (const MeasurementSource& source, const ImportSettings& settings,
                                             double fs, std::uint64_t nfft)
{
    if (! source.impulseResponse)
        return parseMeasurement (static_cast<const char*> (source.text.getData()), source.text.getSize(), settings, fs, nfft);

    auto points = spectrumPoints (*source.impulseResponse, fs, nfft);
    padToTheGrid (points, fs, nfft, settings.importAsMinimumPhase);
    return points;
}

juce::String describeImport (const MeasurementSource& source, const ImportSettings& settings)
{
    if (source.impulseResponse)
        return describe (*source.impulseResponse) + ".";

    const auto* text = static_cast<const char*> (source.text.getData());
    const auto size = source.text.getSize();
    const auto layout = surveyText (text, size, settings.delimiter);
    const auto points = readLines (text, size, settings, layout);
    if (! points)
        return points.failure().text;

    juce::String summary;
    summary << (layout.automatic ? "Found " : "") << describeColumns (layout) << ", " << (int) points.value().dataLines
            << (points.value().dataLines == 1 ? " data line.\n" : " data lines.\n")
            << describeColumnsRead (layout, settings.columns);
    if (! points.value().hasPhase)
        summary << "\nNo phase: the minimum phase of the magnitude is used.";
    return summary;
}

MaybeFailure importMeasurement (DesignDocument& design, const juce::String& path, const MeasurementSource& source,
                                const ImportSettings& settings)
{
    auto points = measurementPoints (source, settings, design.fs, design.nfft);
    if (! points)
        return points.failure();
    if (const auto count = points.value().fi.size(); count > maximumMeasurementPoints)
        return refusal ("The measurement has " + juce::String (count) + " points; a project holds at most "
                        + juce::String (maximumMeasurementPoints) + ".");

    auto& in = design.inputData;
    in.refLevel = settings.targetLevel;
    in.minimumPhase = settings.importAsMinimumPhase || ! points.value().hasPhase;
    in.fileName = path.toStdString();
    in.fi = rowOf (points.value().fi);
    in.mag_i = rowOf (points.value().mag_i);
    in.phi_i = rowOf (points.value().phi_i);

    resampleMeasurement (design);
    return std::nullopt;
}

MaybeFailure importMeasurementFile (DesignDocument& design, const juce::String& path, const ImportSettings& settings)
{
    auto source = readMeasurementSource (path);
    if (! source)
        return source.failure();
    return importMeasurement (design, path, source.value(), settings);
}

} // namespace kelvo
