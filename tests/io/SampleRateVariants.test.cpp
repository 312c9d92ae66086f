// One filter per sample rate: each is the design a project saved with that
// sample rate, IR length and its windows kept in time would load to, each
// does what the design does, and the files are named after the rates.
#include "io/SampleRateVariants.h"

#include "support/DirectResponse.h"
#include "support/IoFixtures.h"
#include "design/FilterSummary.h"
#include "design/Recalculate.h"
#include "io/CoefficientExport.h"
#include "io/ImportSettings.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

// The synthetic two-way measurement corrected to flat, with a Hann filter
// window and shifts that a short IR length has to clamp, as a project text.
juce::String twoWayProject()
{
    DesignDocument design;
    const auto file = test::testData ("synthetic_two_way_tab.txt");
    EXPECT_FALSE (importMeasurementFile (design, file.getFullPathName(), ImportSettings::forMeasurement()));
    design.inputData.shift = -3000;
    design.inputData.windowType = 2;
    design.inputData.windowLength = 3500;
    design.targetResponse.targetMagnitude = 2;
    design.targetResponse.fminMagnitude = 40.0;
    design.targetResponse.fmaxMagnitude = 20000.0;
    design.filterResponse.windowType = 2;
    design.filterResponse.windowShift = 1500;
    design.filterResponse.windowLength = 1200;
    return ProjectFile::toText (design);
}

// The project opened, as kelvo-cli and the program find it; with fs and nfft
// given, the project text with "fs" and "NFFT" replaced.
DesignDocument opened (const juce::String& project, std::optional<std::pair<double, std::uint64_t>> grid = {})
{
    auto root = juce::JSON::parse (project);
    if (grid)
    {
        root.getDynamicObject()->setProperty ("fs", grid->first);
        root.getDynamicObject()->setProperty ("NFFT", static_cast<juce::int64> (grid->second));
    }

    DesignDocument design;
    EXPECT_FALSE (ProjectFile::read (design, juce::JSON::toString (root), "two_way.firProj"));
    return design;
}

DesignDocument twoWayDesign()
{
    return opened (twoWayProject());
}

TEST (SampleRateVariants, EachRateIsTheProjectSavedWithThatRateLengthAndItsWindowsInTime)
{
    const auto project = twoWayProject();
    const auto design = opened (project);

    // The measurement's shift and window, the filter window's shift and
    // length: durations kept, the filter window's start kept in time from the
    // filter's time zero at n/2; clamped to a shorter IR length.
    const struct
    {
        double rate;
        std::uint64_t nfft;
        std::int32_t shift;
        std::uint64_t windowLength;
        std::int32_t windowShift;
        std::uint64_t filterLength;
    } cases[] = {
        { 44100.0, 4096, -2756, 3216, 1545, 1103 },   { 48000.0, 4096, -3000, 3500, 1500, 1200 },
        { 96000.0, 8192, -6000, 7000, 3000, 2400 },   { 192000.0, 16384, -12000, 14000, 6000, 4800 },
        { 12000.0, 1024, -750, 875, 375, 300 },       { 60000.0, 4096, -3750, 4096, 1363, 1500 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        const auto atRate = designForRate (design, c.rate);
        EXPECT_EQ (atRate.fs, c.rate);
        EXPECT_EQ (atRate.nfft, c.nfft);
        EXPECT_EQ (atRate.inputData.shift, c.shift);
        EXPECT_EQ (atRate.inputData.windowLength, c.windowLength);
        EXPECT_EQ (atRate.filterResponse.windowShift, c.windowShift);
        EXPECT_EQ (atRate.filterResponse.windowLength, c.filterLength);

        auto root = juce::JSON::parse (project);
        root["Input Data"].getDynamicObject()->setProperty ("shift", c.shift);
        root["Input Data"].getDynamicObject()->setProperty ("windowLength", static_cast<juce::int64> (c.windowLength));
        root["FilterResponse"].getDynamicObject()->setProperty ("windowShift", c.windowShift);
        root["FilterResponse"].getDynamicObject()->setProperty ("windowLength", static_cast<juce::int64> (c.filterLength));
        auto loaded = opened (juce::JSON::toString (root), std::pair { c.rate, c.nfft });
        recalculate (loaded);
        EXPECT_TRUE (test::sameBits (atRate.filterResponse.coefficients, loaded.filterResponse.coefficients));
        EXPECT_TRUE (test::sameBits (atRate.inputData.impulseResponse, loaded.inputData.impulseResponse));
    }

    // The design itself is untouched.
    EXPECT_EQ (design.inputData.shift, -3000);
    EXPECT_EQ (design.filterResponse.windowLength, 1200u);
    EXPECT_EQ (design.fs, 48000.0);
}

TEST (SampleRateVariants, EachRatesFilterDoesWhatTheDesignDoes)
{
    DesignDocument example;
    ASSERT_FALSE (ProjectFile::load (example, juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj")));
    auto bothWindows = twoWayDesign();

    for (auto* design : { &example, &bothWindows })
    {
        recalculate (*design);
        const auto& reference = design->filterResponse.coefficients;
        for (const double rate : commonSampleRates())
        {
            SCOPED_TRACE (rate);
            const auto atRate = designForRate (*design, rate);
            const auto& h = atRate.filterResponse.coefficients;
            for (const double f : test::comparedFrequencies())
                EXPECT_NEAR (test::directLevelDb (h, rate, f), test::directLevelDb (reference, design->fs, f), 2.0) << f << " Hz";
            EXPECT_NEAR (summariseFilter (normalisedToPeakGain (h), rate, false).peakGainDb, 0.0, 0.01);
            EXPECT_LT (summariseDesign (atRate).windowLossDb, windowLossWarningDb);
        }
    }
}

TEST (SampleRateVariants, IrLengthIsTheNearestPowerOfTwoKeepingTheDuration)
{
    const struct
    {
        std::uint64_t nfft;
        double fs, rate;
        std::uint64_t expected;
    } cases[] = {
        { 4096, 48000, 44100, 4096 },   { 4096, 48000, 88200, 8192 },  { 4096, 48000, 176400, 16384 },
        { 4096, 44100, 192000, 16384 }, { 4096, 48000, 24000, 2048 },  { 4096, 48000, 72000, 8192 },  // a tie: the longer
        { 4096, 48000, 71000, 4096 },   { 65536, 48000, 192000, 65536 }, { 32, 48000, 8000, 32 },
        { 1024, 96000, 48000, 512 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (irLengthForRate (c.nfft, c.fs, c.rate), c.expected) << c.nfft << " at " << c.fs << " for " << c.rate;
}

TEST (SampleRateVariants, FilesCarryTheRateBeforeTheExtension)
{
    const auto folder = juce::File::getCurrentWorkingDirectory();
    const std::tuple<const char*, double, const char*> cases[] = {
        { "filter.wav", 44100.0, "filter_44100.wav" },
        { "filter", 48000.0, "filter_48000" },
        { "my.filter.f32", 192000.0, "my.filter_192000.f32" },
    };
    for (const auto& [name, rate, expected] : cases)
        EXPECT_EQ (fileForRate (folder.getChildFile (name), rate), folder.getChildFile (expected)) << name;
}

TEST (SampleRateVariants, RatesAreWholeNumbersSeparatedByCommas)
{
    const std::pair<const char*, std::optional<std::vector<double>>> cases[] = {
        { "44100,48000,88200,96000,176400,192000",
          std::vector<double> { 44100, 48000, 88200, 96000, 176400, 192000 } },
        { "96000", std::vector<double> { 96000 } },
        { " 44100 , 48000 ", std::vector<double> { 44100, 48000 } },
        { "48000,44100,48000", std::vector<double> { 48000, 44100 } },
        { "", std::nullopt },        { "44100,", std::nullopt },  { ",48000", std::nullopt },
        { "44.1k", std::nullopt },   { "44100.5", std::nullopt }, { "0", std::nullopt },
        { "-48000", std::nullopt },  { "10000001", std::nullopt }, { "99999999999999999999", std::nullopt },
        { "48000;96000", std::nullopt },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ (parseRates (text), expected) << '"' << text << '"';
}

TEST (SampleRateVariants, ExportWritesOneFilePerRateWithThatRatesFilter)
{
    const auto design = twoWayDesign();
    test::ScratchFolder scratch;
    const ExportOptions options { CoefficientFormat::rawFloat64, false };

    ASSERT_FALSE (exportForRates (design, { 44100.0, 96000.0 }, options, scratch.file ("filter.f64")));
    EXPECT_EQ (scratch.fileNames(), (juce::StringArray { "filter_44100.f64", "filter_96000.f64" }));

    for (const double rate : { 44100.0, 96000.0 })
    {
        const auto atRate = designForRate (design, rate);
        const auto expected = encodeFilter (atRate.filterResponse.coefficients, rate, options);
        ASSERT_TRUE (expected.ok());
        juce::MemoryBlock written;
        scratch.file ("filter_" + juce::String (static_cast<int> (rate)) + ".f64").loadFileAsData (written);
        EXPECT_EQ (written, expected.value()) << rate;
    }
}

// A rate's file that cannot be written (here a folder in its place, and a
// file the user may not write) is found before any file is written.
TEST (SampleRateVariants, ADestinationThatCannotBeWrittenIsFoundBeforeAnyFileIsWritten)
{
    const auto design = twoWayDesign();
    const struct
    {
        const char* name;
        bool asFolder;
        const char* reason;
    } cases[] = {
        { "a folder", true, "Is a directory" },
        { "a read-only file", false, "Permission denied" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        test::ScratchFolder scratch;
        test::OrdinaryUser user (scratch.folder);
        ASSERT_TRUE (user.available());

        const auto second = scratch.file ("filter_96000.txt");
        if (c.asFolder)
        {
            ASSERT_TRUE (second.createDirectory());
        }
        else
        {
            ASSERT_TRUE (second.replaceWithText ("old"));
            ASSERT_TRUE (second.setReadOnly (true));
        }
        const auto before = scratch.fileNames();

        const auto failure = exportForRates (design, { 48000.0, 96000.0 }, { CoefficientFormat::text, false },
                                             scratch.file ("filter.txt"));
        ASSERT_TRUE (failure.has_value());
        EXPECT_EQ (failure->title, "Exporting File");
        EXPECT_EQ (failure->text, "At 96000 Hz: Could not open file for writing. " + juce::String (c.reason));
        EXPECT_EQ (scratch.fileNames().joinIntoString (" "), before.joinIntoString (" "));
        if (! c.asFolder)
        {
            EXPECT_EQ (second.loadFileAsString(), "old");
        }
    }
}

TEST (SampleRateVariants, ARefusedRateNamesTheRateAndWritesNoFile)
{
    auto design = twoWayDesign();
    design.filterResponse.windowLength = 1; // a Hann window of one sample is not a number
    test::ScratchFolder scratch;

    const auto failure = exportForRates (design, { 48000.0, 96000.0 }, { CoefficientFormat::text, false },
                                         scratch.file ("filter.txt"));
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->title, "Exporting File");
    EXPECT_TRUE (failure->text.startsWith ("At 48000 Hz: The filter contains values that are not numbers.")) << failure->text;
    EXPECT_TRUE (scratch.fileNames().isEmpty());
}

} // namespace
} // namespace kelvo
