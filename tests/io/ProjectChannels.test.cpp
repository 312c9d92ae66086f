// Projects of several channels in the project file: the round trip, a
// one-channel project written as a design is, the version that keeps older
// programs from opening them, and the projects refused, naming the channel.
#include "io/ProjectFile.h"

#include "design/Recalculate.h"
#include "io/CoefficientFile.h"
#include "io/MeasurementImport.h"
#include "support/IoFixtures.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

DesignDocument measuredDesign (double level, int targetMagnitude, std::uint64_t nfft = 2048)
{
    DesignDocument design;
    design.fs = 44100.0;
    design.nfft = nfft;
    design.rebuildGrid();
    auto settings = ImportSettings::forMeasurement();
    settings.targetLevel = level;
    EXPECT_FALSE (importMeasurementFile (design, test::testData ("synthetic_two_way_tab.txt").getFullPathName(), settings));
    design.targetResponse.targetMagnitude = targetMagnitude;
    design.inputData.windowLength = nfft / 2;
    design.filterResponse.windowLength = nfft;
    return design;
}

Project threeChannels()
{
    Project project;
    project.channels = { { "Left", measuredDesign (80.0, TargetMagnitude::flat) },
                         { "Right \xc3\xa9 \"R\"", measuredDesign (83.5, TargetMagnitude::none) },
                         { "Sub", measuredDesign (70.25, TargetMagnitude::flat) } };
    auto& sub = project.channels[2].design;
    sub.filterResponse.numIIRs = 1;
    sub.filterResponse.filterType = FilterType::userDefined;
    sub.filterResponse.type = IndexMatrix { 6 };
    sub.filterResponse.gain = Matrix { -4.5 };
    sub.filterResponse.freq = Matrix { 63.0 };
    sub.filterResponse.q = Matrix { 3.0 };
    sub.targetResponse.fmaxMagnitude = 120.0;
    project.alignChannels = false;
    return project;
}

TEST (ProjectChannels, AProjectOfThreeChannelsLoadsWithEverySettingAndCoefficient)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("system.firProj");
    auto original = threeChannels();
    ASSERT_FALSE (ProjectFile::save (original, file).has_value());

    Project loaded;
    ASSERT_FALSE (ProjectFile::load (loaded, file).has_value());
    ASSERT_EQ (loaded.channels.size(), 3u);
    EXPECT_FALSE (loaded.alignChannels);
    EXPECT_EQ (loaded.projectFile, file.getFullPathName().toStdString());

    for (std::size_t i = 0; i < 3; ++i)
    {
        auto& a = original.channels[i];
        auto& b = loaded.channels[i];
        EXPECT_EQ (b.name, a.name);
        a.design.projectFile = loaded.projectFile;
        test::expectSameSettings (b.design, a.design);
        recalculate (a.design);
        recalculate (b.design);
        EXPECT_TRUE (test::sameBits (b.design.filterResponse.coefficients, a.design.filterResponse.coefficients)) << i;
    }
    EXPECT_EQ (ProjectFile::toText (loaded), ProjectFile::toText (original));
}

TEST (ProjectChannels, AOneChannelProjectIsWrittenAndDesignedAsItsDesign)
{
    const auto check = [] (const DesignDocument& design, const char* what)
    {
        const auto asDesign = ProjectFile::toText (design);
        EXPECT_EQ (ProjectFile::toText (projectOf (design)), asDesign) << what;
        EXPECT_FALSE (asDesign.contains ("channelName") || asDesign.contains ("Channels") || asDesign.contains ("alignChannels"));

        Project project;
        DesignDocument single;
        ASSERT_FALSE (ProjectFile::read (project, asDesign, "/p.firProj").has_value()) << what;
        ASSERT_FALSE (ProjectFile::read (single, asDesign, "/p.firProj").has_value()) << what;
        ASSERT_EQ (project.channels.size(), 1u);
        EXPECT_EQ (project.channels.front().name, Project::firstChannelName);
        EXPECT_EQ (ProjectFile::toText (project), asDesign) << what;

        auto& channel = project.channels.front().design;
        recalculate (channel);
        recalculate (single);
        EXPECT_TRUE (test::sameBits (channel.filterResponse.coefficients, single.filterResponse.coefficients)) << what;
    };
    check (DesignDocument(), "new design");
    check (measuredDesign (80.0, TargetMagnitude::flat), "measured design");

    // The repository's 65536-tap project, read and written back.
    const auto text = test::testData ("two_way_96k_65536.firProj").loadFileAsString();
    Project project;
    DesignDocument design;
    ASSERT_FALSE (ProjectFile::read (project, text, "/p.firProj").has_value());
    ASSERT_FALSE (ProjectFile::read (design, text, "/p.firProj").has_value());
    EXPECT_EQ (ProjectFile::toText (project), ProjectFile::toText (design));

    // A renamed single channel keeps its name, in a key older programs skip.
    auto renamed = projectOf (DesignDocument());
    renamed.channels.front().name = "Left";
    const auto renamedText = ProjectFile::toText (renamed);
    EXPECT_TRUE (renamedText.contains ("\"Kelvo Version\": \"" KELVO_VERSION_STRING "\""));
    Project back;
    ASSERT_FALSE (ProjectFile::read (back, renamedText, "/p.firProj").has_value());
    EXPECT_EQ (back.channels.front().name, "Left");
}

TEST (ProjectChannels, OlderProgramsRefuseAProjectOfSeveralChannels)
{
    const auto text = ProjectFile::toText (threeChannels());
    const auto version = juce::JSON::parse (text)["Kelvo Version"].toString();
    EXPECT_EQ (version, ProjectFile::channelsVersion);

    // Every program before channels (1.0.0) refused a file whose version
    // number is above its own with this message; this one is.
    constexpr int programsWithoutChannels = 10000;
    EXPECT_GT (ProjectFile::versionNumber (version), programsWithoutChannels);

    // Reading into one design, as those programs did, refuses it too, rather
    // than keeping the first channel alone.
    DesignDocument design = measuredDesign (80.0, TargetMagnitude::flat);
    const auto before = design;
    const auto failure = ProjectFile::read (design, text, "/p.firProj");
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->text, "This project holds 3 channels, and only projects of one channel are opened here.");
    test::expectSameSettings (design, before);

    // A project of channels from a later version still is refused as newer,
    // and a single design newer than this program as before.
    Project project;
    const auto newer = text.replace ("\"Kelvo Version\": \"1.1.0\"", "\"Kelvo Version\": \"1.2.0\"");
    ASSERT_NE (newer, text);
    const auto refusal = ProjectFile::read (project, newer, "/p.firProj");
    ASSERT_TRUE (refusal.has_value());
    EXPECT_EQ (refusal->text, "This file was made with a newer version. Please update your Kelvo app.");
    EXPECT_TRUE (ProjectFile::read (project, ProjectFile::toText (DesignDocument()).replace ("1.0.0", "1.1.0"), "/p").has_value());
}

// A text of two channels with the second channel's entry given.
juce::String twoChannels (const juce::String& secondEntry, const juce::String& firstName = "\"L\"")
{
    const juce::String groups = "\"Input Data\": {}, \"TargetResponse\": {}, \"FilterResponse\": {}";
    return "{ \"Kelvo Version\": \"1.1.0\", \"channelName\": " + firstName + ", \"fs\": 48000, \"NFFT\": 1024, " + groups
           + ", \"Channels\": [" + secondEntry + "] }";
}

TEST (ProjectChannels, BadChannelsAreRefusedNamingTheChannelAndTheProjectKeepsItsState)
{
    const juce::String groups = "\"Input Data\": {}, \"TargetResponse\": {}, \"FilterResponse\": {}";
    const juce::String many = [&] {
        juce::StringArray entries;
        for (int i = 0; i < 32; ++i)
            entries.add ("{ \"name\": \"c" + juce::String (i) + "\", " + groups + " }");
        return entries.joinIntoString (", ");
    }();

    const std::pair<juce::String, const char*> cases[] = {
        { twoChannels ("{ \"name\": \"L\", " + groups + " }"), "Channel 2: Two channels are called \"L\": each channel needs a name of its own." },
        { twoChannels ("{ \"name\": \"\", " + groups + " }"), "Channel 2: A channel needs a name." },
        { twoChannels ("{ \"name\": \"R\", " + groups + " }", "\" \""), "Channel 1: A channel needs a name." },
        { twoChannels ("{ " + groups + " }"), "Channel 2 has no \"name\"." },
        { twoChannels ("{ \"name\": \"R\", \"Input Data\": {}, \"FilterResponse\": {} }"),
          "Channel \"R\": The channel has no \"TargetResponse\" group." },
        { twoChannels ("{ \"name\": \"R\", \"Input Data\": {}, \"TargetResponse\": [], \"FilterResponse\": {} }"),
          "Channel \"R\": The channel has no \"TargetResponse\" group." },
        { twoChannels ("{ \"name\": \"R\", \"Input Data\": { \"fileName\": \"r.frd\", \"fi\": [0, 100, 200], \"mag_i\": [1, 1], "
                       "\"phi_i\": [0, 0, 0] }, \"TargetResponse\": {}, \"FilterResponse\": {} }"),
          "Channel \"R\": This is not a valid file." },
        { twoChannels ("{ \"name\": \"R\", \"Input Data\": {}, \"TargetResponse\": {}, \"FilterResponse\": { \"numIIRs\": 1, "
                       "\"type\": [6], \"gain\": [1], \"freq\": [30000], \"q\": [1] } }"),
          "Channel \"R\": IIR section 1, \"freq\": 30000 Hz is not above 0 Hz and below half the sample rate (24000 Hz)." },
        { twoChannels ("[1]"), "Channel 2 is not a channel: an entry of \"Channels\" holds \"name\", \"Input Data\", \"TargetResponse\" and \"FilterResponse\"." },
        { twoChannels ("").replace ("[]", "{}"), "This is not a valid file." },
        { twoChannels ("").replace (", \"Channels\": []", ", \"Channels\": 3"), "This is not a valid file." },
        { twoChannels (""), "This is not a valid file." },
        { twoChannels (many), "This project holds 33 channels; a project holds at most 32." },
    };

    const auto three = threeChannels();
    for (const auto& [text, expected] : cases)
    {
        Project project = three;
        const auto before = ProjectFile::toText (project);
        const auto failure = ProjectFile::read (project, text, "/p.firProj");
        ASSERT_TRUE (failure.has_value()) << expected;
        EXPECT_EQ (failure->title, "Opening File");
        EXPECT_EQ (failure->text, expected);
        EXPECT_EQ (ProjectFile::toText (project), before) << expected;
    }

    // The same entries, well formed, load; 32 channels are the most.
    Project project;
    EXPECT_FALSE (ProjectFile::read (project, twoChannels ("{ \"name\": \"R\", " + groups + " }"), "/p").has_value());
    EXPECT_EQ (project.channels.size(), 2u);
    EXPECT_TRUE (project.alignChannels);
    EXPECT_FALSE (ProjectFile::read (project, twoChannels (many.upToLastOccurrenceOf (", {", false, false)), "/p").has_value());
    EXPECT_EQ (project.channels.size(), 32u);
}

TEST (ProjectChannels, TheKeyBoundGrowsWithTheChannels)
{
    // More keys than one channel may hold, spread over the channels, load;
    // the same number in one object beyond the bound of the whole file do not.
    const juce::String groups = "\"Input Data\": {}, \"TargetResponse\": {}, \"FilterResponse\": {}";
    juce::StringArray entries;
    for (int i = 0; i < 31; ++i)
    {
        juce::String keys;
        for (int k = 0; k < 200; ++k)
            keys << "\"x" << k << "\": 0, ";
        entries.add ("{ " + keys + "\"name\": \"c" + juce::String (i) + "\", " + groups + " }");
    }
    Project project;
    EXPECT_FALSE (ProjectFile::read (project, twoChannels (entries.joinIntoString (", ")), "/p").has_value());
    EXPECT_EQ (project.channels.size(), 32u);
}

TEST (ProjectChannels, TheKeyBoundStillHoldsInOneObject)
{
    const juce::String groups = "\"Input Data\": {}, \"TargetResponse\": {}, \"FilterResponse\": {}";
    Project project;
    std::string keys;
    for (std::size_t k = 0; k < ProjectFile::maximumKeys; ++k)
        keys += "\"x" + std::to_string (k) + "\": 0, ";
    const juce::String tooMany (keys);
    const auto failure = ProjectFile::read (project, twoChannels ("{ " + tooMany + "\"name\": \"R\", " + groups + " }"), "/p");
    ASSERT_TRUE (failure.has_value());
    EXPECT_EQ (failure->text, "This is not a valid file.");
}

} // namespace
} // namespace kelvo
