/*
 * Tests the import of text measurements into a design. parseMeasurement reads a text, with the
 * given settings, sample rate and transform length, into frequency, magnitude and phase points. It
 * adds a point at 0 Hz in front and two above fs/2 when the data stops short of them.
 * importMeasurementFile and importMeasurement store those points in a DesignDocument and resample
 * them onto its grid, or return a failure and leave the design as it was. The tests cover
 * delimiters, units, column choices, file shapes, refusal messages with line numbers, the size
 * limit, minimum phase for magnitude-only files, and filters designed from imports.
 */
#include "io/MeasurementImport.h"

#include "io/LineGrammar.h"

#include "design/Recalculate.h"
#include "numeric/Operations.h"
#include "userfilter/IirSection.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

constexpr double pi = juce::MathConstants<double>::pi;

// fs 48000, nfft 4096: the two points above fs/2.
constexpr double above1 = 24000.0 + 11.71875, above2 = 24000.0 + 23.4375;

// A text with the delimiter and units to read it with, and the padded points parseMeasurement must
// produce.
struct ImportCase
{
    const char* what;
    std::string text;
    const char* delimiter;   // as typed in the dialog
    // The cases use 2 for dB and 1 for linear magnitude, and 1 for degrees and 2 for radians.
    int magnitudeUnit, phaseUnit;
    // Magnitudes are linear and phases in radians, padding included.
    std::vector<double> fi, mag, phi;
};

TEST (MeasurementImport, ReadsTheLineGrammarAndPadsTheRange)
{
    // Traced through: 80 dB becomes 10^(80/20) = 1e4, 60 dB 1e3, and 90 degrees pi/2. The point at
    // 0 Hz has magnitude 0 and phase 0, and the two above fs/2 repeat the last line's values. A
    // line refused by the grammar is skipped: the doubled tab, or ", " leaving empty fields in
    // "1000, 80, 90". A first line at 0 Hz keeps its own values, and a last line at 24000 Hz gets
    // nothing after it.
    const ImportCase cases[] = {
        { "tab, dB and degrees", "1000\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "comma", "1000,80,90\n2000,60,-45\n", ",", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "comma plus blank splits at blanks too", "1000, 80, 90\n1500,80,90\n2000,60,-45\n", ", ", 2, 1,
          { 0, 1500, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "one delimiter at the end is ignored", "1000\t80\t90\t\n1500\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1000, 1500, 2000, above1, above2 }, { 0, 1e4, 1e4, 1e3, 1e3, 1e3 },
          { 0, pi / 2, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "doubled delimiter skips the line", "1000\t\t80\t90\n1500\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1500, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "blanks around the fields are not part of them", " 1000\t80\t90\n1500 \t 80\t 90 \n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1000, 1500, 2000, above1, above2 }, { 0, 1e4, 1e4, 1e3, 1e3, 1e3 },
          { 0, pi / 2, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "CRLF line ends", "1000\t80\t90\r\n2000\t60\t-45\r\n", "\\t", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "header and comment lines",
          "* Measurement\n*\nFreq(Hz)\tSPL(dB)\tPhase(degrees)\n\n1000\t80\t90\n\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "a first line at 0 Hz gets no extra point", "0\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 2000, above1, above2 }, { 1e4, 1e3, 1e3, 1e3 }, { pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "a last line at fs/2 gets no extra points", "20\t80\t0\n24000\t60\t0\n", "\\t", 2, 1,
          { 0, 20, 24000 }, { 0, 1e4, 1e3 }, { 0, 0, 0 } },
        { "linear magnitude and radians", "1000\t0.5\t1.5\n2000\t-0.25\t-3\n", "\\t", 1, 2,
          { 0, 1000, 2000, above1, above2 }, { 0, 0.5, -0.25, -0.25, -0.25 }, { 0, 1.5, -3, -3, -3 } },
    };

    for (const auto& c : cases)
    {
        auto settings = ImportSettings::forMeasurement();
        settings.delimiter = c.delimiter;
        settings.magnitudeUnit = c.magnitudeUnit;
        settings.phaseUnit = c.phaseUnit;
        // The points are padded for a grid of fs 48000 and nfft 4096.
        const auto parsed = parseMeasurement (c.text.data(), c.text.size(), settings, 48000.0, 4096);
        ASSERT_TRUE (parsed.ok()) << c.what << ": " << parsed.failure().text;
        const auto& points = parsed.value();
        EXPECT_TRUE (points.hasPhase) << c.what;
        ASSERT_EQ (points.fi.size(), c.fi.size()) << c.what;
        for (std::size_t i = 0; i < c.fi.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (points.fi[i], c.fi[i]) << c.what << " point " << i;
            EXPECT_DOUBLE_EQ (points.mag_i[i], c.mag[i]) << c.what << " point " << i;
            EXPECT_DOUBLE_EQ (points.phi_i[i], c.phi[i]) << c.what << " point " << i;
        }
    }
}

TEST (MeasurementImport, StoresTheMeasurementAndResamplesIt)
{
    ScratchFolder scratch;
    const auto file = scratch.write ("m.txt", std::string ("1000\t80\t90\n2000\t60\t-45\n"));

    DesignDocument design;
    // Plain ImportSettings rather than the dialog's defaults, with a target level and minimum
    // phase set.
    ImportSettings settings;
    settings.targetLevel = 70.0;
    settings.importAsMinimumPhase = true;

    // An empty optional means the import succeeded.
    ASSERT_FALSE (importMeasurementFile (design, file.getFullPathName(), settings).has_value());

    const auto& in = design.inputData;
    EXPECT_EQ (in.fileName, file.getFullPathName().toStdString());
    // The target level is stored as the reference level, and the minimum-phase choice as the flag.
    EXPECT_EQ (in.refLevel, 70.0);
    EXPECT_TRUE (in.minimumPhase);
    EXPECT_EQ (in.fi, (Matrix { 0, 1000, 2000, above1, above2 }));
    // fi is a single row holding the padded points in order.
    EXPECT_EQ (in.fi.rows(), 1u);

    // Resampled onto the grid: the response between the points follows the
    // measurement (here 80 dB at 1 kHz), no longer the flat default.
    ASSERT_EQ (in.resampledResponse.size(), design.numBins());
    const std::size_t k1000 = 1000 * 4096 / 48000; // 85: 996.1 Hz
    // The bin lies just below the 1 kHz point, between it and the 0 Hz point of magnitude 0, so
    // the tolerance of 100, 1 percent of 1e4, allows for that slope.
    EXPECT_NEAR (std::abs (in.resampledResponse[k1000]), 1e4, 100.0);
    // The impulse response is stored at the transform length.
    EXPECT_EQ (in.impulseResponse.size(), design.nfft);
}

TEST (MeasurementImport, RefusedFilesLeaveTheDesignAsItWas)
{
    ScratchFolder scratch;
    const auto commas = scratch.write ("commas.csv", std::string ("1000,80,90\n2000,60,-45\n"));
    const auto repeated = scratch.write ("repeated.txt", std::string ("20\t80\t0\n20\t81\t0\n"));
    const auto device = test::makeUnopenableFile (scratch.file ("device"));

    // Each path with the delimiter typed for it and the exact message. An empty name, a missing
    // file and a folder all read as not existing. The comma file read with a typed tab is told to
    // use auto, and the repeated frequency is named by its line.
    const struct
    {
        juce::String path;
        const char* delimiter;
        juce::String text;
    } cases[] = {
        { "", "auto", "File does not exist: (no file named)" },
        { scratch.file ("missing.txt").getFullPathName(), "auto",
          "File does not exist: " + scratch.file ("missing.txt").getFullPathName() },
        { scratch.folder.getFullPathName(), "auto", "File does not exist: " + scratch.folder.getFullPathName() },
        { device.getFullPathName(), "auto", "Failed to open." },
        { commas.getFullPathName(), "\\t",
          "No data found with the delimiter \"\\t\": the lines have 3 columns separated by commas. Set the delimiter to auto." },
        { repeated.getFullPathName(), "auto",
          "Line 2: the frequency 20 Hz does not rise above the 20 Hz before it. The frequencies must rise from line to line." },
    };

    for (const auto& c : cases)
    {
        // The unopenable case is skipped when the helper gave an empty path.
        if (juce::String (c.text) == "Failed to open." && c.path.isEmpty())
            continue; // no device without root

        DesignDocument design;
        // The design holds an earlier measurement, so an unchanged design is a real check.
        design.inputData.fileName = "/earlier/measurement.frd";
        design.inputData.fi = Matrix { 0, 10, 20 };
        design.inputData.refLevel = 75.0;
        const DesignDocument before = design;

        auto settings = ImportSettings::forMeasurement();
        settings.delimiter = c.delimiter;
        const auto failure = importMeasurementFile (design, c.path, settings);
        ASSERT_TRUE (failure.has_value()) << c.path;
        EXPECT_EQ (failure->title, "Importing File");
        EXPECT_EQ (failure->text, c.text) << c.path;
        test::expectSameSettings (design, before);
        // The stored impulse response is compared on its own as well.
        EXPECT_EQ (design.inputData.impulseResponse, before.inputData.impulseResponse);
    }
}

// Lines "f 0 0" of count frequencies from 0 Hz rising by 0.01 Hz: below
// fs / 2, so the import pads two points above it.
std::string linesFromZero (std::size_t count)
{
    // Each line is i × 0.01 Hz written as "ie-2", e.g. "3e-2 0 0" for 0.03 Hz at 0 dB and phase 0;
    // 16 characters a line are reserved.
    std::string text;
    text.reserve (count * 16);
    for (std::size_t i = 0; i < count; ++i)
        text += std::to_string (i) + "e-2 0 0\n";
    return text;
}

// The project holds a measurement of maximumMeasurementPoints at most, the
// padding included; an import of more is refused saying the limit. (The
// project of the largest measurement opens: ProjectFile's tests.)
TEST (MeasurementImport, AMeasurementLargerThanAProjectHoldsIsRefused)
{
    MeasurementSource source;
    // One line fewer than the limit. The first line is at 0 Hz, so nothing goes in front, but the
    // two points above fs/2 make 1200000 - 1 + 2 = 1200001, one more than
    // maximumMeasurementPoints.
    const auto text = linesFromZero (maximumMeasurementPoints - 1);
    // The text goes straight into a MeasurementSource, so importMeasurement runs without a file;
    // "/m.txt" serves only as the name.
    source.text.append (text.data(), text.size());

    DesignDocument design;
    design.inputData.fileName = "/earlier/measurement.frd";
    const DesignDocument before = design;
    const auto failure = importMeasurement (design, "/m.txt", source, ImportSettings::forMeasurement());
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->title, "Importing File");
    EXPECT_EQ (failure->text, "The measurement has 1200001 points; a project holds at most 1200000.");
    test::expectSameSettings (design, before);
}

// Imports a shared measurement with the dialog's defaults, designs a flat,
// zero-phase correction and checks the filter.
Matrix designFrom (const char* measurement, bool minimumPhase)
{
    DesignDocument design;
    auto settings = ImportSettings::forMeasurement();
    settings.importAsMinimumPhase = minimumPhase;
    const auto failure = importMeasurementFile (design, test::testData (measurement).getFullPathName(), settings);
    // The failure's text is printed when the import fails.
    EXPECT_FALSE (failure.has_value()) << (failure ? failure->text : juce::String());

    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.targetPhase = 2;
    design.filterResponse.windowType = 2;
    // recalculate designs the filter from the stored measurement and the targets; only its
    // coefficients are returned.
    recalculate (design);
    return design.filterResponse.coefficients;
}

TEST (MeasurementImport, SharedMeasurementsDesignFiniteFilters)
{
    // Each of the two shared files, with and without minimum phase.
    for (const auto* name : { "real/F144W_0-22050Hz_linear5Hz_tab.frd", "synthetic_two_way_tab.txt" })
        for (const bool minimumPhase : { false, true })
        {
            const auto coefficients = designFrom (name, minimumPhase);
            // Every design has 4096 coefficients, each checked to be finite.
            ASSERT_EQ (coefficients.size(), 4096u) << name;

            double energy = 0.0;
            for (const double c : coefficients)
            {
                ASSERT_TRUE (std::isfinite (c)) << name;
                energy += c * c;
            }
            // Positive energy rules out a filter of all zeros.
            EXPECT_GT (energy, 0.0) << name;
        }
}

TEST (MeasurementImport, TheRealMeasurementKeepsEveryPointInFileOrder)
{
    DesignDocument design;
    const auto file = test::testData ("real/F144W_0-22050Hz_linear5Hz_tab.frd");
    ASSERT_FALSE (importMeasurementFile (design, file.getFullPathName(), ImportSettings::forMeasurement()));

    // 4411 lines from 0 Hz to 22050 Hz in 5 Hz steps, then the two points
    // above fs/2; the first line is at 0 Hz, so no point is added before it.
    const auto& fi = design.inputData.fi;
    // 4411 lines plus the two points above fs/2 make 4413.
    ASSERT_EQ (fi.size(), 4411u + 2u);
    EXPECT_EQ (fi[0], 0.0);
    EXPECT_EQ (fi[4410], 22050.0);
    // The second line, at 5 Hz, converted: dB to linear by 10^(dB/20) and degrees to radians by 2
    // pi / 360.
    EXPECT_DOUBLE_EQ (design.inputData.mag_i[1], std::pow (10.0, -53.7125585729 / 20.0));
    EXPECT_DOUBLE_EQ (design.inputData.phi_i[1], -344.472452816 * 2.0 * pi / 360.0);
    // The first padded point follows the last line at 22050 Hz: 24000 + 11.71875.
    EXPECT_EQ (fi[4411], above1);
}

// One point as the file gives it: Hz, dB, degrees.
struct FilePoint
{
    double f, dB, degrees;
};

// A text that must import, with the delimiter and column choice to read it with, and its points
// before padding.
struct FormCase
{
    const char* what;
    std::string text;
    const char* delimiter;     // as typed
    // Empty for the automatic choice; otherwise the one-based numbers of the frequency, magnitude
    // and phase columns, with 0 for no phase.
    ColumnChoice columns;
    // Magnitude-only files expect phase 0 at each point.
    std::vector<FilePoint> points;
    bool hasPhase;
};

// Every form below starts above 0 Hz and ends below fs/2, so it gets the point
// at 0 Hz in front and the two points above fs/2 behind its own.
void expectImportedAs (const FormCase& c)
{
    auto settings = ImportSettings::forMeasurement();
    settings.delimiter = c.delimiter;
    settings.columns = c.columns;
    const auto parsed = parseMeasurement (c.text.data(), c.text.size(), settings, 48000.0, 4096);
    ASSERT_TRUE (parsed.ok()) << c.what << ": " << parsed.failure().text;

    const auto& points = parsed.value();
    EXPECT_EQ (points.hasPhase, c.hasPhase) << c.what;
    EXPECT_EQ (points.dataLines, c.points.size()) << c.what;
    ASSERT_EQ (points.fi.size(), c.points.size() + 3) << c.what;
    EXPECT_EQ (points.fi.front(), 0.0) << c.what;
    for (std::size_t i = 0; i < c.points.size(); ++i)
    {
        const auto& p = c.points[i];
        EXPECT_EQ (points.fi[i + 1], p.f) << c.what << " point " << i;
        EXPECT_NEAR (points.mag_i[i + 1], std::pow (10.0, p.dB / 20.0), 1e-12) << c.what << " point " << i;
        EXPECT_NEAR (points.phi_i[i + 1], p.degrees * pi / 180.0, 1e-12) << c.what << " point " << i;
    }
}

TEST (MeasurementImport, TheFormsOfMeasurementFilesImportToTheirNumbers)
{
    // Without a column choice, comment, header and quoted lines are skipped, and so are lines
    // whose column count differs from the data after them. Blanks, tabs, commas and semicolons are
    // all found as separators, and two columns mean no phase. With a ColumnChoice, columns are
    // picked from wider files in any order: {1, 4, 5} reads 3 dB and 4 degrees from the first
    // line.
    const FormCase cases[] = {
        { "FRD with * comments, spaces",
          "* Freq(Hz) SPL(dB) Phase(degrees)\n* Smoothing: 1/48 octave\n10.000 78.21 -14.5\n20.000 80.02 -25.25\n40.000 81.5 -40\n",
          "auto", {}, { { 10, 78.21, -14.5 }, { 20, 80.02, -25.25 }, { 40, 81.5, -40 } }, true },
        { "export with * header, tabs, CR LF",
          "* Measurement data measured by a program\r\n*\r\nFreq(Hz)\tSPL(dB)\tPhase(degrees)\r\n20.000000\t65.8619\t129.7521\r\n"
          "20.144928\t65.9857\t129.3755\r\n",
          "auto", {}, { { 20, 65.8619, 129.7521 }, { 20.144928, 65.9857, 129.3755 } }, true },
        { "calibration file: quoted first line, magnitude only",
          "\"Sens Factor =-1.5dB, SERNO: 7001234\"\n20.00\t-2.10\n40.00\t-1.00\n1000.00\t0.00\n",
          "auto", {}, { { 20, -2.1, 0 }, { 40, -1, 0 }, { 1000, 0, 0 } }, false },
        { "padded columns", "   Freq      SPL     Phase\n   20.000    85.120   -12.300   \n  100.000    86.000  -120.000   \n",
          "auto", {}, { { 20, 85.12, -12.3 }, { 100, 86, -120 } }, true },
        { "single spaces", "20 85.1 -12.3\n25 85.3 -14\n31.5 85.5 -17.2\n",
          "auto", {}, { { 20, 85.1, -12.3 }, { 25, 85.3, -14 }, { 31.5, 85.5, -17.2 } }, true },
        { "comma and blank, two columns", "Frequency (Hz), SPL (dB)\n20.38, 53.09\n25.10, 54.60\n",
          "auto", {}, { { 20.38, 53.09, 0 }, { 25.1, 54.6, 0 } }, false },
        { "two columns with trailing tabs, typed tab: the last line without one counts too",
          "20\t-0.5\t\n40\t-0.25\t\n80\t0\n", "\\t", {}, { { 20, -0.5, 0 }, { 40, -0.25, 0 }, { 80, 0, 0 } }, false },
        { "the same, automatic", "20\t-0.5\t\n40\t-0.25\t\n80\t0\n",
          "auto", {}, { { 20, -0.5, 0 }, { 40, -0.25, 0 }, { 80, 0, 0 } }, false },
        { "semicolons with a header", "Frequency [Hz];Level [dB]\n100;-3.5\n1000; 0\n10000 ;-6\n",
          "auto", {}, { { 100, -3.5, 0 }, { 1000, 0, 0 }, { 10000, -6, 0 } }, false },
        { "lines of another count before the data are skipped", "* average\n1000\t80\n20\t80\t10\n40\t81\t20\n80\t82\t30\n",
          "auto", {}, { { 20, 80, 10 }, { 40, 81, 20 }, { 80, 82, 30 } }, true },
        { "one data line", "* one point\n1000\t80\t90\n", "auto", {}, { { 1000, 80, 90 } }, true },
        { "four columns, chosen 1, 2, 3", "Freq\tSPL\tPhase\tCoherence\n20\t80\t10\t0.9\n40\t81\t20\t0.95\n",
          "auto", { 1, 2, 3 }, { { 20, 80, 10 }, { 40, 81, 20 } }, true },
        { "eight columns, chosen 1, 4, 5",
          "f,L dB,L deg,R dB,R deg,C dB,C deg,coh\n20,1,2,3,4,5,6,1\n40,11,12,13,14,15,16,1\n",
          "auto", { 1, 4, 5 }, { { 20, 3, 4 }, { 40, 13, 14 } }, true },
        { "eight columns, magnitude only from column 6",
          "f,L dB,L deg,R dB,R deg,C dB,C deg,coh\n20,1,2,3,4,5,6,1\n40,11,12,13,14,15,16,1\n",
          "auto", { 1, 6, 0 }, { { 20, 5, 0 }, { 40, 15, 0 } }, false },
        { "columns in another order", "SPL;Hz;deg\n80;20;10\n81;40;20\n", "auto", { 2, 1, 3 },
          { { 20, 80, 10 }, { 40, 81, 20 } }, true },
    };

    for (const auto& c : cases)
        expectImportedAs (c);
}

// A text that parseMeasurement must refuse, with the exact message.
struct RefusalCase
{
    const char* what;
    std::string text;
    const char* delimiter;   // as typed
    ColumnChoice columns;
    const char* message;
};

// Each text is refused ("Importing File") with its message.
template <std::size_t n>
void expectRefused (const RefusalCase (&cases)[n])
{
    for (const auto& c : cases)
    {
        auto settings = ImportSettings::forMeasurement();
        settings.delimiter = c.delimiter;
        settings.columns = c.columns;
        // Same grid as the other tests; every case must fail with the title and exact text given.
        const auto parsed = parseMeasurement (c.text.data(), c.text.size(), settings, 48000.0, 4096);
        ASSERT_FALSE (parsed.ok()) << c.what;
        EXPECT_EQ (parsed.failure().title, "Importing File") << c.what;
        EXPECT_EQ (parsed.failure().text, c.message) << c.what;
    }
}

// A measurement of 480 points, log-spaced from 20 Hz to 20 kHz, as some
// exports write it: frequency and level, tab-separated, every line up to 10 kHz
// ending in blanks after the last field.
std::string exportWithTrailingBlanks()
{
    std::string text ("Freq(Hz)\tSPL(dB)\n");
    for (int i = 0; i < 480; ++i)
    {
        // Log spacing from 20 Hz at i = 0 to 20 kHz at i = 479; levels rise from 80 by 0.01 a
        // line, and both values are written with two decimals.
        const double f = 20.0 * std::pow (1000.0, i / 479.0);
        text += juce::String (f, 2).toStdString() + "\t" + juce::String (80.0 + i / 100.0, 2).toStdString()
                + (f < 10000.0 ? "   \n" : "\n");
    }
    return text;
}

// The shapes of files that once imported with rows lost and no word said:
// each now reads every row.
TEST (MeasurementImport, NoRowIsLostWithoutAWord)
{
    // Thousands separators are read wherever the delimiter is no comma. An empty or non-numeric
    // column is allowed when it is not chosen: with {1, 2, 4}, column 4 supplies the phase while
    // column 3 may be empty.
    const FormCase cases[] = {
        { "thousands separators in a tab-separated export",
          "Freq(Hz)\tSPL(dB)\n998.00\t83.10\n999.00\t83.20\n1,000.50\t83.30\n1,034.18\t83.40\n12,500.00\t80.00\n",
          "auto", {}, { { 998, 83.1, 0 }, { 999, 83.2, 0 }, { 1000.5, 83.3, 0 }, { 1034.18, 83.4, 0 }, { 12500, 80, 0 } }, false },
        { "thousands separators with a typed tab and with spaces",
          "999.5\t80\t-1,000.25\n2,000\t81\t-1,250\n", "\\t", {}, { { 999.5, 80, -1000.25 }, { 2000, 81, -1250 } }, true },
        { "thousands separators between spaces", "  999.00   83.2\n1,034.18   83.4\n", "auto", {},
          { { 999, 83.2, 0 }, { 1034.18, 83.4, 0 } }, false },
        { "a typed tab, blanks after the last field", "20.00\t75.50 \n40.00\t76.00  \n10000.00\t80.00\n", "\\t", {},
          { { 20, 75.5, 0 }, { 40, 76, 0 }, { 10000, 80, 0 } }, false },
        { "a typed tab, blanks around every field", " 20.0 \t 75.5 \t 10 \n40.0 \t76.0\t 12\n", "\\t", {},
          { { 20, 75.5, 10 }, { 40, 76, 12 } }, true },
        { "a typed comma, blanks before the commas", "20.0 ,75.5 , 10\n40.0 , 76.0 ,12\n", ",", {},
          { { 20, 75.5, 10 }, { 40, 76, 12 } }, true },
        { "a data sheet whose unused columns are empty below 150 Hz",
          "Frequency,SPL,Impedance,Phase\n20.00,75.5,,\n100.00,80.1,,\n150.00,82.0,6.4,12.5\n200.00,83.0,6.1,10.0\n",
          "auto", { 1, 2, 0 }, { { 20, 75.5, 0 }, { 100, 80.1, 0 }, { 150, 82, 0 }, { 200, 83, 0 } }, false },
        { "the same with its phase", "Frequency,SPL,Impedance,Phase\n20.00,75.5,,-3\n150.00,82.0,6.4,12.5\n",
          "auto", { 1, 2, 4 }, { { 20, 75.5, -3 }, { 150, 82, 12.5 } }, true },
        { "text in an unused column", "f;dB;note\n20;75.5;n/a\n40;76;\n80;77;12\n", "auto", { 1, 2, 0 },
          { { 20, 75.5, 0 }, { 40, 76, 0 }, { 80, 77, 0 } }, false },
        { "blank lines inside the data hold nothing to lose", "20\t80\t10\n\n   \n40\t81\t20\n", "auto", {},
          { { 20, 80, 10 }, { 40, 81, 20 } }, true },
    };

    for (const auto& c : cases)
        expectImportedAs (c);

    const auto text = exportWithTrailingBlanks();
    auto settings = ImportSettings::forMeasurement();
    settings.delimiter = "\\t";
    const auto parsed = parseMeasurement (text.data(), text.size(), settings, 48000.0, 4096);
    ASSERT_TRUE (parsed.ok()) << parsed.failure().text;
    // All 480 lines count, the first read as 20 Hz at fi[1] after the 0 Hz point.
    EXPECT_EQ (parsed.value().dataLines, 480u);
    EXPECT_EQ (parsed.value().fi[1], 20.0);
}

// A line inside the data that cannot be read is refused naming it: the import
// never ends early or skips a row.
TEST (MeasurementImport, ALineInsideTheDataThatIsNoDataLineIsRefused)
{
    // Line numbers count every line of the text from 1, header included. Once the data's column
    // count is known, a comment, a line of another count or a field that is not a number refuses
    // the import. A comment is reported as 1 column and quoted, with "..." when long. Thousands
    // separators in a comma file give an extra column. The sample export fails at its first data
    // line, since -10000 Hz is negative.
    const RefusalCase cases[] = {
        { "sample numbers of an impulse-response export",
          "Sample\tAmplitude\tTime(s)\n-10000\t0.000012\t-0.208333\n-9999\t-0.000020\t-0.208313\n", "auto", { 1, 2, 0 },
          "Line 2: the frequency -10000 Hz is negative. The frequencies must be 0 Hz or more." },
        { "a comment inside the data", "20\t80\t10\n40\t81\t20\n* average\n80\t82\t30\n", "auto", {},
          "Line 3: 1 column, where the data has 3 columns separated by tabs: \"* average\"." },
        { "a line of another count inside the data", "20\t80\t10\n40\t81\t20\n1000\t80\n2000\t82\t30\n", "auto", {},
          "Line 3: 2 columns, where the data has 3 columns separated by tabs: \"1000\t80\"." },
        { "a line of another count at the end", "20\t80\t10\n40\t81\t20\n1000\t80\n", "auto", {},
          "Line 3: 2 columns, where the data has 3 columns separated by tabs: \"1000\t80\"." },
        { "data that stops being numbers", "20\t80\t0\n40\t81\t0\n80\t82\tn/a\n160\t83\t0\n", "auto", {},
          "Line 3: column 3 is not a number: \"n/a\"." },
        { "a decimal comma from some line on", "20 80.5\n40 81.25\n80 82,5\n160 83\n", "auto", {},
          "Line 3: column 2 is not a number: \"82,5\"." },
        { "an empty chosen column", "20,80,10,1\n40,,20,1\n80,82,30,1\n", "auto", { 1, 2, 3 }, "Line 2: column 2 is empty." },
        { "thousands separators in a comma-separated file",
          "Freq,SPL\n998.00,83.10\n999.00,83.20\n1,000.50,83.30\n1,034.18,83.40\n", "auto", {},
          "Line 4: 3 columns, where the data has 2 columns separated by commas: \"1,000.50,83.30\"." },
        { "a long line is shown cut", "20\t80\n40\t81\n* this comment is much longer than what a message shows of a line\n80\t82\n",
          "auto", {}, "Line 3: 1 column, where the data has 2 columns separated by tabs: \"* this comment is much longer than what...\"." },
    };

    expectRefused (cases);
}

TEST (MeasurementImport, RefusedTextsSayWhatTheyHold)
{
    // With no data found, the automatic message lists the separators tried. A typed delimiter that
    // finds nothing is named, together with any other separator that would read the lines. Four or
    // eight columns need a column choice, the header's names listed when there is one. A repeated
    // or falling frequency is named by its line, blank lines counted. 7000 dB is 10^350 linear,
    // beyond the largest double.
    const RefusalCase cases[] = {
        { "no numbers", "Frequency\tLevel\nnone\n", "auto", {},
          "No data found: no line holds two or more numbers separated by tabs, spaces, commas or semicolons. "
          "The decimal separator is a point." },
        { "decimal commas", "20,5 1,5\n40,5 2,5\n", "auto", {},
          "No data found: no line holds two or more numbers separated by tabs, spaces, commas or semicolons. "
          "The decimal separator is a point." },
        { "typed tab, spaces in the file", "20 85.1 -12.3\n25 85.3 -14\n", "\\t", {},
          "No data found with the delimiter \"\\t\": the lines have 3 columns separated by spaces. Set the delimiter to auto." },
        { "typed comma and blank, two columns: never a shifted magnitude", "20.38, 53.09\n25.10, 54.60\n", ", ", {},
          "No data found with the delimiter \", \": the lines have 2 columns separated by commas. Set the delimiter to auto." },
        { "typed semicolon, nothing numeric", "a;b\n", ";", {},
          "No data found: no line holds two or more numbers separated by \";\". The decimal separator is a point." },
        { "four columns without a choice", "Freq\tSPL\tPhase\tCoherence\n20\t80\t10\t0.9\n40\t81\t20\t0.95\n", "auto", {},
          "The lines have 4 columns separated by tabs (Freq, SPL, Phase, Coherence): choose the frequency, magnitude "
          "and phase columns in the import setup." },
        { "eight columns without a header", "20,1,2,3,4,5,6,1\n40,11,12,13,14,15,16,1\n", "auto", {},
          "The lines have 8 columns separated by commas: choose the frequency, magnitude and phase columns in the import setup." },
        { "a column beyond the file", "20\t80\t10\t0.9\n", "auto", { 1, 2, 5 },
          "The lines have 4 columns separated by tabs: there is no column 5." },
        { "one column twice", "20\t80\t10\t0.9\n", "auto", { 1, 1, 0 },
          "Choose a different column for each of frequency, magnitude and phase." },
        { "a repeated frequency", "Freq\tSPL\tPhase\n20\t80\t0\n20.1\t80\t0\n20.1\t81\t0\n30\t80\t0\n", "auto", {},
          "Line 4: the frequency 20.1 Hz does not rise above the 20.1 Hz before it. The frequencies must rise from line to line." },
        { "a falling frequency", "20\t80\t0\n\n10\t80\t0\n", "auto", {},
          "Line 3: the frequency 10 Hz does not rise above the 20 Hz before it. The frequencies must rise from line to line." },
        { "a level beyond the range of a double", "20\t80\t0\n100\t7000\t0\n", "auto", {},
          "Line 2: the magnitude 7000 is out of range." },
        { "a phase beyond the range of a double", "100\t0\t1e308\n", "auto", {}, "Line 1: the phase 1e+308 is out of range." },
    };

    expectRefused (cases);
}

TEST (MeasurementImport, AMagnitudeOnlyFileIsImportedAsMinimumPhase)
{
    ScratchFolder scratch;
    const auto magnitude = scratch.write ("magnitude.txt", std::string ("20 70\n200 84\n2000 86\n8000 83\n20000 75\n"));
    const auto zeroPhase = scratch.write ("zero-phase.txt", std::string ("20 70 0\n200 84 0\n2000 86 0\n8000 83 0\n20000 75 0\n"));

    DesignDocument fromMagnitude, fromZeroPhase;
    auto settings = ImportSettings::forMeasurement();
    // The magnitude file imports with the defaults; the zero-phase file needs importAsMinimumPhase
    // to match it.
    ASSERT_FALSE (importMeasurementFile (fromMagnitude, magnitude.getFullPathName(), settings));
    settings.importAsMinimumPhase = true;
    ASSERT_FALSE (importMeasurementFile (fromZeroPhase, zeroPhase.getFullPathName(), settings));

    // Stored as the project keeps it: phase 0 and the minimum-phase flag.
    const auto& in = fromMagnitude.inputData;
    EXPECT_TRUE (in.minimumPhase);
    // 5 lines, the 0 Hz point and two points above fs/2 make 8 phases, all 0.
    EXPECT_EQ (in.phi_i, Matrix (1, 8, 0.0));
    EXPECT_EQ (in.mag_i, fromZeroPhase.inputData.mag_i);
    // Both imports store the same magnitudes and impulse response, so a magnitude-only file is
    // held as a zero-phase file marked minimum phase.
    EXPECT_EQ (in.impulseResponse, fromZeroPhase.inputData.impulseResponse);

    // Its response has a phase of its own: that of the minimum phase.
    recalculate (fromMagnitude);
    const auto& spectrum = fromMagnitude.inputData.spectrum;
    const std::size_t k1000 = 1000 * 4096 / 48000;
    // Bin 85 / 10 = 8 lies at 8 × 48000 / 4096 = 93.75 Hz; after recalculate its phase must differ
    // from 0 by more than 0.05 radians.
    EXPECT_GT (std::abs (std::arg (spectrum[k1000 / 10])), 0.05);
}

// A smooth minimum-phase system at 48 kHz: peaks at 120 Hz and 1 kHz and a
// first-order low pass (a pole at exp (-2 pi 12000 / 48000)).
Complex smoothMinimumPhaseSystem (double f)
{
    // pole = exp(-pi / 2), about 0.208; the factor 1 - pole gives the low pass a gain of 1 at 0
    // Hz, where z = 1.
    const double fs = 48000.0, pole = std::exp (-2.0 * pi * 12000.0 / fs);
    const Complex z = std::polar (1.0, 2.0 * pi * f / fs);
    Complex h = (1.0 - pole) / (1.0 - pole / z);
    for (const auto& [freq, q] : { std::pair { 120.0, 1.0 }, std::pair { 1000.0, 2.0 } })
        h *= (*iirSectionResponse (IirType::peakingEq, freq, q, 6.0, fs, Matrix { f }))[0];
    return h;
}

TEST (MeasurementImport, AMagnitudeOnlyMeasurementGetsItsOwnMinimumPhase)
{
    // Its magnitude, 1/24 octave from 20 Hz to 20 kHz, as a data sheet gives it.
    std::string text;
    // Frequencies step by 2^(1/24) from 20 Hz while at most 20 kHz; each level is 80 dB plus the
    // system's gain, written with six decimals, and there is no phase column.
    for (double f = 20.0; f <= 20000.0; f *= std::pow (2.0, 1.0 / 24.0))
        text += juce::String (f, 4).toStdString() + " "
                + juce::String (80.0 + 20.0 * std::log10 (std::abs (smoothMinimumPhaseSystem (f))), 6).toStdString() + "\n";
    ScratchFolder scratch;
    const auto file = scratch.write ("magnitude.txt", text);

    for (const std::uint64_t nfft : { 4096u, 16384u, 65536u })
    {
        SCOPED_TRACE (nfft);
        DesignDocument design;
        design.nfft = nfft;
        // The grid is rebuilt after nfft changes, so that bins and grid match the new length
        // before the import.
        design.rebuildGrid();
        ASSERT_FALSE (importMeasurementFile (design, file.getFullPathName(), ImportSettings::forMeasurement()));
        recalculate (design);

        const auto& in = design.inputData;
        double worstDegrees = 0.0, worstHz = 0.0;
        for (std::size_t k = 0; k < design.numBins(); ++k)
        {
            const double f = design.frequencyGrid[k];
            // Compared from 30 Hz to 20 kHz, inside the measured band.
            if (f < 30.0 || f > 20000.0)
                continue;
            // The phase error is wrapped into -pi to pi; the worst one and its frequency are kept
            // for the message.
            const double error = std::abs (std::remainder (std::arg (in.spectrum[k]) - std::arg (smoothMinimumPhaseSystem (f)), 2.0 * pi));
            if (error * 180.0 / pi > worstDegrees)
                std::tie (worstDegrees, worstHz) = std::pair { error * 180.0 / pi, f };
        }
        EXPECT_LT (worstDegrees, 1.0) << "at " << worstHz << " Hz";

        // Its impulse response starts at sample 0 and has died away before
        // the middle: nothing wraps around from the end of the buffer.
        double largest = 0.0, lateLargest = 0.0;
        for (std::size_t i = 0; i < nfft; ++i)
        {
            largest = std::max (largest, std::abs (in.impulseResponse[i]));
            // The largest value in the second half of the buffer must lie more than 80 dB below
            // the overall peak.
            if (i >= nfft / 2)
                lateLargest = std::max (lateLargest, std::abs (in.impulseResponse[i]));
        }
        EXPECT_LT (20.0 * std::log10 (lateLargest / largest), -80.0);
    }
}

TEST (MeasurementImport, OneDataLineDesignsAFilter)
{
    // One line after a comment, one at 0 Hz and one at 30000 Hz, above fs/2 of 24000; each must
    // still design a finite filter.
    for (const auto* text : { "* single point\n1000\t80\t90\n", "0\t80\t0\n", "30000 75 10\n" })
    {
        ScratchFolder scratch;
        const auto file = scratch.write ("one.txt", std::string (text));
        DesignDocument design;
        ASSERT_FALSE (importMeasurementFile (design, file.getFullPathName(), ImportSettings::forMeasurement())) << text;
        // Padding leaves at least two points even from a single line.
        EXPECT_GE (design.inputData.fi.size(), 2u) << text;

        design.targetResponse.targetMagnitude = 2;
        design.targetResponse.targetPhase = 2;
        recalculate (design);
        for (const double c : design.filterResponse.coefficients)
            ASSERT_TRUE (std::isfinite (c)) << text;
    }
}

} // namespace
} // namespace kelvo
