// Where Online Manual finds the manual: next to the program in a build, in the
// documentation folder once installed.
#include "app/OnlineManual.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace kelvo
{
namespace
{

struct ManualCase
{
    const char* name;
    std::vector<const char*> files; // made in a fresh folder
    const char* program;
    const char* expected;
};

TEST (OnlineManual, FindsTheManualBesideTheProgramOrInTheInstalledDocumentation)
{
    const ManualCase cases[] = {
        { "build", { "app/Kelvo", "app/docs/manual.html" }, "app/Kelvo", "app/docs/manual.html" },
        { "installed", { "usr/bin/Kelvo", "usr/share/doc/kelvo/manual.html" }, "usr/bin/Kelvo", "usr/share/doc/kelvo/manual.html" },
        { "beside wins", { "usr/bin/Kelvo", "usr/bin/docs/manual.html", "usr/share/doc/kelvo/manual.html" },
          "usr/bin/Kelvo", "usr/bin/docs/manual.html" },
        { "a folder is no manual", { "usr/bin/Kelvo", "usr/bin/docs/manual.html/", "usr/share/doc/kelvo/manual.html" },
          "usr/bin/Kelvo", "usr/share/doc/kelvo/manual.html" },
        { "nowhere", { "usr/bin/Kelvo", "usr/share/doc/other/manual.html" }, "usr/bin/Kelvo", "usr/bin/docs/manual.html" },
    };

    for (const auto& c : cases)
    {
        const auto root = test::uniqueTempChild ("kelvo-manual");
        for (juce::String path : c.files)
        {
            const auto file = root.getChildFile (path);
            if (path.endsWith ("/"))
                ASSERT_TRUE (file.createDirectory()) << path;
            else
                ASSERT_TRUE (file.create()) << path;
        }

        EXPECT_EQ (manualFileFor (root.getChildFile (c.program)).getFullPathName(), root.getChildFile (c.expected).getFullPathName())
            << c.name;
        root.deleteRecursively();
    }
}

// Started by its bare name, found on the PATH, from another folder (as the
// desktop's menu or a shell starts an installed program), the program still
// looks for the manual from its own folder. This test program plays the
// program: the test starts it again that way, and the child writes the
// address Online Manual would open.
TEST (OnlineManual, AddressIsFoundFromTheProgramsFolderWhenStartedByName)
{
    if (const auto* answer = std::getenv ("KELVO_WRITE_MANUAL_URL"))
    {
        ASSERT_TRUE (juce::File (answer).replaceWithText (onlineManualUrl().toString (false)));
        return;
    }

    const auto self = juce::File::getSpecialLocation (juce::File::hostApplicationPath);
    const auto elsewhere = test::uniqueTempChild ("kelvo-started-by-name");
    ASSERT_TRUE (elsewhere.createDirectory());
    const auto answer = elsewhere.getChildFile ("url.txt");

    const juce::String path (std::getenv ("PATH"));
    const auto previousFolder = juce::File::getCurrentWorkingDirectory();
    setenv ("PATH", (self.getParentDirectory().getFullPathName() + ":" + path).toRawUTF8(), 1);
    setenv ("KELVO_WRITE_MANUAL_URL", answer.getFullPathName().toRawUTF8(), 1);
    elsewhere.setAsCurrentWorkingDirectory();

    juce::ChildProcess child;
    const bool started = child.start (juce::StringArray { self.getFileName(),
        "--gtest_filter=OnlineManual.AddressIsFoundFromTheProgramsFolderWhenStartedByName" }, 0);

    previousFolder.setAsCurrentWorkingDirectory();
    unsetenv ("KELVO_WRITE_MANUAL_URL");
    setenv ("PATH", path.toRawUTF8(), 1);

    ASSERT_TRUE (started);
    ASSERT_TRUE (child.waitForProcessToFinish (60000));
    EXPECT_EQ (child.getExitCode(), 0u);
    EXPECT_EQ (answer.loadFileAsString(), juce::URL (manualFileFor (self)).toString (false));
    EXPECT_FALSE (answer.loadFileAsString().contains (elsewhere.getFullPathName()));
    elsewhere.deleteRecursively();
}

} // namespace
} // namespace kelvo
