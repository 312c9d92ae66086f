// kelvo-cli on projects of several channels: building one with import
// --channel and --rename-channel, export of every channel, split or one,
// info per channel, and the refusals that write nothing.
#include "CliRun.h"
#include "io/ProjectFile.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

namespace kelvo
{
namespace
{

using test::runCli;

const juce::String measurement = test::testData ("synthetic_two_way_tab.txt").getFullPathName();
const juce::String example = juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj").getFullPathName();

class KelvoCliChannels : public ::testing::Test
{
protected:
    test::ScratchFolder scratch;

    juce::String path (const juce::String& name) const { return scratch.file (name).getFullPathName(); }

    // The example project's settings for a measurement, its channel renamed
    // Left, then Right and Sub added.
    juce::String system()
    {
        const auto file = path ("system.firProj");
        EXPECT_EQ (runCli ({ "import", measurement, file, "--project", example }).status, 0);
        EXPECT_EQ (runCli ({ "import", file, "--project", file, "--rename-channel", "Main", "Left" }).status, 0);
        EXPECT_EQ (runCli ({ "import", measurement, file, "--project", file, "--channel", "Right" }).status, 0);
        EXPECT_EQ (runCli ({ "import", measurement, file, "--project", file, "--channel", "Sub", "--level", "70" }).status, 0);
        return file;
    }

    int wavChannels (const juce::String& name) const
    {
        std::unique_ptr<juce::AudioFormatReader> reader (
            juce::WavAudioFormat().createReaderFor (scratch.file (name).createInputStream().release(), true));
        return reader == nullptr ? 0 : static_cast<int> (reader->numChannels);
    }
};

TEST_F (KelvoCliChannels, ImportBuildsAProjectOfChannelsWithTheFirstChannelsSettings)
{
    const auto file = system();
    Project project;
    ASSERT_FALSE (ProjectFile::load (project, scratch.file ("system.firProj")));
    ASSERT_EQ (project.channels.size(), 3u);
    EXPECT_EQ (project.channels[0].name, "Left");
    EXPECT_EQ (project.channels[1].name, "Right");
    EXPECT_EQ (project.channels[2].name, "Sub");

    // Settings from the first channel, the measurement and level its own.
    const auto& left = project.channels[0].design;
    const auto& sub = project.channels[2].design;
    EXPECT_EQ (sub.targetResponse.targetMagnitude, left.targetResponse.targetMagnitude);
    EXPECT_EQ (sub.filterResponse.windowLength, left.filterResponse.windowLength);
    EXPECT_EQ (sub.inputData.fileName, measurement.toStdString());
    EXPECT_EQ (sub.inputData.refLevel, 70.0);

    // Replacing a channel keeps its place; renaming keeps the channel.
    ASSERT_EQ (runCli ({ "import", measurement, file, "--project", file, "--channel", "Right", "--level", "75" }).status, 0);
    ASSERT_EQ (runCli ({ "import", file, "--project", file, "--rename-channel", "Left", "Left Top" }).status, 0);
    ASSERT_FALSE (ProjectFile::load (project, scratch.file ("system.firProj")));
    ASSERT_EQ (project.channels.size(), 3u);
    EXPECT_EQ (project.channels[0].name, "Left Top");
    EXPECT_EQ (project.channels[1].design.inputData.refLevel, 75.0);

    // A one-channel project's channel is Main until renamed.
    const auto single = path ("single.firProj");
    ASSERT_EQ (runCli ({ "import", measurement, single }).status, 0);
    ASSERT_EQ (runCli ({ "import", measurement, path ("two.firProj"), "--project", single, "--channel", "Second" }).status, 0);
    ASSERT_FALSE (ProjectFile::load (project, scratch.file ("two.firProj")));
    EXPECT_EQ (project.channels[0].name, "Main");
    EXPECT_EQ (project.channels[1].name, "Second");
}

TEST_F (KelvoCliChannels, RefusedChannelOperationsWriteNothing)
{
    const auto file = system();
    const auto before = scratch.file ("system.firProj").loadFileAsString();
    const auto out = path ("out.firProj");

    struct Case { juce::StringArray args; int status; const char* message; };
    const Case cases[] = {
        { { "import", file, "--project", file, "--rename-channel", "Left", "Sub" }, 1,
          "Importing Channel: Two channels are called \"Sub\": each channel needs a name of its own.\n" },
        { { "import", out, "--project", file, "--rename-channel", "Left", "" }, 1, "Importing Channel: A channel needs a name.\n" },
        { { "import", out, "--project", file, "--rename-channel", "Nope", "X" }, 1, "Importing Channel: The project has no channel \"Nope\".\n" },
        { { "import", measurement, out, "--project", file, "--channel", "" }, 1, "Importing Channel: A channel needs a name.\n" },
        { { "import", measurement, "--add-to", file, "--channel", "X" }, 2, nullptr },
        // Without --project, a rename would replace the project with a new one.
        { { "import", file, "--rename-channel", "Left", "Front Left" }, 2, nullptr },
        { { "import", measurement, out, "--project", file }, 1,
          "Opening File: This project holds 3 channels, and only projects of one channel are opened here.\n" },
        { { "target", file, "--boost", "3" }, 1,
          "Opening File: This project holds 3 channels, and only projects of one channel are opened here.\n" },
        { { "export", file, path ("fir.txt") }, 1,
          "Exporting File: This format holds one channel, and there are 3: export them as a WAV file (a channel each), "
          "or one file per channel.\n" },
        { { "export", file, "-" }, 1, nullptr },
        { { "export", file, path ("fir.wav"), "--split", "--channel", "Sub" }, 2, nullptr },
        { { "export", file, "-", "--split" }, 2, nullptr },
        { { "export", file, path ("fir.wav"), "--channel", "Nope" }, 1, "Exporting File: The project has no channel \"Nope\".\n" },
    };
    for (const auto& c : cases)
    {
        const auto result = runCli (c.args);
        EXPECT_EQ (result.status, c.status) << c.args.joinIntoString (" ");
        if (c.message != nullptr)
        {
            EXPECT_EQ (result.err, c.message);
        }
        EXPECT_EQ (scratch.fileNames(), juce::StringArray { "system.firProj" }) << c.args.joinIntoString (" ");
        EXPECT_EQ (scratch.file ("system.firProj").loadFileAsString(), before);
    }
}

TEST_F (KelvoCliChannels, ExportWritesEveryChannelSplitOrOne)
{
    const auto file = system();
    ASSERT_EQ (runCli ({ "export", file, path ("all.wav"), "--format", "wav24", "--normalise" }).status, 0);
    EXPECT_EQ (wavChannels ("all.wav"), 3);

    ASSERT_EQ (runCli ({ "export", file, path ("fir.wav"), "--split", "--rates", "44100,96000" }).status, 0);
    for (const char* name : { "fir_Left_44100.wav", "fir_Right_96000.wav", "fir_Sub_44100.wav" })
        EXPECT_EQ (wavChannels (name), 1) << name;

    const auto one = runCli ({ "export", file, "-", "--channel", "Sub" });
    EXPECT_EQ (one.status, 0);
    EXPECT_EQ (juce::StringArray::fromLines (juce::String (one.out).trimEnd()).size(), 4096);
}

TEST_F (KelvoCliChannels, InfoListsEachChannelWithItsAlignmentDelay)
{
    const auto file = system();
    const auto text = runCli ({ "info", file });
    ASSERT_EQ (text.status, 0);
    EXPECT_NE (text.out.find ("Channel:             Left\nAlignment delay:     0 samples, 0.00 ms\nSample rate:"), std::string::npos)
        << text.out;
    EXPECT_NE (text.out.find ("Channel:             Sub\n"), std::string::npos);

    const auto json = juce::JSON::parse (juce::String (runCli ({ "info", file, "--json" }).out));
    EXPECT_TRUE (static_cast<bool> (json["alignChannels"]));
    const auto* channels = json["channels"].getArray();
    ASSERT_NE (channels, nullptr);
    ASSERT_EQ (channels->size(), 3);
    EXPECT_EQ ((*channels)[2]["name"].toString(), "Sub");
    // The same measurement in every channel: nothing to line up.
    for (const auto& c : *channels)
    {
        EXPECT_EQ (static_cast<int> (c["alignmentDelay"]), 0);
        EXPECT_TRUE (static_cast<bool> (c["fits"]));
        EXPECT_EQ (static_cast<int> (c["taps"]), 4096);
    }
}

} // namespace
} // namespace kelvo
