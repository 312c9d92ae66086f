// kelvo-cli plot end to end: the built tool drawing a project's plots, with no
// display available.
#include "design/Recalculate.h"
#include "io/ProjectFile.h"
#include "plot/PlotRender.h"
#include "uikit/LookAndFeel.h"

#include "support/IoFixtures.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace kelvo
{
namespace
{

struct PlotRun
{
    int status = -1;
    std::string err;
};

std::string quoted (const juce::String& arg)
{
    return "'" + arg.replace ("'", "'\\''").toStdString() + "'";
}

class KelvoCliPlot : public ::testing::Test
{
protected:
    test::ScratchFolder scratch;

    // Runs the tool with a display that no X server serves, reached over a
    // local socket only, so nothing can reach a window system. (Without
    // DISPLAY the toolkit would try the default display, which a desktop or
    // a test server may be serving.)
    PlotRun plot (const juce::StringArray& args) const
    {
        std::string command = "env DISPLAY=unix:65530 " + quoted (KELVO_CLI_BINARY) + " plot";
        for (const auto& a : args)
            command += " " + quoted (a);
        const auto err = test::uniqueTempChild ("kelvo-cli-plot-err", ".txt");
        command += " > /dev/null 2> " + quoted (err.getFullPathName());

        PlotRun result;
        const int raw = std::system (command.c_str());
        result.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
        result.err = err.loadFileAsString().toStdString();
        if (result.err.rfind ("JUCE v", 0) == 0)
            result.err.erase (0, result.err.find ('\n') + 1);
        err.deleteFile();
        return result;
    }

    juce::String path (const char* name) const { return scratch.file (name).getFullPathName(); }

    // A project of the default design with its measurement imported from the shared test data.
    juce::String project() const
    {
        DesignDocument design;
        design.inputData.windowType = 2;
        const auto file = scratch.file ("design.firProj");
        EXPECT_FALSE (ProjectFile::save (design, file));
        return file.getFullPathName();
    }
};

TEST_F (KelvoCliPlot, DrawsTheSixPlotsAtTheRequestedSizeInEitherScheme)
{
    const auto projectPath = project();

    auto run = plot ({ projectPath, path ("light.png") });
    ASSERT_EQ (run.status, 0) << run.err;
    EXPECT_EQ (run.err, "");
    const auto light = juce::ImageFileFormat::loadFrom (scratch.file ("light.png"));
    ASSERT_TRUE (light.isValid());
    EXPECT_EQ (light.getWidth(), 1024);
    EXPECT_EQ (light.getHeight(), 768);

    run = plot ({ projectPath, path ("dark.png"), "--dark", "--width", "800", "--height", "600" });
    ASSERT_EQ (run.status, 0) << run.err;
    const auto dark = juce::ImageFileFormat::loadFrom (scratch.file ("dark.png"));
    ASSERT_TRUE (dark.isValid());
    EXPECT_EQ (dark.getWidth(), 800);
    EXPECT_EQ (dark.getHeight(), 600);

    // Inside the first plot: the figure background of each scheme.
    EXPECT_EQ (light.getPixelAt (100, 30).getARGB(), 0xffffffffu);
    EXPECT_EQ (dark.getPixelAt (100, 30).getARGB(), 0xff000000u);

    // The first plot's gated impulse response: a unit impulse at 0 ms and a
    // Hann window; its blue curve lies on the 0 level line in the middle row.
    int blue = 0;
    for (int x = 60; x < 450; ++x)
        for (int y = 110; y < 130; ++y)
            blue += light.getPixelAt (x, y).getARGB() == 0xff1e63b8u ? 1 : 0;
    EXPECT_GT (blue, 300);
}

// The pixels of a and b (the same size) that differ by more than a small
// tolerance in a channel.
int differingPixels (const juce::Image& a, const juce::Image& b)
{
    constexpr int tolerance = 16;
    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance
                || std::abs (p.getBlue() - q.getBlue()) > tolerance)
                ++differing;
        }
    return differing;
}

// --group-delay draws what the program's View > Group Delay shows: the
// picture the plot panel paints with that view option, not the phases'.
TEST_F (KelvoCliPlot, GroupDelayDrawsWhatTheProgramsViewOptionShows)
{
    const auto projectPath = project();
    const auto run = plot ({ projectPath, path ("delay.png"), "--group-delay", "--width", "640", "--height", "480" });
    ASSERT_EQ (run.status, 0) << run.err;
    const auto drawn = juce::ImageFileFormat::loadFrom (scratch.file ("delay.png"));
    ASSERT_TRUE (drawn.isValid());
    ASSERT_EQ (drawn.getBounds(), juce::Rectangle<int> (640, 480));

    DesignDocument design;
    ASSERT_FALSE (ProjectFile::load (design, juce::File (projectPath)));
    recalculate (design);
    lafTornaveli lookAndFeel;
    lookAndFeel.setColourScheme (true);
    PlotViewOptions groupDelay;
    groupDelay.groupDelay = true;
    const auto expected = renderPlotPanel (design, 640, 480, lookAndFeel, groupDelay);
    const auto phases = renderPlotPanel (design, 640, 480, lookAndFeel);

    EXPECT_LE (differingPixels (drawn, expected), 40);
    EXPECT_GT (differingPixels (drawn, phases), 200) << "the right axes' labels and curves change";
}

TEST_F (KelvoCliPlot, RefusalsAndWrongArgumentsWriteNothing)
{
    const auto projectPath = project();

    struct Case
    {
        juce::StringArray args;
        int status;
        std::string message;
    };

    const Case cases[] {
        { { path ("missing.firProj"), path ("out.png") }, 1,
          "Opening File: File does not exist: " + path ("missing.firProj").toStdString() + "\n" },
        { { projectPath, path ("no/such/folder/out.png") }, 1, "Saving File: Could not open file for writing." },
        { { projectPath }, 2, "kelvo-cli: plot needs PROJECT and OUT.png\n" },
        { { projectPath, path ("out.png"), "--width", "63" }, 2, "kelvo-cli: --width takes a whole number from 64 to 8192\n" },
        { { projectPath, path ("out.png"), "--height", "1e3" }, 2, "kelvo-cli: --height takes a whole number from 64 to 8192\n" },
        { { projectPath, path ("out.png"), "--height" }, 2, "kelvo-cli: --height takes a whole number from 64 to 8192\n" },
        { { projectPath, path ("out.png"), "--light" }, 2, "kelvo-cli: unknown option --light\n" },
    };

    for (const auto& c : cases)
    {
        const auto run = plot (c.args);
        EXPECT_EQ (run.status, c.status) << c.args.joinIntoString (" ");
        EXPECT_EQ (run.err.rfind (c.message, 0), 0u) << run.err;
        EXPECT_FALSE (scratch.file ("out.png").exists()) << c.args.joinIntoString (" ");
    }
}

} // namespace
} // namespace kelvo
