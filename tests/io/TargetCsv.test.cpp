#include "io/TargetCsv.h"

#include "io/ProjectFile.h"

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

struct CsvCase
{
    const char* what;
    std::string text;
    const char* delimiter;   // decoded
    int unit;
    Matrix frequencies, values;
};

TEST (TargetCsv, MagnitudeReaderKeepsColumnsOneAndTwoInDecibels)
{
    const CsvCase cases[] = {
        { "header and two lines", "f,mag,phase\n100,0,0\n1000,-6,45\n", ",", 2, { 100, 1000 }, { 0, -6 } },
        { "linear turned into dB, sign ignored", "100,0.5,0\n200,-0.5,0\n", ",", 1,
          { 100, 200 }, { 20 * std::log10 (0.5), 20 * std::log10 (0.5) } },
        { "blanks after the commas", "100, 3, 0\n1000, -6, 45\n", ",", 2, { 100, 1000 }, { 3, -6 } },
        { "blanks around a field are not part of it", "100 ,3 ,0\n1000\t,-6,45 \n", ",", 2, { 100, 1000 }, { 3, -6 } },
        { "file order, no sorting", "1000,-6,0\n100,0,0\n", ",", 2, { 1000, 100 }, { -6, 0 } },
        { "two columns give no points", "100,0\n1000,-6\n", ",", 2, Matrix(), Matrix() },
        { "tab delimiter", "100\t1\t0\n", "\t", 2, { 100 }, { 1 } },
    };

    for (const auto& c : cases)
    {
        const auto curve = parseMagnitudeCsv (c.text.data(), c.text.size(), c.delimiter, c.unit);
        ASSERT_EQ (curve.frequencies.size(), c.frequencies.size()) << c.what;
        EXPECT_EQ (curve.frequencies, c.frequencies) << c.what;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_DOUBLE_EQ (curve.values[i], c.values[i]) << c.what;
        EXPECT_EQ (curve.values.rows(), 1u) << c.what;
    }
}

TEST (TargetCsv, PhaseReaderKeepsColumnsOneAndThreeInDegrees)
{
    const double pi = juce::MathConstants<double>::pi;
    const CsvCase cases[] = {
        { "degrees", "f,mag,phase\n100,0,0\n1000,-6,45\n", ",", 1, { 100, 1000 }, { 0, 45 } },
        { "radians turned into degrees", "100,0,1.5707963267948966\n200,0,-3.141592653589793\n", ",", 2,
          { 100, 200 }, { 1.5707963267948966 / (2 * pi) * 360, -3.141592653589793 / (2 * pi) * 360 } },
        { "unknown unit gives 0", "100,0,45\n", ",", 3, { 100 }, { 0 } },
        { "all three columns checked", "100,x,45\n200,1,90\n", ",", 1, { 200 }, { 90 } },
    };

    for (const auto& c : cases)
    {
        const auto curve = parsePhaseCsv (c.text.data(), c.text.size(), c.delimiter, c.unit);
        ASSERT_EQ (curve.frequencies.size(), c.frequencies.size()) << c.what;
        EXPECT_EQ (curve.frequencies, c.frequencies) << c.what;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_DOUBLE_EQ (curve.values[i], c.values[i]) << c.what;
    }
}

TEST (TargetCsv, TheAutomaticDelimiterReadsTheSameFormsAsAMeasurement)
{
    const CsvCase cases[] = {
        { "commas", "f,mag,phase\n100,0,0\n1000,-6,45\n", "auto", 2, { 100, 1000 }, { 0, -6 } },
        { "semicolons", "f;mag;phase\n100;0;0\n1000;-6;45\n", "auto", 2, { 100, 1000 }, { 0, -6 } },
        { "tabs", "100\t1\t0\n1000\t-6\t45\n", "", 2, { 100, 1000 }, { 1, -6 } },
        { "padded spaces", "   100    1.5    0\n  1000   -6.0   45\n", "auto", 2, { 100, 1000 }, { 1.5, -6 } },
        { "blanks on both sides of a comma", "100 , 3 , 0\n1000 ,-6, 45\n", "auto", 2, { 100, 1000 }, { 3, -6 } },
        { "one comma at the end", "100,3,0,\n1000,-6,45,\n", "auto", 2, { 100, 1000 }, { 3, -6 } },
        { "an empty field is never 0", "100,,0\n1000,-6,45\n", "auto", 2, { 1000 }, { -6 } },
        { "nor with a typed comma", "100,,0\n1000,-6,45\n", ",", 2, { 1000 }, { -6 } },
        { "two columns still give no points", "100, 0\n1000, -6\n", "auto", 2, Matrix(), Matrix() },
        { "nor do four", "100;0;0;1\n1000;-6;45;1\n", "auto", 2, Matrix(), Matrix() },
        { "thousands separators between tabs", "999\t1\t0\n1,000.5\t-6\t1,080\n", "auto", 2, { 999, 1000.5 }, { 1, -6 } },
        { "thousands separators between semicolons", "999;1;0\n12,500;-6;45\n", "auto", 2, { 999, 12500 }, { 1, -6 } },
        { "a typed tab and blanks after the fields", "100\t1 \t0  \n1000\t-6\t45 \n", "\t", 2, { 100, 1000 }, { 1, -6 } },
    };

    for (const auto& c : cases)
    {
        const auto curve = parseMagnitudeCsv (c.text.data(), c.text.size(), c.delimiter, c.unit);
        EXPECT_EQ (curve.frequencies, c.frequencies) << c.what;
        EXPECT_EQ (curve.values, c.values) << c.what;
    }
}

TEST (TargetCsv, TheSetupDialogIsToldWhatTheReadersWillTake)
{
    const std::pair<std::string, const char*> cases[] = {
        { "f;mag;phase\n100;0;0\n1000;-6;45\n",
          "Found 3 columns separated by semicolons.\n2 lines of three numbers: frequency, magnitude and phase." },
        { "100, 0\n1000, -6\n",
          "Found 2 columns separated by commas.\nA curve needs lines of three numbers (frequency, magnitude, phase): no point is read." },
        { "f,mag\n", "No line holds two or more numbers separated by tabs, spaces, commas or semicolons." },
    };
    for (const auto& [text, summary] : cases)
        EXPECT_EQ (describeCsv (text.data(), text.size(), "auto"), summary) << text;

    const std::string commas ("100,0,0\n");
    EXPECT_EQ (describeCsv (commas.data(), commas.size(), ";"), "No line holds two or more numbers separated by \";\".");
    EXPECT_EQ (describeCsv (commas.data(), commas.size(), ","), "3 columns separated by \",\".\n1 line of three numbers: frequency, magnitude and phase.");
}

// Text that is not UTF-8 is read as Latin-1 before any of it becomes a string.
TEST (TargetCsv, AHeaderThatIsNotUtf8IsReadAsLatin1)
{
    const std::string copy ("Fr\xe9quence;Niveau;\xca\n100;0;0\n1000;-6;45\n");
    const std::vector<char> text (copy.begin(), copy.end());
    EXPECT_EQ (describeCsv (text.data(), text.size(), "auto"),
               "Found 3 columns separated by semicolons.\n2 lines of three numbers: frequency, magnitude and phase.");
    const auto curve = parseMagnitudeCsv (text.data(), text.size(), "auto", 2);
    EXPECT_EQ (curve.frequencies, (Matrix { 100, 1000 }));

    // A typed delimiter of a Latin-1 letter splits a Latin-1 file.
    const std::string degrees ("100\xb0" "0\xb0" "0\n1000\xb0-6\xb0" "45\n");
    EXPECT_EQ (parseMagnitudeCsv (degrees.data(), degrees.size(), juce::String::charToString (0xb0), 2).values, (Matrix { 0, -6 }));
}

TEST (TargetCsv, EachReaderReplacesOnlyItsOwnCurve)
{
    ScratchFolder scratch;
    const auto file = scratch.write ("t.csv", std::string ("f,mag,phase\n100,0,0\n1000,-6,45\n"));

    TargetResponse target;
    target.userDefinedPhiFreq = Matrix { 1, 2, 3 };
    target.userDefinedPhi = Matrix { 10, 20, 30 };

    ASSERT_FALSE (readTargetMagnitudeCsv (target, file, ",", 2));
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 100, 1000 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 0, -6 }));
    EXPECT_EQ (target.userDefinedPhiFreq, (Matrix { 1, 2, 3 }));
    EXPECT_EQ (target.userDefinedPhi, (Matrix { 10, 20, 30 }));

    ASSERT_FALSE (readTargetPhaseCsv (target, file, ",", 1));
    EXPECT_EQ (target.userDefinedPhiFreq, (Matrix { 100, 1000 }));
    EXPECT_EQ (target.userDefinedPhi, (Matrix { 0, 45 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 0, -6 }));

    // A file without data lines leaves the 1 x 1 zero, an absent curve.
    const auto empty = scratch.write ("empty.csv", std::string ("f,mag\n100,0\n"));
    ASSERT_FALSE (readTargetMagnitudeCsv (target, empty, ",", 2));
    EXPECT_EQ (target.userDefinedMagFreq, Matrix());
    EXPECT_EQ (target.userDefinedMag, Matrix());
}

TEST (TargetCsv, RefusedFilesStoreNothing)
{
    ScratchFolder scratch;
    const auto device = test::makeUnopenableFile (scratch.file ("device"));
    const std::pair<juce::File, juce::String> cases[] = {
        { scratch.file ("missing.csv"), "File does not exist: " + scratch.file ("missing.csv").getFullPathName() },
        { scratch.folder, "File does not exist: " + scratch.folder.getFullPathName() },
        { juce::File(), "File does not exist: (no file named)" },
        { device, "Failed to open." },
    };

    for (const auto& [file, text] : cases)
    {
        if (text == "Failed to open." && file == juce::File())
            continue; // no device without root

        TargetResponse target;
        target.userDefinedMagFreq = Matrix { 1, 2 };
        target.userDefinedMag = Matrix { 3, 4 };
        target.userDefinedPhiFreq = Matrix { 5, 6 };
        target.userDefinedPhi = Matrix { 7, 8 };

        for (const auto& failure : { readTargetMagnitudeCsv (target, file, ",", 2), readTargetPhaseCsv (target, file, ",", 1) })
        {
            ASSERT_TRUE (failure.has_value());
            EXPECT_EQ (failure->title, "Importing CSV File");
            EXPECT_EQ (failure->text, text);
        }
        EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 1, 2 }));
        EXPECT_EQ (target.userDefinedMag, (Matrix { 3, 4 }));
        EXPECT_EQ (target.userDefinedPhiFreq, (Matrix { 5, 6 }));
        EXPECT_EQ (target.userDefinedPhi, (Matrix { 7, 8 }));
    }
}

// A curve holds as many points as a project's list at most; a longer one is
// refused saying the limit, and nothing is stored.
TEST (TargetCsv, ACurveLongerThanAProjectHoldsIsRefused)
{
    std::string text;
    for (std::size_t i = 0; i <= ProjectFile::maximumListLength; ++i)
        text += std::to_string (i + 1) + ",0,0\n";
    ScratchFolder scratch;
    const auto file = scratch.write ("long.csv", text);

    TargetResponse target;
    target.userDefinedMagFreq = Matrix { 1, 2 };
    // Both readers share the check; the magnitude's is tried.
    const auto failure = readTargetMagnitudeCsv (target, file, ",", 2);
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->title, "Importing CSV File");
    EXPECT_EQ (failure->text, "The curve has 1200001 points; a project holds at most 1200000.");
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 1, 2 }));
}

} // namespace
} // namespace kelvo
