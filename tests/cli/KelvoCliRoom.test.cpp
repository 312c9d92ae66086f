// kelvo-cli for room corrections: several microphone positions added to one
// project with import --add-to, and the curves written as CSV by "curves".
#include "design/Recalculate.h"
#include "io/CurvesExport.h"
#include "io/ProjectFile.h"

#include "CliRun.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace kelvo
{
namespace
{

class KelvoCliRoom : public ::testing::Test
{
protected:
    test::ScratchFolder scratch;

    test::CliOutcome run (const juce::StringArray& args) const { return test::runCli (args); }

    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

    // The example design with its measurement added twice more, smoothed and
    // windowed by frequency.
    juce::String roomProject()
    {
        const auto measurement = test::testData ("synthetic_two_way_tab.txt").getFullPathName();
        EXPECT_EQ (run ({ "import", measurement, path ("room.firProj") }).status, 0);
        for (int i = 0; i < 2; ++i)
        {
            const auto added = run ({ "import", measurement, "--add-to", path ("room.firProj") });
            EXPECT_EQ (added.status, 0) << added.err;
            EXPECT_EQ (added.out + added.err, "");
        }
        DesignDocument design;
        EXPECT_FALSE (ProjectFile::load (design, scratch.file ("room.firProj")));
        auto& room = design.inputData.room;
        room.smoothing = Smoothing::fractionalOctave;
        room.smoothingOctaves = 6;
        room.fdwCycles = 15.0;
        room.additionalMeasurements[1].weight = 0.5;
        design.targetResponse.targetMagnitude = TargetMagnitude::flat;
        design.targetResponse.targetPhase = TargetPhase::minimum;
        EXPECT_FALSE (ProjectFile::save (design, scratch.file ("room.firProj")));
        return path ("room.firProj");
    }
};

std::vector<std::vector<double>> csvRows (const std::string& text, std::string& header)
{
    std::istringstream lines (text);
    std::getline (lines, header);
    std::vector<std::vector<double>> rows;
    for (std::string line; std::getline (lines, line);)
    {
        std::vector<double> row;
        std::istringstream fields (line);
        for (std::string field; std::getline (fields, field, ',');)
            row.push_back (std::stod (field));
        rows.push_back (row);
    }
    return rows;
}

TEST_F (KelvoCliRoom, AddedMeasurementsAreAveraged)
{
    const auto project = roomProject();
    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, juce::File (project)));
    ASSERT_EQ (design.inputData.room.additionalMeasurements.size(), 2u);
    EXPECT_EQ (design.inputData.room.additionalMeasurements[0].fileName,
               test::testData ("synthetic_two_way_tab.txt").getFullPathName().toStdString());

    // Saved elsewhere with OUT_PROJECT; the options a design's level needs are refused.
    const auto measurement = test::testData ("synthetic_two_way_tab.txt").getFullPathName();
    EXPECT_EQ (run ({ "import", measurement, "--add-to", project, path ("other.firProj") }).status, 0);
    DesignDocument other;
    ASSERT_FALSE (ProjectFile::load (other, scratch.file ("other.firProj")));
    EXPECT_EQ (other.inputData.room.additionalMeasurements.size(), 3u);
    EXPECT_EQ (run ({ "import", measurement, "--add-to", project, "--level", "80" }).status, 2);

    // A file that cannot be imported leaves the project as it was.
    const auto before = juce::File (project).loadFileAsString();
    const auto refused = run ({ "import", path ("missing.txt"), "--add-to", project });
    EXPECT_EQ (refused.status, 1);
    EXPECT_NE (refused.err.find ("File does not exist"), std::string::npos) << refused.err;
    EXPECT_EQ (juce::File (project).loadFileAsString(), before);
}

// result = prepared + filter in dB (phases add), and filter is the transform
// of the coefficients kelvo-cli export writes.
TEST_F (KelvoCliRoom, CurvesAreTheDesignsCurves)
{
    const auto project = roomProject();
    const auto curves = run ({ "curves", project, "-" });
    ASSERT_EQ (curves.status, 0) << curves.err;
    EXPECT_EQ (curves.err, "");
    std::string header;
    const auto rows = csvRows (curves.out, header);
    EXPECT_EQ (header, curvesHeader);
    ASSERT_EQ (rows.size(), 4096u / 2 + 1);

    ASSERT_EQ (run ({ "curves", project, path ("curves.csv") }).status, 0);
    EXPECT_EQ (scratch.file ("curves.csv").loadFileAsString().toStdString(), curves.out);

    ASSERT_EQ (run ({ "export", project, path ("filter.txt") }).status, 0);
    std::vector<double> c;
    {
        std::istringstream lines (scratch.file ("filter.txt").loadFileAsString().toStdString());
        for (std::string line; std::getline (lines, line);)
            c.push_back (std::stod (line));
    }
    ASSERT_EQ (c.size(), 4096u);

    const auto wrapped = [] (double degrees) { return std::remainder (degrees, 360.0); };
    for (std::size_t k = 0; k < rows.size(); k += 37)
    {
        const auto& r = rows[k];
        ASSERT_EQ (r.size(), 11u);
        EXPECT_NEAR (r[0], 48000.0 * static_cast<double> (k) / 4096.0, 1e-6);
        EXPECT_NEAR (r[9], r[3] + r[7], 1e-6) << "row " << k;
        EXPECT_NEAR (wrapped (r[10] - r[4] - r[8]), 0.0, 1e-5) << "row " << k;
        for (const auto phase : { r[2], r[4], r[6], r[8], r[10] })
            EXPECT_TRUE (phase > -180.0 && phase <= 180.0) << phase;

        std::complex<double> dft = 0.0;
        for (std::size_t i = 0; i < c.size(); ++i)
            dft += c[i] * std::polar (1.0, -2.0 * std::numbers::pi * static_cast<double> ((i * k) % 4096) / 4096.0);
        EXPECT_NEAR (r[7], 20.0 * std::log10 (std::abs (dft)), 1e-6) << "row " << k;
        EXPECT_NEAR (wrapped (r[8] - std::arg (dft) * 180.0 / std::numbers::pi), 0.0, 1e-5) << "row " << k;
    }

    EXPECT_EQ (run ({ "curves", project }).status, 2);
    EXPECT_EQ (run ({ "curves", path ("missing.firProj"), "-" }).status, 1);
}

} // namespace
} // namespace kelvo
