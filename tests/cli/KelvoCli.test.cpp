// kelvo-cli end to end: the built tool run as a user runs it.
#include "design/Recalculate.h"
#include "io/CoefficientFile.h"
#include "io/ProjectFile.h"

#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace kelvo
{
namespace
{

struct Outcome
{
    int status = -1;
    std::string out, err;
};

std::string quoted (const juce::String& arg)
{
    return "'" + arg.replace ("'", "'\\''").toStdString() + "'";
}

class KelvoCli : public ::testing::Test
{
protected:
    test::ScratchFolder scratch;

    Outcome run (const juce::StringArray& args) const
    {
        std::string command = quoted (KELVO_CLI_BINARY);
        for (const auto& a : args)
            command += " " + quoted (a);
        const auto out = test::uniqueTempChild ("kelvo-cli-out", ".txt");
        const auto err = test::uniqueTempChild ("kelvo-cli-err", ".txt");
        command += " > " + quoted (out.getFullPathName()) + " 2> " + quoted (err.getFullPathName());

        Outcome result;
        const int raw = std::system (command.c_str());
        result.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
        result.out = out.loadFileAsString().toStdString();
        result.err = err.loadFileAsString().toStdString();

        // A debug build of the JUCE library announces its version on
        // standard error before main runs; release builds do not.
        if (result.err.rfind ("JUCE v", 0) == 0)
            result.err.erase (0, result.err.find ('\n') + 1);
        out.deleteFile();
        err.deleteFile();
        return result;
    }

    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }
};

TEST_F (KelvoCli, ImportThenExportGivesTheProgramsFilter)
{
    const auto measurement = test::testData ("synthetic_two_way_tab.txt").getFullPathName();

    const auto imported = run ({ "import", measurement, path ("p.firProj") });
    EXPECT_EQ (imported.status, 0) << imported.err;
    EXPECT_EQ (imported.out, "");
    EXPECT_EQ (imported.err, "");

    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("p.firProj")));
    EXPECT_EQ (design.inputData.fileName, measurement.toStdString());
    EXPECT_EQ (design.inputData.fi[1], 20.0);
    EXPECT_EQ (design.inputData.refLevel, 80.0);
    EXPECT_FALSE (design.inputData.minimumPhase);
    EXPECT_EQ (design.nfft, 4096u);

    const auto exported = run ({ "export", path ("p.firProj"), path ("filter.txt") });
    EXPECT_EQ (exported.status, 0) << exported.err;
    EXPECT_EQ (exported.out + exported.err, "");

    recalculate (design);
    juce::MemoryBlock written;
    scratch.file ("filter.txt").loadFileAsData (written);
    EXPECT_EQ (written.toString().toStdString(), coefficientText (design.filterResponse.coefficients));
}

TEST_F (KelvoCli, ImportTakesTheSetupDialogsSettingsAsOptions)
{
    DesignDocument start;
    start.nfft = 8192;
    start.rebuildGrid();
    start.targetResponse.targetMagnitude = 2;
    ASSERT_FALSE (ProjectFile::save (start, scratch.file ("in.firProj")));
    scratch.write ("m.csv", std::string ("f;mag;phase\n0; 1; 0\n1000; 0.5; 1.5\n30000; 0.25; -1\n"));

    const auto result = run ({ "import", "--project", path ("in.firProj"), path ("m.csv"), path ("out.firProj"),
                               "--delimiter", ";", "--magnitude", "linear", "--phase", "rad", "--level", "85.5",
                               "--minimum-phase" });
    ASSERT_EQ (result.status, 0) << result.err;

    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("out.firProj")));
    EXPECT_EQ (design.nfft, 8192u);
    EXPECT_EQ (design.targetResponse.targetMagnitude, 2);
    EXPECT_EQ (design.inputData.fi, (Matrix { 0, 1000, 30000 }));
    EXPECT_EQ (design.inputData.mag_i, (Matrix { 1, 0.5, 0.25 }));
    EXPECT_EQ (design.inputData.phi_i, (Matrix { 0, 1.5, -1 }));
    EXPECT_EQ (design.inputData.refLevel, 85.5);
    EXPECT_TRUE (design.inputData.minimumPhase);

    // The delimiter as typed in the dialog: backslash and t is a tab.
    scratch.write ("tabs.txt", std::string ("100\t80\t0\n200\t70\t0\n"));
    ASSERT_EQ (run ({ "import", path ("tabs.txt"), path ("tabs.firProj"), "--delimiter", "\\t" }).status, 0);
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("tabs.firProj")));
    EXPECT_EQ (design.inputData.fi[2], 200.0);
}

TEST_F (KelvoCli, ARefusedFileIsReportedWithItsMessageAndNothingIsWritten)
{
    scratch.write ("newer.firProj", juce::String ("{ \"Kelvo Version\": \"1.0.1\", \"fs\": 48000, \"NFFT\": 4096 }"));
    scratch.write ("one.txt", std::string ("1000\t80\t0\n"));
    scratch.write ("nan.firProj", juce::String ("{ \"Kelvo Version\": \"1.0.0\", \"fs\": 48000, \"NFFT\": 1024, "
                                                "\"FilterResponse\": { \"windowType\": 2, \"windowLength\": 1 } }"));

    const struct
    {
        juce::StringArray args;
        const char* message;
    } cases[] = {
        { { "export", path ("newer.firProj"), path ("out") },
          "Opening File: This file was made with a newer version. Please update your Kelvo app.\n" },
        { { "export", path ("missing.firProj"), path ("out") }, "Opening File: File does not exist\n" },
        { { "export", path ("nan.firProj"), path ("out") },
          "Exporting File: The filter contains values that are not numbers. "
          "Check the measurement, the target and the filter settings.\n" },
        { { "import", path ("missing.txt"), path ("out") }, "Importing File: File does not exist\n" },
        { { "import", path ("one.txt"), path ("out") }, "Importing File: No data found. Check the delimiter and the units.\n" },
        { { "import", "--project", path ("newer.firProj"), path ("one.txt"), path ("out") },
          "Opening File: This file was made with a newer version. Please update your Kelvo app.\n" },
        { { "import", test::testData ("synthetic_two_way_tab.txt").getFullPathName(), path ("no folder/out") },
          "Saving File: Could not open file for writing. " },
    };

    for (const auto& c : cases)
    {
        const auto result = run (c.args);
        EXPECT_EQ (result.status, 1) << c.message;
        EXPECT_EQ (result.out, "");
        EXPECT_EQ (result.err.substr (0, std::string (c.message).size()), c.message);
        EXPECT_FALSE (scratch.file ("out").exists()) << c.message;
    }
}

TEST_F (KelvoCli, WrongArgumentsAreUsageErrors)
{
    const juce::StringArray cases[] = {
        {}, { "frobnicate" }, { "export", "only-one" }, { "import", "m.txt" },
        { "import", "m.txt", "p.firProj", "--magnitude", "dB" }, { "import", "m.txt", "p.firProj", "--level", "201" },
        { "import", "m.txt", "p.firProj", "--level", "loud" }, { "import", "m.txt", "p.firProj", "--level" },
        { "import", "m.txt", "p.firProj", "--colour", "red" },
    };
    for (const auto& args : cases)
    {
        const auto result = run (args);
        EXPECT_EQ (result.status, 2) << args.joinIntoString (" ");
        EXPECT_NE (result.err.find ("kelvo-cli --help"), std::string::npos);
    }

    const auto help = run ({ "--help" });
    EXPECT_EQ (help.status, 0);
    for (const auto* word : { "import MEASUREMENT OUT_PROJECT", "export PROJECT OUT", "--delimiter", "--magnitude",
                              "--phase", "--level", "--minimum-phase", "--project", "TITLE: TEXT" })
        EXPECT_NE (help.out.find (word), std::string::npos) << word;
}

} // namespace
} // namespace kelvo
