#include "io/MeasurementImport.h"

#include "io/LineGrammar.h"

#include "design/Recalculate.h"
#include "numeric/Operations.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

constexpr double pi = juce::MathConstants<double>::pi;

// fs 48000, nfft 4096: the two points above fs/2.
constexpr double above1 = 24000.0 + 11.71875, above2 = 24000.0 + 23.4375;

struct ImportCase
{
    const char* what;
    std::string text;
    const char* delimiter;   // as typed in the dialog
    int magnitudeUnit, phaseUnit;
    std::vector<double> fi, mag, phi;
};

TEST (MeasurementImport, ReadsTheLineGrammarAndPadsTheRange)
{
    const ImportCase cases[] = {
        { "tab, dB and degrees", "1000\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "comma", "1000,80,90\n2000,60,-45\n", ",", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "comma plus blank splits at blanks too", "1000, 80, 90\n1500,80,90\n2000,60,-45\n", ", ", 2, 1,
          { 0, 1500, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "trailing delimiter skips the line", "1000\t80\t90\t\n1500\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1500, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "doubled delimiter skips the line", "1000\t\t80\t90\n1500\t80\t90\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1500, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "leading blank accepted, blank before the tab not", " 1000\t80\t90\n1500 \t70\t0\n2000\t60\t-45\n", "\\t", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "CRLF line ends", "1000\t80\t90\r\n2000\t60\t-45\r\n", "\\t", 2, 1,
          { 0, 1000, 2000, above1, above2 }, { 0, 1e4, 1e3, 1e3, 1e3 }, { 0, pi / 2, -pi / 4, -pi / 4, -pi / 4 } },
        { "header and comment lines",
          "* Measurement\n*\nFreq(Hz)\tSPL(dB)\tPhase(degrees)\n\n1000\t80\t90\n* between\n2000\t60\t-45\n", "\\t", 2, 1,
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
        const auto points = parseMeasurement (c.text.data(), c.text.size(), decodeDelimiter (c.delimiter),
                                              c.magnitudeUnit, c.phaseUnit, 48000.0, 4096);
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
    ImportSettings settings;
    settings.targetLevel = 70.0;
    settings.importAsMinimumPhase = true;

    ASSERT_FALSE (importMeasurementFile (design, file.getFullPathName(), settings).has_value());

    const auto& in = design.inputData;
    EXPECT_EQ (in.fileName, file.getFullPathName().toStdString());
    EXPECT_EQ (in.refLevel, 70.0);
    EXPECT_TRUE (in.minimumPhase);
    EXPECT_EQ (in.fi, (Matrix { 0, 1000, 2000, above1, above2 }));
    EXPECT_EQ (in.fi.rows(), 1u);

    // Resampled onto the grid: the response between the points follows the
    // measurement (here 80 dB at 1 kHz), no longer the flat default.
    ASSERT_EQ (in.resampledResponse.size(), design.numBins());
    const std::size_t k1000 = 1000 * 4096 / 48000; // 85: 996.1 Hz
    EXPECT_NEAR (std::abs (in.resampledResponse[k1000]), 1e4, 100.0);
    EXPECT_EQ (in.impulseResponse.size(), design.nfft);
}

TEST (MeasurementImport, RefusedFilesLeaveTheDesignAsItWas)
{
    ScratchFolder scratch;
    const auto oneLine = scratch.write ("one.txt", std::string ("* header\n1000\t80\t90\n"));
    const auto commas = scratch.write ("commas.csv", std::string ("1000,80,90\n2000,60,-45\n"));
    const auto device = test::makeUnopenableFile (scratch.file ("device"));

    const struct
    {
        juce::String path;
        const char* text;
    } cases[] = {
        { "", "File does not exist" },
        { scratch.file ("missing.txt").getFullPathName(), "File does not exist" },
        { scratch.folder.getFullPathName(), "File does not exist" },
        { device.getFullPathName(), "Failed to open." },
        { oneLine.getFullPathName(), "No data found. Check the delimiter and the units." },
        { commas.getFullPathName(), "No data found. Check the delimiter and the units." },
    };

    for (const auto& c : cases)
    {
        if (juce::String (c.text) == "Failed to open." && c.path.isEmpty())
            continue; // no device without root

        DesignDocument design;
        design.inputData.fileName = "/earlier/measurement.frd";
        design.inputData.fi = Matrix { 0, 10, 20 };
        design.inputData.refLevel = 75.0;
        const DesignDocument before = design;

        const auto failure = importMeasurementFile (design, c.path, ImportSettings::forMeasurement());
        ASSERT_TRUE (failure.has_value()) << c.path;
        EXPECT_EQ (failure->title, "Importing File");
        EXPECT_EQ (failure->text, c.text) << c.path;
        test::expectSameSettings (design, before);
        EXPECT_EQ (design.inputData.impulseResponse, before.inputData.impulseResponse);
    }
}

// Imports a shared measurement with the dialog's defaults, designs a flat,
// zero-phase correction and checks the filter.
Matrix designFrom (const char* measurement, bool minimumPhase)
{
    DesignDocument design;
    auto settings = ImportSettings::forMeasurement();
    settings.importAsMinimumPhase = minimumPhase;
    const auto failure = importMeasurementFile (design, test::testData (measurement).getFullPathName(), settings);
    EXPECT_FALSE (failure.has_value()) << (failure ? failure->text : juce::String());

    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.targetPhase = 2;
    design.filterResponse.windowType = 2;
    recalculate (design);
    return design.filterResponse.coefficients;
}

TEST (MeasurementImport, SharedMeasurementsDesignFiniteFilters)
{
    for (const auto* name : { "real/F144W_0-22050Hz_linear5Hz_tab.frd", "synthetic_two_way_tab.txt" })
        for (const bool minimumPhase : { false, true })
        {
            const auto coefficients = designFrom (name, minimumPhase);
            ASSERT_EQ (coefficients.size(), 4096u) << name;

            double energy = 0.0;
            for (const double c : coefficients)
            {
                ASSERT_TRUE (std::isfinite (c)) << name;
                energy += c * c;
            }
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
    ASSERT_EQ (fi.size(), 4411u + 2u);
    EXPECT_EQ (fi[0], 0.0);
    EXPECT_EQ (fi[4410], 22050.0);
    EXPECT_DOUBLE_EQ (design.inputData.mag_i[1], std::pow (10.0, -53.7125585729 / 20.0));
    EXPECT_DOUBLE_EQ (design.inputData.phi_i[1], -344.472452816 * 2.0 * pi / 360.0);
    EXPECT_EQ (fi[4411], above1);
}

} // namespace
} // namespace kelvo
