#include "io/MeasurementImport.h"

#include "io/FileAccess.h"
#include "io/LineGrammar.h"
#include "io/ResampleMeasurement.h"
#include "io/TextDecoding.h"
#include "numeric/Operations.h"
#include "numeric/Units.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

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

// "1 column", "2 columns".
juce::String columnCount (std::size_t columns)
{
    return juce::String ((int) columns) + (columns == 1 ? " column" : " columns");
}

// A line or field of the text (valid UTF-8) as a message shows it: without the
// blanks around it, at most 40 characters.
juce::String shown (const char* begin, const char* end)
{
    constexpr int longest = 40;
    auto text = juce::String::fromUTF8 (begin, static_cast<int> (end - begin)).trim();
    if (text.length() > longest + 3)
        text = text.substring (0, longest).trimEnd() + "...";
    return text;
}

// "2049 points from 0 Hz to 22050 Hz", "1 point at 1000 Hz".
juce::String pointsAndRange (const MeasurementPoints& points)
{
    const auto count = points.fi.size();
    if (count == 1)
        return "1 point at " + number (points.fi.front()) + " Hz";
    return juce::String ((int) count) + " points from " + number (points.fi.front()) + " Hz to "
           + number (points.fi.back()) + " Hz";
}

// "column 2 (SPL(dB))", or "column 2" when the header names no column.
juce::String columnRead (const TextLayout& layout, int column)
{
    juce::String text ("column " + juce::String (column));
    if (column <= layout.names.size())
        text << " (" << layout.names[column - 1] << ")";
    return text;
}

// The one line that says what a text import read.
juce::String describeRead (const MeasurementPoints& points, const TextLayout& layout, const ColumnChoice& columns,
                           std::size_t linesBeforeData)
{
    juce::String text (pointsAndRange (points));
    text << ": frequency from " << columnRead (layout, columns.frequency) << ", magnitude from "
         << columnRead (layout, columns.magnitude) << ", "
         << (columns.phase > 0 ? "phase from " + columnRead (layout, columns.phase) : juce::String ("no phase")) << "; ";
    if (linesBeforeData == 0)
        text << "no line";
    else
        text << (int) linesBeforeData << (linesBeforeData == 1 ? " line" : " lines");
    return text + " skipped before the data.";
}

// True for a line of nothing but blanks and delimiters.
bool isBlankRow (const std::vector<const char*>& bounds)
{
    for (std::size_t i = 0; i < bounds.size(); i += 2)
        if (! isBlankField (bounds[i], bounds[i + 1]))
            return false;
    return true;
}

// Why a line of the text is no data line in the chosen columns; nothing when
// it is one, whose values (as written) are then in `values`.
std::optional<juce::String> readRow (const char* begin, const char* end, const TextLayout& layout,
                                     const ColumnChoice& columns, std::vector<const char*>& bounds, double (&values)[3])
{
    if (! splitRow (begin, end, layout.delimiter, layout.columns, bounds))
        return columnCount (bounds.size() / 2) + ", where the data has " + describeColumns (layout) + ": \""
               + shown (begin, end) + "\".";

    const bool thousands = layout.delimiter.groupsThousands();
    const int chosen[3] = { columns.frequency, columns.magnitude, columns.phase };
    for (int i = 0; i < 3 && chosen[i] > 0; ++i)
    {
        const auto column = static_cast<std::size_t> (chosen[i] - 1);
        const char* const fieldBegin = bounds[2 * column];
        const char* const fieldEnd = bounds[2 * column + 1];
        if (isBlankField (fieldBegin, fieldEnd))
            return "column " + juce::String (chosen[i]) + " is empty.";
        if (! readNumber (fieldBegin, fieldEnd, values[i], thousands))
            return "column " + juce::String (chosen[i]) + " is not a number: \"" + shown (fieldBegin, fieldEnd) + "\".";
    }
    return std::nullopt;
}

// The data lines of a text (valid UTF-8) in the chosen columns and units,
// without padding. The data starts at the first line that reads in the
// chosen columns or is a row of the layout's column count; every later line
// that is not blank must read too.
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
    std::vector<const char*> bounds;
    std::vector<double> scratch;
    std::size_t linesBeforeData = 0;
    bool inData = false;

    forEachLine (text, size, [&] (int line, const char* begin, const char* end)
    {
        if (failure)
            return;

        double values[3] = {};
        const auto problem = readRow (begin, end, layout, columns, bounds, values);
        const auto where = [line] { return "Line " + juce::String (line) + ": "; };
        if (problem)
        {
            if (isBlankRow (bounds))
                linesBeforeData += inData ? 0 : 1;
            else if (inData || tableRowColumns (begin, end, layout.delimiter, scratch, bounds) == layout.columns)
                failure = refusal (where() + *problem);
            else
                ++linesBeforeData;
            return;
        }
        inData = true;

        const double f = values[0];
        const double magnitude = magnitudeOf (values[1], settings.magnitudeUnit);
        const double phase = points.hasPhase ? phaseOf (values[2], settings.phaseUnit) : 0.0;

        if (f < 0.0)
            failure = refusal (where() + "the frequency " + number (f) + " Hz is negative. The frequencies must be 0 Hz or more.");
        else if (! points.fi.empty() && ! (f > points.fi.back()))
            failure = refusal (where() + "the frequency " + number (f) + " Hz does not rise above the "
                               + number (points.fi.back()) + " Hz before it. The frequencies must rise from line to line.");
        else if (! std::isfinite (magnitude))
            failure = refusal (where() + "the magnitude " + number (values[1]) + " is out of range.");
        else if (! std::isfinite (phase))
            failure = refusal (where() + "the phase " + number (values[2]) + " is out of range.");
        else
            points.add (f, magnitude, phase);
    });

    if (failure)
        return *failure;

    points.dataLines = points.fi.size();
    points.summary = describeRead (points, layout, columns, linesBeforeData);
    return points;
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
    const Utf8Text utf8 (text, size);
    auto points = readLines (utf8.data(), utf8.size(), settings, surveyText (utf8.data(), utf8.size(), settings.delimiter));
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
    else if (! isValidUtf8 (static_cast<const char*> (source.text.getData()), source.text.getSize()))
    {
        const Utf8Text utf8 (static_cast<const char*> (source.text.getData()), source.text.getSize());
        source.text = juce::MemoryBlock (utf8.data(), utf8.size());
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
    points.summary = describe (*source.impulseResponse) + "; its spectrum gives " + pointsAndRange (points) + ".";
    padToTheGrid (points, fs, nfft, settings.importAsMinimumPhase);
    return points;
}

juce::String describeImport (const MeasurementSource& source, const ImportSettings& settings)
{
    if (source.impulseResponse)
        return describe (*source.impulseResponse) + ".";

    const Utf8Text text (static_cast<const char*> (source.text.getData()), source.text.getSize());
    const auto layout = surveyText (text.data(), text.size(), settings.delimiter);
    const auto points = readLines (text.data(), text.size(), settings, layout);
    if (! points)
        return points.failure().text;

    juce::String summary;
    summary << (layout.automatic ? "Found " : "") << describeColumns (layout) << ".\n" << points.value().summary;
    if (! points.value().hasPhase)
        summary << "\nNo phase: the minimum phase of the magnitude is used.";
    return summary;
}

MaybeFailure importMeasurement (DesignDocument& design, const juce::String& path, const MeasurementSource& source,
                                const ImportSettings& settings, juce::String* summary)
{
    auto points = measurementPoints (source, settings, design.fs, design.nfft);
    if (! points)
        return points.failure();
    if (const auto count = points.value().fi.size(); count > maximumMeasurementPoints)
        return refusal ("The measurement has " + juce::String (count) + " points; a project holds at most "
                        + juce::String (maximumMeasurementPoints) + ".");
    if (summary != nullptr)
        *summary = points.value().summary;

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
