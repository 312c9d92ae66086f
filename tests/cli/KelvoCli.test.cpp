// kelvo-cli end to end: the built tool run as a user runs it.
#include "design/Recalculate.h"
#include "io/CoefficientFile.h"
#include "io/ProjectFile.h"

#include "CliRun.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <regex>
#include <set>
#include <string>

namespace kelvo
{
namespace
{

// Each test gets its own scratch folder for the files it writes. The helpers run the built tool
// through the shell and turn names into paths inside that folder.
class KelvoCli : public ::testing::Test
{
protected:
    // Holds every file a test creates; path, file, write and fileNames all read from it, so the
    // last check of a test can list exactly what was left behind.
    test::ScratchFolder scratch;

    // Runs the tool with standard output and standard error captured separately; status is -1 when
    // it did not exit normally, and a debug JUCE banner is already stripped from err.
    test::CliOutcome run (const juce::StringArray& args) const { return test::runCli (args); }

    // A full path, so the tool finds the file whatever its working directory, and so the text
    // matches the file name stored in the project.
    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }
};

TEST_F (KelvoCli, ImportThenExportGivesTheProgramsFilter)
{
    const auto measurement = test::testData ("synthetic_two_way_tab.txt").getFullPathName();

    const auto imported = run ({ "import", measurement, path ("p.firProj") });
    EXPECT_EQ (imported.status, 0) << imported.err;
    // The summary is compared word for word: point count, range, each chosen column with its
    // header, and the count of header lines skipped.
    EXPECT_EQ (imported.out, "957 points from 20 Hz to 19896.974155 Hz: frequency from column 1 (Freq(Hz)), magnitude from "
                             "column 2 (SPL(dB)), phase from column 3 (Phase(degrees)); 6 lines skipped before the data.\n");
    EXPECT_EQ (imported.err, "");

    DesignDocument design;
    // load reports success with a false result, so ASSERT_FALSE stops the test when the written
    // project cannot be read back.
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("p.firProj")));
    EXPECT_EQ (design.inputData.fileName, measurement.toStdString());
    // Index 1 is checked because index 0 holds the point that pads the range down to 0 Hz, so the
    // first measured row, 20 Hz, sits at index 1.
    EXPECT_EQ (design.inputData.fi[1], 20.0);
    // No --level was given, so 80 is the reference level import stores by default; the WAV cases
    // below show a different default.
    EXPECT_EQ (design.inputData.refLevel, 80.0);
    EXPECT_FALSE (design.inputData.minimumPhase);
    EXPECT_EQ (design.nfft, 4096u);

    const auto exported = run ({ "export", path ("p.firProj"), path ("filter.txt") });
    EXPECT_EQ (exported.status, 0) << exported.err;
    // A successful export prints nothing on either stream, so the filter file is its only output.
    EXPECT_EQ (exported.out + exported.err, "");

    // The design is recalculated in this process, so the exported text must equal what the library
    // itself formats for the same project.
    recalculate (design);
    juce::MemoryBlock written;
    scratch.file ("filter.txt").loadFileAsData (written);
    EXPECT_EQ (written.toString().toStdString(), coefficientText (design.filterResponse.coefficients));
}

// Convolvers read their filter through a link or a pipe: export writes
// through the link to its target, and "-" sends the coefficients to
// standard output.
TEST_F (KelvoCli, ExportWritesThroughLinksAndToStandardOutput)
{
    DesignDocument design;
    ASSERT_EQ (run ({ "import", test::testData ("synthetic_two_way_tab.txt").getFullPathName(), path ("p.firProj") }).status, 0);
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("p.firProj")));
    recalculate (design);
    const auto expected = coefficientText (design.filterResponse.coefficients);

    // "-" as OUT sends the coefficients to standard output, and the captured text must equal the
    // file form exactly.
    const auto toOutput = run ({ "export", path ("p.firProj"), "-" });
    EXPECT_EQ (toOutput.status, 0) << toOutput.err;
    EXPECT_EQ (toOutput.err, "");
    EXPECT_EQ (toOutput.out, expected);
    // Confirms "-" was not also taken as a file name in the tool's working folder.
    EXPECT_FALSE (scratch.file ("-").exists());

    scratch.write ("current.txt", std::string ("an older filter\n"));
    // createSymbolicLink is called on the target, so filter.txt becomes a link pointing at
    // current.txt, whose stale line shows whether it was overwritten.
    ASSERT_TRUE (scratch.file ("current.txt").createSymbolicLink (scratch.file ("filter.txt"), false));
    const auto throughLink = run ({ "export", path ("p.firProj"), path ("filter.txt") });
    EXPECT_EQ (throughLink.status, 0) << throughLink.err;
    // The link must survive, not be replaced by a regular file holding the coefficients.
    EXPECT_TRUE (scratch.file ("filter.txt").isSymbolicLink());
    EXPECT_EQ (scratch.file ("current.txt").loadFileAsString().toStdString(), expected);
}

// A reader that leaves early: a pipe on standard output whose reader is
// gone before the first byte, and a named pipe whose reader closes it after
// the first byte of a filter longer than a pipe holds. kelvo-cli reports the
// failed write and exits with 1 instead of being ended by SIGPIPE.
TEST_F (KelvoCli, AReaderThatLeavesEarlyEndsTheWriteWithAMessage)
{
    ASSERT_EQ (run ({ "import", test::testData ("synthetic_two_way_tab.txt").getFullPathName(), path ("p.firProj") }).status, 0);
    const auto fifo = path ("pipe.txt");
    // The named pipe lives in the scratch folder, which is why the final folder listing includes
    // it.
    ASSERT_EQ (::mkfifo (fifo.toRawUTF8(), 0600), 0);

    const struct
    {
        const char* name;
        juce::StringArray args;
        bool toNamedPipe;
        std::string message;
    } cases[] = {
        { "export to standard output", { "export", path ("p.firProj"), "-" }, false,
          "Exporting File: Could not write to file. Broken pipe\n" },
        { "info to standard output", { "info", path ("p.firProj") }, false,
          "kelvo-cli: could not write to standard output: Broken pipe\n" },
        { "export to a named pipe", { "export", path ("p.firProj"), fifo }, true,
          "Exporting File: Could not write to file. Broken pipe\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Close-on-exec keeps the test's own copies of both ends out of the child; the spawn's
        // dup2 gives the child a standard output without that flag.
        int ends[2];
        ASSERT_EQ (::pipe2 (ends, O_CLOEXEC), 0);
        int reader = -1;
        if (c.toNamedPipe)
        {
            // Opening the read end without blocking, before the spawn, means a reader already
            // exists when kelvo-cli opens the path to write, so its open neither blocks nor fails.
            reader = ::open (fifo.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE (reader, 0);
        }
        else
        {
            ::close (ends[0]); // the reader is gone before kelvo-cli starts
        }

        // Starts true for the plain-pipe cases, which have no byte to wait for; only the
        // named-pipe case must set it.
        bool readFirstByte = ! c.toNamedPipe;
        // The callback runs after the spawn and before waitpid, so it acts while the tool is
        // writing.
        const auto outcome = test::runCliWithOutput (c.args, ends[1], [&]
        {
            if (! c.toNamedPipe)
                return;
            // Waits (60 s at most) for the first byte, then leaves.
            pollfd waiting { reader, POLLIN, 0 };
            char byte = 0;
            // The 60000 ms timeout bounds the wait. One byte is read and the reader closed,
            // leaving the rest of the filter unread, so the tool's later writes fail with a broken
            // pipe.
            readFirstByte = ::poll (&waiting, 1, 60000) == 1 && ::read (reader, &byte, 1) == 1;
            ::close (reader);
        });
        ::close (ends[1]);
        // In the named-pipe case the read end was kept open so that standard output still had a
        // reader; only the fifo's reader left early.
        if (c.toNamedPipe)
            ::close (ends[0]);

        EXPECT_TRUE (readFirstByte);
        // runCliWithOutput resets every signal to its default in the child, so a nonzero value
        // here means SIGPIPE killed the tool instead of the tool handling the failed write.
        EXPECT_EQ (outcome.signal, 0) << "ended by signal " << outcome.signal;
        EXPECT_EQ (outcome.status, 1);
        EXPECT_EQ (outcome.err, c.message);
    }
    // No partial output file or other leftovers: only the project and the fifo remain after all
    // three cases.
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ({ "p.firProj", "pipe.txt" }));
}

TEST_F (KelvoCli, ImportTakesTheSetupDialogsSettingsAsOptions)
{
    DesignDocument start;
    // Non-default settings in the start project show that import takes them from --project instead
    // of using its own defaults.
    start.nfft = 8192;
    start.rebuildGrid();
    start.targetResponse.targetMagnitude = 2;
    ASSERT_FALSE (ProjectFile::save (start, scratch.file ("in.firProj")));
    scratch.write ("m.csv", std::string ("f;mag;phase\n0; 1; 0\n1000; 0.5; 1.5\n30000; 0.25; -1\n"));

    // Options come after the positional arguments, and the project given by --project precedes the
    // measurement.
    const auto result = run ({ "import", "--project", path ("in.firProj"), path ("m.csv"), path ("out.firProj"),
                               "--delimiter", ";", "--magnitude", "linear", "--phase", "rad", "--level", "85.5",
                               "--minimum-phase" });
    ASSERT_EQ (result.status, 0) << result.err;

    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("out.firProj")));
    EXPECT_EQ (design.nfft, 8192u);
    EXPECT_EQ (design.targetResponse.targetMagnitude, 2);
    // Exactly the three rows with no padded point, since the first row is already at 0 Hz. Linear
    // magnitudes and radians are stored unchanged, so exact comparison holds.
    EXPECT_EQ (design.inputData.fi, (Matrix { 0, 1000, 30000 }));
    EXPECT_EQ (design.inputData.mag_i, (Matrix { 1, 0.5, 0.25 }));
    EXPECT_EQ (design.inputData.phi_i, (Matrix { 0, 1.5, -1 }));
    EXPECT_EQ (design.inputData.refLevel, 85.5);
    EXPECT_TRUE (design.inputData.minimumPhase);

    // The delimiter as typed in the dialog: backslash and t is a tab.
    scratch.write ("tabs.txt", std::string ("100\t80\t0\n200\t70\t0\n"));
    // The C++ literal "\\t" passes two characters, backslash and t, as a user would type them.
    ASSERT_EQ (run ({ "import", path ("tabs.txt"), path ("tabs.firProj"), "--delimiter", "\\t" }).status, 0);
    ASSERT_FALSE (ProjectFile::load (design, scratch.file ("tabs.firProj")));
    // Index 0 is the 0 Hz pad, index 1 is the 100 Hz row, so 200 at index 2 shows both
    // tab-separated rows were read.
    EXPECT_EQ (design.inputData.fi[2], 200.0);
}

TEST_F (KelvoCli, ImportReadsTheFormsMeasurementsComeIn)
{
    scratch.write ("magnitude.csv", std::string ("Frequency (Hz), SPL (dB)\n20.38, 53.09\n25.10, 54.60\n"));
    // Two channels of magnitude and phase, so a column choice picks between them.
    scratch.write ("table.txt", std::string ("f;L dB;L deg;R dB;R deg\n20;1;2;3;4\n40;11;12;13;14\n"));
    scratch.write ("one.txt", std::string ("1000\t80\t0\n"));

    // A WAV impulse response: a unit impulse after 10 samples at 44.1 kHz.
    std::vector<float> impulse (441, 0.0f);
    impulse[10] = 1.0f;
    {
        const float* channels[] = { impulse.data() };
        // 32 bits makes a float WAV, as the expected summary says. The writer owns the stream, and
        // the closing brace destroys it so the file is complete before the tool reads it.
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            scratch.file ("ir.wav").createOutputStream().release(), 44100.0, 1, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromFloatArrays (channels, 1, static_cast<int> (impulse.size()));
    }

    // Each case gives the expected second point, index 1, in Hz, dB and degrees, plus the stored
    // reference level and phase flag.
    const struct
    {
        const char* what;
        juce::StringArray options;
        const char* file;
        double f1, dB1, degrees1, refLevel;
        bool minimumPhase;
    } cases[] = {
        { "two columns separated by a comma and a blank", {}, "magnitude.csv", 20.38, 53.09, 0, 80, true },
        { "five columns, chosen", { "--columns", "1,4,5" }, "table.txt", 20, 3, 4, 80, false },
        { "five columns, magnitude only", { "--columns", "1,2" }, "table.txt", 20, 1, 0, 80, true },
        { "one data line", {}, "one.txt", 1000, 80, 0, 80, false },
        { "a WAV impulse response at its own level", {}, "ir.wav", 44100.0 / 4096, 0, -360.0 * 10 / 4096, 0, false },
        { "a WAV impulse response at a chosen level", { "--level", "6" }, "ir.wav", 44100.0 / 4096, 0, -360.0 * 10 / 4096, 6, false },
    };

    for (const auto& c : cases)
    {
        juce::StringArray args { "import", path (c.file), path ("p.firProj") };
        args.addArray (c.options);
        const auto result = run (args);
        ASSERT_EQ (result.status, 0) << c.what << ": " << result.err;
        // One line says what was read; of a WAV file its format and spectrum.
        EXPECT_EQ (std::count (result.out.begin(), result.out.end(), '\n'), 1) << c.what << ": " << result.out;
        if (juce::String (c.file).endsWith (".wav"))
        {
            EXPECT_EQ (result.out, "WAV impulse response: 44100 Hz, 32-bit float, mono, 441 samples (10.0 ms); its spectrum "
                                   "gives 2049 points from 0 Hz to 22050 Hz.\n") << c.what;
        }

        DesignDocument design;
        ASSERT_FALSE (ProjectFile::load (design, scratch.file ("p.firProj"))) << c.what;
        const auto& in = design.inputData;
        EXPECT_EQ (in.fileName, path (c.file).toStdString()) << c.what;
        EXPECT_EQ (in.minimumPhase, c.minimumPhase) << c.what;
        EXPECT_EQ (in.refLevel, c.refLevel) << c.what;
        // At least two points, since index 1 is read below.
        ASSERT_GE (in.fi.size(), 2u) << c.what;
        EXPECT_NEAR (in.fi[1], c.f1, 1e-9) << c.what;
        // Magnitudes are stored linear and phases in radians, so both are converted to the units
        // the cases give.
        EXPECT_NEAR (20.0 * std::log10 (in.mag_i[1]), c.dB1, 1e-6) << c.what;
        EXPECT_NEAR (in.phi_i[1] * 180.0 / juce::MathConstants<double>::pi, c.degrees1, 1e-6) << c.what;
    }
}

// The imports that once lost rows without a word, as the user ran them: each
// reads every row and says what it read in one line.
TEST_F (KelvoCli, ImportReadsEveryRowAndSaysWhatItRead)
{
    std::string trailingBlanks ("Freq(Hz)\tSPL(dB)\n");
    for (int i = 0; i < 480; ++i)
    {
        // Log spacing from 20 Hz at i = 0 to 20·1000 = 20000 Hz at i = 479.
        const double f = 20.0 * std::pow (1000.0, i / 479.0);
        // Rows below 10 kHz end with two blanks after the last field, the trailing-blank form the
        // first case names.
        trailingBlanks += juce::String (f, 2).toStdString() + "\t80.00" + (f < 10000.0 ? "  \n" : "\n");
    }
    scratch.write ("blanks.txt", trailingBlanks);
    // Two header lines, then four rows, two of them written with comma thousands separators,
    // 1,034.18 and 24,000.00.
    scratch.write ("thousands.txt", std::string ("* export\nFreq(Hz)\tSPL(dB)\n998.00\t83.10\n999.00\t83.20\n1,034.18\t83.40\n"
                                                 "24,000.00\t80.00\n"));
    // The impedance and phase fields are empty in the first two rows, which import must still read
    // when only columns 1 and 2 are chosen.
    scratch.write ("sheet.csv", std::string ("Frequency,SPL,Impedance,Phase\n20.00,75.5,,\n100.00,80.1,,\n150.00,82.0,6.4,12.5\n"
                                             "200.00,83.0,6.1,10.0\n"));

    const struct
    {
        const char* what;
        juce::StringArray options;
        const char* file;
        std::size_t points;
        const char* line;
    } cases[] = {
        { "a typed tab, blanks after the last field", { "--delimiter", "\\t" }, "blanks.txt", 480,
          "480 points from 20 Hz to 20000 Hz: frequency from column 1 (Freq(Hz)), magnitude from column 2 (SPL(dB)), "
          "no phase; 1 line skipped before the data.\n" },
        { "thousands separators between tabs", {}, "thousands.txt", 4,
          "4 points from 998 Hz to 24000 Hz: frequency from column 1 (Freq(Hz)), magnitude from column 2 (SPL(dB)), "
          "no phase; 2 lines skipped before the data.\n" },
        { "unused columns empty in some rows", { "--columns", "1,2" }, "sheet.csv", 4,
          "4 points from 20 Hz to 200 Hz: frequency from column 1 (Frequency), magnitude from column 2 (SPL), "
          "no phase; 1 line skipped before the data.\n" },
    };

    for (const auto& c : cases)
    {
        juce::StringArray args { "import", path (c.file), path ("p.firProj") };
        args.addArray (c.options);
        const auto result = run (args);
        ASSERT_EQ (result.status, 0) << c.what << ": " << result.err;
        EXPECT_EQ (result.err, "") << c.what;
        EXPECT_EQ (result.out, c.line) << c.what;

        DesignDocument design;
        ASSERT_FALSE (ProjectFile::load (design, scratch.file ("p.firProj"))) << c.what;
        // Every row, besides the points that pad the range to 0 Hz and fs/2.
        const auto& fi = design.inputData.fi;
        // Counts frequencies above 0 and up to 24000 Hz, leaving out the 0 Hz pad while still
        // counting the 24000 Hz row of thousands.txt.
        EXPECT_EQ (std::count_if (fi.begin(), fi.end(), [] (double f) { return f > 0.0 && f <= 24000.0; }), (long) c.points) << c.what;
    }

    // Sample numbers from -10000, read as frequencies: refused naming the line.
    scratch.write ("ir.txt", std::string ("Sample\tAmplitude\tTime(s)\n-10000\t0.000012\t-0.208333\n-9999\t-0.00002\t-0.208313\n"));
    // Columns 1 and 2 read sample numbers as frequencies, so the first data row gives -10000 Hz.
    const auto negative = run ({ "import", path ("ir.txt"), path ("out.firProj"), "--columns", "1,2" });
    EXPECT_EQ (negative.status, 1);
    EXPECT_EQ (negative.out, "");
    EXPECT_EQ (negative.err, "Importing File: Line 2: the frequency -10000 Hz is negative. The frequencies must be 0 Hz or more.\n");
    // A refused import must not create its output project.
    EXPECT_FALSE (scratch.file ("out.firProj").exists());
}

TEST_F (KelvoCli, ARefusedFileIsReportedWithItsMessageAndNothingIsWritten)
{
    // A newer version field is enough for the project to be refused before any other key is read.
    scratch.write ("newer.firProj", juce::String ("{ \"Kelvo Version\": \"1.0.1\", \"fs\": 48000, \"NFFT\": 4096 }"));
    scratch.write ("one.txt", std::string ("1000\t80\t0\n"));
    scratch.write ("none.txt", std::string ("Frequency\tLevel\n"));
    scratch.write ("table.txt", std::string ("Freq\tSPL\tPhase\tCoherence\n20\t80\t10\t0.9\n40\t81\t20\t0.95\n"));
    // The test expects this window setting to produce coefficients export refuses as not numbers,
    // to a file and to standard output alike.
    scratch.write ("nan.firProj", juce::String ("{ \"Kelvo Version\": \"1.0.0\", \"fs\": 48000, \"NFFT\": 1024, "
                                                "\"FilterResponse\": { \"windowType\": 2, \"windowLength\": 1 } }"));

    const struct
    {
        juce::StringArray args;
        std::string message;
    } cases[] = {
        { { "export", path ("newer.firProj"), path ("out") },
          "Opening File: This file was made with a newer version. Please update your Kelvo app.\n" },
        { { "export", path ("missing.firProj"), path ("out") },
          "Opening File: File does not exist: " + path ("missing.firProj").toStdString() + "\n" },
        { { "export", path ("nan.firProj"), path ("out") },
          "Exporting File: The filter contains values that are not numbers. "
          "Check the measurement, the target and the filter settings.\n" },
        { { "export", path ("nan.firProj"), "-" },
          "Exporting File: The filter contains values that are not numbers. "
          "Check the measurement, the target and the filter settings.\n" },
        { { "export", "/dev/zero", path ("out") }, "Opening File: This is not a valid file.\n" },
        { { "import", "/dev/zero", path ("out") }, "Importing File: Failed to open.\n" },
        { { "import", path ("missing.txt"), path ("out") },
          "Importing File: File does not exist: " + path ("missing.txt").toStdString() + "\n" },
        { { "import", path ("none.txt"), path ("out") },
          "Importing File: No data found: no line holds two or more numbers separated by tabs, spaces, commas or semicolons. "
          "The decimal separator is a point.\n" },
        { { "import", path ("table.txt"), path ("out") },
          "Importing File: The lines have 4 columns separated by tabs (Freq, SPL, Phase, Coherence): choose the frequency, "
          "magnitude and phase columns with --columns F,M[,P].\n" },
        { { "import", path ("table.txt"), path ("out"), "--columns", "1,2,5" },
          "Importing File: The lines have 4 columns separated by tabs: there is no column 5.\n" },
        { { "import", path ("one.txt"), path ("out"), "--delimiter", ";" },
          "Importing File: No data found with the delimiter \";\": the lines have 3 columns separated by tabs. "
          "Set the delimiter to auto.\n" },
        { { "import", "--project", path ("newer.firProj"), path ("one.txt"), path ("out") },
          "Opening File: This file was made with a newer version. Please update your Kelvo app.\n" },
        { { "import", test::testData ("synthetic_two_way_tab.txt").getFullPathName(), path ("no folder/out") },
          "Saving File: Could not open file for writing. " },
    };

    // Each case must fail with status 1, print nothing on standard output, and leave no out file.
    for (const auto& c : cases)
    {
        const auto result = run (c.args);
        EXPECT_EQ (result.status, 1) << c.message;
        EXPECT_EQ (result.out, "");
        // Only the start of err is compared, since some messages end with text the test does not
        // fix, such as the reason after "Could not open file for writing. ".
        EXPECT_EQ (result.err.substr (0, c.message.size()), c.message);
        EXPECT_FALSE (scratch.file ("out").exists()) << c.message;
    }
}

TEST_F (KelvoCli, WrongArgumentsAreUsageErrors)
{
    // Each must be a usage error with status 2, apart from the status 1 of refused files: missing
    // or unknown commands, too few arguments, unknown option values, repeated, zero or too many
    // columns, and options without a value.
    const juce::StringArray cases[] = {
        {}, { "frobnicate" }, { "export", "only-one" }, { "import", "m.txt" },
        { "import", "m.txt", "p.firProj", "--magnitude", "dB" }, { "import", "m.txt", "p.firProj", "--level", "201" },
        { "import", "m.txt", "p.firProj", "--level", "loud" }, { "import", "m.txt", "p.firProj", "--level" },
        { "import", "m.txt", "p.firProj", "--colour", "red" },
        { "import", "m.txt", "p.firProj", "--columns", "1" }, { "import", "m.txt", "p.firProj", "--columns", "1,1" },
        { "import", "m.txt", "p.firProj", "--columns", "0,2" }, { "import", "m.txt", "p.firProj", "--columns", "1,2,3,4" },
        { "import", "m.txt", "p.firProj", "--columns", "a,b" }, { "import", "m.txt", "p.firProj", "--columns", "1,2,1" },
        { "import", "m.txt", "p.firProj", "--columns", "1,,3" }, { "import", "m.txt", "p.firProj", "--columns" },
    };
    for (const auto& args : cases)
    {
        const auto result = run (args);
        EXPECT_EQ (result.status, 2) << args.joinIntoString (" ");
        // Every usage error points the user to the help.
        EXPECT_NE (result.err.find ("kelvo-cli --help"), std::string::npos);
    }

    const auto help = run ({ "--help" });
    EXPECT_EQ (help.status, 0);
    // The help must name both commands, every import option, the column form, WAV input and the
    // auto delimiter.
    for (const auto* word : { "import MEASUREMENT OUT_PROJECT", "export PROJECT OUT", "--delimiter", "--magnitude",
                              "--phase", "--level", "--minimum-phase", "--project", "TITLE: TEXT", "--columns F,M[,P]",
                              "WAV impulse response", "auto (the default)" })
        EXPECT_NE (help.out.find (word), std::string::npos) << word;
}

TEST_F (KelvoCli, VersionIsTheProgramsVersion)
{
    const auto version = run ({ "--version" });
    EXPECT_EQ (version.status, 0);
    // KELVO_VERSION_STRING is joined to the literals at compile time, so the output must carry the
    // build's version.
    EXPECT_EQ (version.out, "kelvo-cli " KELVO_VERSION_STRING "\n");
    EXPECT_EQ (version.err, "");
}

// Every option word ("--name") in a text.
std::set<std::string> optionsIn (const std::string& text)
{
    // Two hyphens, then a lowercase letter, then letters or hyphens; the static regex is built
    // once for all calls.
    static const std::regex option ("--[a-z][a-z-]*");
    std::set<std::string> found;
    // A default-constructed iterator is the end marker that the loop compares against.
    for (std::sregex_iterator it (text.begin(), text.end(), option), end; it != end; ++it)
        found.insert (it->str());
    return found;
}

// The first word after "kelvo-cli" on each usage line of a help text.
std::set<std::string> usagesIn (const std::string& help)
{
    std::set<std::string> found;
    // Usage lines start with two blanks, so "  kelvo-cli import MEASUREMENT OUT_PROJECT" gives
    // "import".
    for (const auto& line : juce::StringArray::fromLines (help))
        if (line.startsWith ("  kelvo-cli "))
            found.insert (line.fromFirstOccurrenceOf ("kelvo-cli ", false, false).upToFirstOccurrenceOf (" ", false, false).toStdString());
    return found;
}

// The manual page with troff's escaped hyphens and font changes taken out.
std::string manPageText()
{
    // Reads the .in template from the source tree; troff writes "--level" as "\-\-level", which
    // becomes "--level" here.
    auto page = juce::File (KELVO_SOURCE_DIR "/packaging/kelvo-cli.1.in").loadFileAsString().replace ("\\-", "-");
    // Bold, italic, roman and previous-font escapes are removed so option words are contiguous for
    // optionsIn.
    for (const auto* font : { "\\fB", "\\fI", "\\fR", "\\fP" })
        page = page.replace (font, "");
    return page.toStdString();
}

// The manual page keeps step with the help: the same options, and a synopsis
// line for every usage line.
TEST_F (KelvoCli, ManPageHasTheOptionsAndUsagesOfTheHelp)
{
    // The plot command's own help is added so its options and usage lines count as well.
    const auto help = run ({ "--help" }).out + run ({ "plot", "--help" }).out;
    const auto page = manPageText();
    ASSERT_FALSE (page.empty());

    // Set equality fails on an option found in either text but missing from the other.
    EXPECT_EQ (optionsIn (page), optionsIn (help));
    const auto usages = usagesIn (help);
    // Guards against a help format that usagesIn no longer recognises, which would make the loop
    // below pass vacuously.
    EXPECT_GE (usages.size(), 5u);
    for (const auto& usage : usages)
        EXPECT_NE (page.find ("\n.B kelvo-cli " + usage), std::string::npos) << usage;
}

// The user manual quotes the help as the tool prints it.
TEST_F (KelvoCli, ManualQuotesTheHelpAsPrinted)
{
    const auto manual = juce::File (KELVO_SOURCE_DIR "/docs/manual.md").loadFileAsString().toStdString();
    for (const auto& args : { juce::StringArray { "--help" }, juce::StringArray { "plot", "--help" } })
    {
        // For example "$ kelvo-cli plot --help\n"; the quoted block starts right after this
        // prompt.
        const auto prompt = "$ kelvo-cli " + args.joinIntoString (" ").toStdString() + "\n";
        const auto start = manual.find (prompt);
        ASSERT_NE (start, std::string::npos) << prompt;
        const auto from = start + prompt.size();
        // The text up to the next ``` fence must equal the printed help byte for byte, including
        // its final newline.
        EXPECT_EQ (manual.substr (from, manual.find ("```", from) - from), run (args).out) << prompt;
    }
}

} // namespace
} // namespace kelvo
