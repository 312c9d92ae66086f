#include "io/ProjectFile.h"

#include "design/Recalculate.h"
#include "io/CoefficientFile.h"
#include "io/MeasurementImport.h"
#include "io/ResampleMeasurement.h"
#include "numeric/Operations.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

// A design in which every setting differs from its default, with doubles
// that need all their digits.
DesignDocument elaborateDesign()
{
    DesignDocument design;
    design.fs = 44100.0;
    design.nfft = 8192;
    design.rebuildGrid();

    auto& in = design.inputData;
    auto settings = ImportSettings::forMeasurement();
    settings.targetLevel = 83.3;
    EXPECT_FALSE (importMeasurementFile (design, test::testData ("synthetic_two_way_tab.txt").getFullPathName(), settings));
    in.shift = -17;
    in.windowLength = 3001;
    in.windowType = 2;
    in.fileName = "/measurements/\"quoted\" \\ name \xc3\xa9.txt";

    auto& t = design.targetResponse;
    t.targetMagnitude = 3;
    t.targetPhase = 4;
    t.fminMagnitude = 20.0 / 3.0;
    t.fmaxMagnitude = 19999.9;
    t.nominalTargetLevel = 79.1;
    t.limitBoost = 6.02059991327962;
    t.limitCut = 100.0 / 3.0;
    t.shapes = { -0.7, 1234.5, 4.5, 110.0, 45.5, 3, 2000.0 / 3.0, 5, CrossoverType::butterworth };
    t.edgeOctaves = 1.0 / 3.0;
    t.fminPhase = 0.1 + 0.2;
    t.fmaxPhase = 16000.0;
    t.userDefinedMagFreq = Matrix { 20.0, 1000.0 / 7.0, 20000.0 };
    t.userDefinedMag = Matrix { 3.0, -1e-9, -6.5 };
    t.userDefinedPhiFreq = Matrix { 100.0, 1000.0 };
    t.userDefinedPhi = Matrix { 0.0, -45.000000000000014 };

    auto& f = design.filterResponse;
    f.filterType = 2;
    f.windowShift = 100;
    f.windowLength = 4000;
    f.windowType = 3;
    f.minimumPhase = true;
    f.numIIRs = 2;
    f.type = IndexMatrix { 6, 9 };
    f.gain = Matrix { -3.5, 0.0 };
    f.freq = Matrix { 2500.0, 123.456789012345 };
    f.q = Matrix { 4.1, std::sqrt (0.5) };
    f.numUserValues = 3;
    f.fi = Matrix { 50.0, 500.0, 5000.0 };
    f.mag = Matrix { 1.0, -2.5e-3, 0.012345678901234567 };
    f.phi = Matrix { -180.0, 0.0, 1.0 / 3.0 };
    return design;
}

TEST (ProjectFile, SavedDesignsLoadWithEverySettingAndEveryCoefficient)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("design.firProj");

    for (auto original : { DesignDocument(), elaborateDesign() })
    {
        ASSERT_FALSE (ProjectFile::save (original, file).has_value());

        DesignDocument loaded;
        loaded.fs = 96000.0; // anything the load must replace
        loaded.inputData.fileName = "/something/else.frd";
        ASSERT_FALSE (ProjectFile::load (loaded, file).has_value());

        original.projectFile = file.getFullPathName().toStdString();
        test::expectSameSettings (loaded, original);
        EXPECT_EQ (loaded.inputData.impulseResponse, original.inputData.impulseResponse);

        recalculate (original);
        recalculate (loaded);
        EXPECT_EQ (coefficientText (loaded.filterResponse.coefficients),
                   coefficientText (original.filterResponse.coefficients));
        EXPECT_TRUE (test::sameBits (loaded.filterResponse.windowedResponse, original.filterResponse.windowedResponse));
    }
}

TEST (ProjectFile, WritesTheKeysInTheirOrder)
{
    const auto text = ProjectFile::toText (DesignDocument());
    const char* keys[] = { "\"Kelvo Version\": \"1.0.0\"", "\"fs\"", "\"NFFT\": 4096", "\"Input Data\"", "\"refLevel\"",
                           "\"shift\"", "\"windowLength\"", "\"windowType\"", "\"fileName\": \"\"", "\"minimumPhase\": false",
                           "\"fi\": [0]", "\"mag_i\"", "\"phi_i\"", "\"TargetResponse\"", "\"targetMagnitude\"",
                           "\"targetPhase\"", "\"fminMagnitude\": 93.75", "\"fmaxMagnitude\"", "\"nominalTargetLevel\"",
                           "\"limitBoost\": 12", "\"limitCut\": 12", "\"fminPhase\"", "\"fmaxPhase\"",
                           "\"userDefinedMagFreq\"", "\"userDefinedMag\"", "\"userDefinedPhiFreq\"", "\"userDefinedPhi\"",
                           "\"tiltDbPerOctave\": 0", "\"tiltPivotHz\": 1000", "\"bassShelfDb\": 0", "\"bassShelfHz\": 100",
                           "\"highPassHz\": 0", "\"highPassOrder\": 4", "\"lowPassHz\": 0", "\"lowPassOrder\": 4",
                           "\"crossoverType\": 1", "\"edgeOctaves\": 0", "\"FilterResponse\"", "\"filterType\"",
                           "\"windowShift\"", "\"windowLength\"", "\"windowType\"", "\"minimumPhase\"",
                           "\"numUserValues\": 0", "\"numIIRs\": 0", "\"type\": [0]", "\"gain\"", "\"freq\"", "\"q\"",
                           "\"fi\"", "\"mag\"", "\"phi\"" };
    int position = 0;
    for (const auto* key : keys)
    {
        const int found = text.indexOf (position, key);
        ASSERT_GE (found, 0) << key;
        position = found + 1;
    }
    EXPECT_TRUE (juce::JSON::parse (text).isObject());
    EXPECT_FALSE (text.contains ("limitBoostCut"));
}

TEST (ProjectFile, VersionNumbers)
{
    const std::pair<const char*, int> cases[] = {
        { "1.0.0", 10000 }, { "1.0.1", 10001 }, { "1.1", 10100 }, { "0.9.9", 909 }, { "1", 10000 },
        { "1.0.0 beta", 10000 }, { "2.10.3", 21003 }, { "", 0 }, { "x.y.z", 0 }, { "1..2", 10002 }, { " 1 . 2", 100 },
        { "1.0.0rc2", 10000 }, { "-1.0.0", -10000 },
    };
    for (const auto& [text, number] : cases)
        EXPECT_EQ (ProjectFile::versionNumber (text), number) << text;
}

// The version a project file is written with is the one the program accepts
// as its own: a file it saves never counts as newer than itself.
TEST (ProjectFile, WrittenVersionIsTheProgramsOwnNumber)
{
    EXPECT_EQ (ProjectFile::versionNumber (ProjectFile::version), DesignDocument::currentVersionNumber);
    EXPECT_TRUE (ProjectFile::toText (DesignDocument()).contains ("\"Kelvo Version\": \"" KELVO_VERSION_STRING "\""));
}

juce::String projectWithVersion (const juce::String& versionJson)
{
    return "{ \"Kelvo Version\": " + versionJson + ", \"fs\": 48000, \"NFFT\": 4096 }";
}

TEST (ProjectFile, NewerVersionsAreRefusedOlderAndEqualOnesLoad)
{
    const std::pair<const char*, bool> cases[] = {
        { "\"1.0.0\"", true }, { "\"1.0.1\"", false }, { "\"1.1\"", false }, { "\"0.9.9\"", true },
        { "\"1\"", true }, { "\"1.0.0 beta\"", true }, { "\"2\"", false }, { "1.0", true }, { "1", true },
        { "10001", false }, // the number becomes the text "10001": major version 10001
    };
    for (const auto& [version, accepted] : cases)
    {
        DesignDocument design;
        const auto failure = ProjectFile::read (design, projectWithVersion (version), "/p.firProj");
        EXPECT_EQ (! failure.has_value(), accepted) << version;
        if (failure)
        {
            EXPECT_EQ (failure->title, "Opening File");
            EXPECT_EQ (failure->text, "This file was made with a newer version. Please update your Kelvo app.");
        }
    }
}

// A valid project with one part replaced: groups as JSON texts.
juce::String project (const juce::String& root, const juce::String& input = {}, const juce::String& target = {},
                      const juce::String& filter = {})
{
    return "{ \"Kelvo Version\": \"1.0.0\"" + root + ", \"Input Data\": { " + input + " }, \"TargetResponse\": { "
           + target + " }, \"FilterResponse\": { " + filter + " } }";
}

TEST (ProjectFile, InvalidFilesAreRefusedAndTheDesignKeepsItsState)
{
    const juce::String ok = ", \"fs\": 48000, \"NFFT\": 4096";
    const juce::String deep = "{ \"Kelvo Version\": \"1.0.0\", \"fs\": 48000, \"NFFT\": 4096, \"x\": "
                              + juce::String::repeatedString ("[", 200000) + juce::String::repeatedString ("]", 200000) + " }";
    const std::pair<juce::String, const char*> cases[] = {
        { "", "empty text" },
        { "[1, 2]", "an array" },
        { "\"1.0.0\"", "a string" },
        { "{}", "no version" },
        { "{ \"kelvo version\": \"1.0.0\" }", "the key in other case" },
        { "{ \"Kelvo Version\": \"1.0.0\", ", "broken JSON" },
        { project (", \"fs\": 48000, \"NFFT\": 1000"), "NFFT not a power of two" },
        { project (", \"fs\": 48000, \"NFFT\": 16"), "NFFT below 32" },
        { project (", \"fs\": 48000, \"NFFT\": 131072"), "NFFT above 65536" },
        { project (", \"fs\": 48000"), "no NFFT" },
        { project (", \"fs\": 48000, \"NFFT\": 4294971392"), "NFFT wrapping to 4096 in 32 bits" },
        { project (", \"NFFT\": 4096"), "no fs" },
        { project (", \"fs\": 0, \"NFFT\": 4096"), "fs 0" },
        { project (", \"fs\": -48000, \"NFFT\": 4096"), "negative fs" },
        { project (", \"fs\": 1e999, \"NFFT\": 4096"), "infinite fs" },
        { project (", \"fs\": \"nan\", \"NFFT\": 4096"), "fs that reads as NaN" },
        { project (ok, {}, {}, "\"numIIRs\": -1"), "negative numIIRs" },
        { project (ok, {}, {}, "\"numUserValues\": -3"), "negative numUserValues" },
        { project (ok, {}, {}, "\"numIIRs\": 2, \"type\": [6, 6], \"gain\": [1, 1], \"freq\": [100], \"q\": [1, 1]"),
          "an IIR array too short" },
        { project (ok, {}, {}, "\"numIIRs\": 1, \"type\": [6], \"gain\": [1, 2], \"freq\": [100], \"q\": [1]"),
          "an IIR array too long" },
        { project (ok, {}, {}, "\"numIIRs\": 1, \"gain\": [1], \"freq\": [100], \"q\": [1]"), "IIR types missing" },
        { project (ok, {}, {}, "\"numUserValues\": 2, \"fi\": [1, 2], \"mag\": [0, 0]"), "user phases missing" },
        { project (ok, "\"fileName\": \"m.frd\", \"fi\": [0, 1, 2], \"mag_i\": [1, 1], \"phi_i\": [0, 0, 0]"),
          "measurement arrays of different lengths" },
        { project (ok, {}, "\"targetMagnitude\": 3, \"userDefinedMagFreq\": [100, 200, 300], \"userDefinedMag\": [0, 1]"),
          "user magnitude curve of different lengths" },
        { project (ok, {}, "\"targetPhase\": 4, \"userDefinedPhiFreq\": [100], \"userDefinedPhi\": [0, 1]"),
          "user phase curve of different lengths" },
        { deep, "nested deeper than the parser's stack allows" },
    };

    for (const auto& [text, what] : cases)
    {
        DesignDocument design = elaborateDesign();
        recalculate (design);
        const DesignDocument before = design;

        const auto failure = ProjectFile::read (design, text, "/p.firProj");
        ASSERT_TRUE (failure.has_value()) << what;
        EXPECT_EQ (failure->title, "Opening File") << what;
        EXPECT_EQ (failure->text, "This is not a valid file.") << what;
        test::expectSameSettings (design, before);
        EXPECT_TRUE (test::sameBits (design.filterResponse.coefficients, before.filterResponse.coefficients)) << what;
    }
}

// Inputs that once made the reader fail, kept as they were found.
TEST (ProjectFile, FuzzedInputsAreRefusedSafely)
{
    const std::string cases[] = {
        // An escape before a malformed UTF-8 lead byte inside a string.
        std::string ("\"\\\\\\\xff\\f", 7),
    };
    for (const auto& bytes : cases)
    {
        DesignDocument design;
        const auto failure = ProjectFile::read (design, juce::String::fromUTF8 (bytes.data(), (int) bytes.size()), "/p");
        ASSERT_TRUE (failure.has_value());
        EXPECT_EQ (failure->text, "This is not a valid file.");
    }
}

// Hostile texts, generated at the size they were found at: each is refused as
// not valid, before JUCE's parser builds it (it would overflow the stack, take
// time growing with the square of the keys, or memory growing with the text).
juce::String repeated (const juce::String& piece, int times)
{
    return juce::String::repeatedString (piece, times);
}

// A valid project whose root also holds the given text after a comma.
juce::String projectWith (const juce::String& more)
{
    return "{ \"Kelvo Version\": \"1.0.0\", \"fs\": 48000, \"NFFT\": 4096, " + more + " }";
}

// Unknown keys "k0", "k1", ... with the value 0, separated by commas.
juce::String unknownKeys (int count)
{
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += (i > 0 ? ", \"k" : "\"k") + std::to_string (i) + "\": 0";
    return juce::String (keys);
}

TEST (ProjectFile, HostileTextsAreRefusedBeforeParsing)
{
    const std::pair<juce::String, const char*> cases[] = {
        // The parser reads "-]" as a number: the "]" closes nothing, and every
        // "[-]," nests one level deeper.
        { projectWith ("\"x\": " + repeated ("[-],", 200000) + "0"), "minus and bracket, nested 200000 deep" },
        { projectWith ("\"x\": [-]"), "a minus without a digit" },
        { projectWith ("\"x\": [- ]"), "a minus before a blank" },
        { projectWith ("\"x\": -\"1\""), "a minus before a string" },
        { projectWith (unknownKeys (160000)), "160000 keys in one object" },
        { projectWith ("\"x\": [" + repeated ("{ \"a\": 0 }, ", static_cast<int> (ProjectFile::maximumKeys)) + "0]"),
          "as many objects of one key as the project's keys may be" },
        { projectWith ("\"x\": [" + repeated ("0, ", 2000000) + "0]"), "a list of 2000001 numbers" },
        { projectWith ("\"x\": [" + repeated ("[" + repeated ("0,", 999999) + "0], ", 20) + "0]"),
          "20 lists of a million numbers in a list" },
        { projectWith ("\"x\": \"" + repeated ("a", 70000) + "\""), "a string of 70000 characters" },
        { projectWith ("\"" + repeated ("k", 70000) + "\": 0"), "a key of 70000 characters" },
        { projectWith ("\"x\": " + repeated ("[", 65) + repeated ("]", 65)), "nested 66 deep" },
        { projectWith ("\"x\": \"\\u0000\""), "an escaped character 0" },
        { projectWith ("\"x\": 1e"), "an exponent without digits" },
    };

    for (const auto& [text, what] : cases)
    {
        DesignDocument design = elaborateDesign();
        const DesignDocument before = design;
        const auto failure = ProjectFile::read (design, text, "/p.firProj");
        ASSERT_TRUE (failure.has_value()) << what;
        EXPECT_EQ (failure->text, "This is not a valid file.") << what;
        test::expectSameSettings (design, before);
    }
}

// What a project may hold beyond its own keys: a few unknown keys, short
// nesting, the JSON forms JUCE's parser reads.
TEST (ProjectFile, TextsWithinTheBoundsLoad)
{
    const std::pair<juce::String, const char*> cases[] = {
        { projectWith (unknownKeys (200)), "200 unknown keys" },
        { projectWith ("\"x\": " + repeated ("[", 63) + repeated ("]", 63)), "nested 64 deep" },
        { projectWith ("\"x\": [- 1, -2.5e-3, 1E+2, 0.5, true, false, null, 'q', \"\\u00e9\\\"\", ]"), "every kind of value" },
        { projectWith ("\"x\": { \"y\": [[], {}], }"), "empty lists and objects, a comma before the end" },
        { projectWith ("\"x\": \"" + repeated ("a", 65536) + "\""), "a string of 65536 characters" },
    };

    for (const auto& [text, what] : cases)
    {
        DesignDocument design;
        EXPECT_FALSE (ProjectFile::read (design, text, "/p.firProj").has_value()) << what;
    }
}

juce::String projectWithSection (const juce::String& type, const juce::String& freq, const juce::String& q,
                                 const juce::String& gain, const juce::String& fs = "48000")
{
    return project (", \"fs\": " + fs + ", \"NFFT\": 4096", {}, {},
                    "\"filterType\": 2, \"numIIRs\": 2, \"type\": [6, " + type + "], \"freq\": [100, " + freq
                        + "], \"q\": [1, " + q + "], \"gain\": [3, " + gain + "]");
}

// Section values the filter definition dialog does not take are refused,
// naming the section and the key; values a type does not use are not looked at.
TEST (ProjectFile, SectionValuesOutsideTheDialogsRangesAreRefused)
{
    struct Case
    {
        juce::String text;
        const char* refusal; // nullptr: loads
    };
    const Case cases[] = {
        { projectWithSection ("6", "1000", "0.7", "-12"), nullptr },
        { projectWithSection ("6", "1000", "100", "60"), nullptr },
        { projectWithSection ("7", "100", "1", "-60"), nullptr },
        { projectWithSection ("1", "23999.99", "0", "1e300"), nullptr },
        { projectWithSection ("6", "1000", "1", "60.5"), "IIR section 2, \"gain\": 60.5 dB is outside -60 to 60 dB." },
        { projectWithSection ("8", "1000", "1", "-200"), "IIR section 2, \"gain\": -200 dB is outside -60 to 60 dB." },
        { projectWithSection ("5", "1000", "1", "0"), "IIR section 2, \"type\": 5 names no section type." },
        { projectWithSection ("10", "1000", "1", "0"), "IIR section 2, \"type\": 10 names no section type." },
        { projectWithSection ("0", "1000", "1", "0"), "IIR section 2, \"type\": 0 names no section type." },
        { projectWithSection ("4", "24000", "0.7", "0"),
          "IIR section 2, \"freq\": 24000 Hz is not above 0 Hz and below half the sample rate (24000 Hz)." },
        { projectWithSection ("3", "0", "0.7", "0"),
          "IIR section 2, \"freq\": 0 Hz is not above 0 Hz and below half the sample rate (24000 Hz)." },
        { projectWithSection ("2", "1000", "0", "0"), "IIR section 2, \"q\": 0 is outside 0.1 to 100." },
        { projectWithSection ("9", "1000", "150", "0"), "IIR section 2, \"q\": 150 is outside 0.1 to 100." },
        { projectWithSection ("7", "1000", "2", "6"), "IIR section 2, \"q\": 2 is outside 0.1 to 1." },
        { projectWithSection ("6", "\"nan\"", "1", "0"),
          "IIR section 2, \"freq\": nan Hz is not above 0 Hz and below half the sample rate (24000 Hz)." },
    };

    for (const auto& [text, refusal] : cases)
    {
        DesignDocument design = elaborateDesign();
        const DesignDocument before = design;
        const auto failure = ProjectFile::read (design, text, "/p.firProj");
        if (refusal == nullptr)
        {
            EXPECT_FALSE (failure.has_value()) << text;
            continue;
        }
        ASSERT_TRUE (failure.has_value()) << refusal;
        EXPECT_EQ (failure->title, "Opening File");
        EXPECT_EQ (failure->text, refusal);
        test::expectSameSettings (design, before);
    }
}

// The largest measurement an import makes, its numbers as long as the writer
// writes them, saves into a project that opens with every point: the reader's
// bounds hold what the writer writes.
TEST (ProjectFile, AProjectOfTheLargestMeasurementOpens)
{
    const auto n = maximumMeasurementPoints;
    DesignDocument design;
    auto& in = design.inputData;
    in.fileName = "/m.txt";
    in.fi = zeros (1, n);
    in.mag_i = zeros (1, n);
    in.phi_i = zeros (1, n);
    for (std::size_t i = 0; i < n; ++i)
    {
        in.fi[i] = static_cast<double> (i) * (24000.0 / static_cast<double> (n - 1));
        in.mag_i[i] = 1.2345678901234567e-100 * (1.0 + static_cast<double> (i) * 0x1p-40);
        in.phi_i[i] = -in.mag_i[i];
    }

    ScratchFolder scratch;
    const auto file = scratch.file ("largest.firProj");
    ASSERT_FALSE (ProjectFile::save (design, file).has_value());
    EXPECT_LE (file.getSize(), static_cast<juce::int64> (3 * n * (24 + 2) + 16384));

    DesignDocument loaded;
    const auto failure = ProjectFile::load (loaded, file);
    ASSERT_FALSE (failure.has_value()) << failure->text;
    EXPECT_TRUE (test::sameBits (loaded.inputData.fi, in.fi));
    EXPECT_TRUE (test::sameBits (loaded.inputData.mag_i, in.mag_i));
    EXPECT_TRUE (test::sameBits (loaded.inputData.phi_i, in.phi_i));
}

TEST (ProjectFile, MissingFilesAndFoldersDoNotExist)
{
    ScratchFolder scratch;
    for (const auto& file : { scratch.file ("missing.firProj"), scratch.folder, juce::File() })
    {
        DesignDocument design = elaborateDesign();
        const DesignDocument before = design;
        const auto failure = ProjectFile::load (design, file);
        ASSERT_TRUE (failure.has_value());
        EXPECT_EQ (failure->title, "Opening File");
        EXPECT_EQ (failure->text, "File does not exist: "
                                      + (file == juce::File() ? juce::String ("(no file named)") : file.getFullPathName()));
        test::expectSameSettings (design, before);
    }
}

TEST (ProjectFile, MissingKeysBecomeZeroAndLoadedValuesAreClampedToTheLength)
{
    DesignDocument design = elaborateDesign();
    const auto text = project (", \"fs\": 48000, \"NFFT\": 1024",
                               "\"shift\": -3000, \"windowLength\": 5000, \"windowType\": -2",
                               "\"userDefinedMag\": [], \"userDefinedMagFreq\": []",
                               "\"windowShift\": 99999, \"windowLength\": -5, \"type\": [1.9, -4, 1e30]");
    ASSERT_FALSE (ProjectFile::read (design, text, "/p.firProj").has_value());

    EXPECT_EQ (design.nfft, 1024u);
    EXPECT_EQ (design.frequencyGrid.size(), 513u);
    EXPECT_EQ (design.frequencyGrid[512], 24000.0);
    EXPECT_EQ (design.timeAxis.size(), 1024u);
    EXPECT_EQ (design.inputData.shift, -1024);
    EXPECT_EQ (design.inputData.windowLength, 1024u);
    EXPECT_EQ (design.inputData.windowType, 1);
    EXPECT_EQ (design.filterResponse.windowShift, 1024);
    EXPECT_EQ (design.filterResponse.windowLength, 1024u);
    EXPECT_EQ (design.filterResponse.type, (IndexMatrix { 1, 0, std::numeric_limits<std::uint64_t>::max() }));

    // Missing keys read as 0, not as the defaults.
    EXPECT_EQ (design.inputData.refLevel, 0.0);
    EXPECT_EQ (design.targetResponse.fmaxMagnitude, 0.0);
    EXPECT_EQ (design.targetResponse.targetMagnitude, 0);
    EXPECT_EQ (design.inputData.fileName, "");
    EXPECT_EQ (design.projectFile, "/p.firProj");

    // Empty user curves keep the placeholder: the curve counts as absent.
    EXPECT_EQ (design.targetResponse.userDefinedMag, Matrix());
    EXPECT_EQ (design.targetResponse.userDefinedMagFreq, Matrix());
    EXPECT_EQ (design.inputData.fi, Matrix());
}

// A measurement of one point cannot be interpolated: it loads as a flat,
// zero-phase input, with its time origin where resampling the same document
// puts it (a change of fs or IR length must not move it by half a buffer).
TEST (ProjectFile, ASinglePointMeasurementLoadsFlatAtTheLoadedLength)
{
    for (const char* fileName : { "", "/m.frd" })
    {
        for (const bool minimumPhase : { false, true })
        {
            SCOPED_TRACE (juce::String (fileName) + (minimumPhase ? " minimum phase" : ""));
            DesignDocument design;
            const auto text = project (", \"fs\": 48000, \"NFFT\": 8192",
                                       "\"refLevel\": 80, \"fileName\": \"" + juce::String (fileName)
                                           + "\", \"minimumPhase\": " + (minimumPhase ? "true" : "false")
                                           + ", \"fi\": [100], \"mag_i\": [1], \"phi_i\": [0], \"windowLength\": 8192",
                                       "", "\"windowLength\": 8192, \"filterType\": 1");
            ASSERT_FALSE (ProjectFile::read (design, text, "/p.firProj").has_value());
            ASSERT_EQ (design.inputData.impulseResponse.size(), 8192u);

            DesignDocument resampled = design;
            resampleMeasurement (resampled);
            EXPECT_EQ (design.inputData.impulseResponse, resampled.inputData.impulseResponse);
            EXPECT_EQ (design.inputData.resampledResponse, resampled.inputData.resampledResponse);

            recalculate (design);
            ASSERT_EQ (design.inputData.spectrum.size(), 4097u);
            for (const auto& s : design.inputData.spectrum)
            {
                ASSERT_NEAR (s.real(), 1e4, 1e-6);
                ASSERT_NEAR (s.imag(), 0.0, 1e-6);
            }
            for (const double c : design.filterResponse.coefficients)
                ASSERT_TRUE (std::isfinite (c));

            recalculate (resampled);
            EXPECT_TRUE (test::sameBits (design.filterResponse.coefficients, resampled.filterResponse.coefficients));
        }
    }
}

// File names are kept character for character, also outside the 16-bit
// range; the text on disk is valid UTF-8.
TEST (ProjectFile, FileNamesKeepEveryCharacter)
{
    const char* names[] = {
        "/music/\xf0\x9f\x8e\xb5 room.frd",                                  // U+1F3B5
        "/\xf0\x9d\x84\x9e/\xc3\xbc \xe2\x82\xac \xe6\x97\xa5\xe6\x9c\xac.txt", // U+1D11E, BMP letters
        "/a\tb\x01" "c\x7f \"q\" \\ \xf4\x8f\xbf\xbf.txt",                       // controls, quote, U+10FFFF
    };

    ScratchFolder scratch;
    const auto file = scratch.file ("names.firProj");
    for (const char* name : names)
    {
        DesignDocument design;
        design.inputData.fileName = name;
        ASSERT_FALSE (ProjectFile::save (design, file).has_value());

        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (static_cast<const char*> (bytes.getData()),
                                                            static_cast<int> (bytes.getSize())));

        DesignDocument loaded;
        ASSERT_FALSE (ProjectFile::load (loaded, file).has_value());
        EXPECT_EQ (loaded.inputData.fileName, name);
    }
}

// JSON writes characters outside the 16-bit range as escaped surrogate pairs;
// the reader joins them, and a half of a pair that stands alone becomes the
// replacement character.
TEST (ProjectFile, EscapedSurrogatePairsReadAsOneCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        { "\\ud83c\\udfb5.frd", "\xf0\x9f\x8e\xb5.frd" },
        { "/\\uD834\\uDD1E/\\u00e9", "/\xf0\x9d\x84\x9e/\xc3\xa9" },
        { "a\\ud83c.frd", "a\xef\xbf\xbd.frd" },
        { "\\udfb5", "\xef\xbf\xbd" },
        { "\\udfb5\\ud83c!", "\xef\xbf\xbd\xef\xbf\xbd!" },
    };
    for (const auto& [escaped, expected] : cases)
    {
        DesignDocument design;
        const auto text = project (", \"fs\": 48000, \"NFFT\": 4096", "\"fileName\": \"" + juce::String (escaped) + "\"");
        ASSERT_FALSE (ProjectFile::read (design, text, "/p.firProj").has_value()) << escaped;
        EXPECT_EQ (design.inputData.fileName, expected) << escaped;
    }
}

TEST (ProjectFile, SavingFailuresAreReportedAndKeepTheOldFile)
{
    ScratchFolder scratch;
    const auto intoNothing = ProjectFile::save (DesignDocument(), scratch.file ("missing").getChildFile ("p.firProj"));
    ASSERT_TRUE (intoNothing.has_value());
    EXPECT_EQ (intoNothing->title, "Saving File");
    EXPECT_TRUE (intoNothing->text.startsWith ("Could not open file for writing. ")) << intoNothing->text;

    test::SmallFilesystem disk (256);
    if (! disk.available())
        GTEST_SKIP() << "mounting a tmpfs needs root";

    const auto file = disk.folder().file ("p.firProj");
    ASSERT_FALSE (ProjectFile::save (DesignDocument(), file).has_value());
    const auto old = file.loadFileAsString();
    disk.fill (0);

    const auto failure = ProjectFile::save (elaborateDesign(), file);
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->title, "Saving File");
    EXPECT_TRUE (failure->text.startsWith ("Could not write to file. ")) << failure->text;
    EXPECT_EQ (file.loadFileAsString(), old);
    EXPECT_EQ (disk.folder().fileNames(), juce::StringArray ("filler", "p.firProj"));
}

} // namespace
} // namespace kelvo
