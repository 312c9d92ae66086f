// Where Online Manual finds the manual: next to the program in a build, in the
// documentation folder once installed.
#include "app/OnlineManual.h"
#include "support/ScriptedModal.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <functional>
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

// Online Manual with the real launcher and a PATH of the test's choosing: an
// empty folder (no browser at all) or one whose "xdg-open" only writes down
// the address it was given.
class OnlineManualLaunch : public ::testing::Test
{
protected:
    OnlineManualLaunch()
    {
        EXPECT_TRUE (bin.createDirectory());
        setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    }

    ~OnlineManualLaunch() override
    {
        setenv ("PATH", path.toRawUTF8(), 1);
        bin.getParentDirectory().deleteRecursively();
    }

    // Runs the message loop until the condition holds, for at most 30 s.
    static bool eventually (const std::function<bool()>& condition)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 30000;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > deadline)
                return false;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        }
        return true;
    }

    // No child of this process is left, running or defunct.
    static bool noChildLeft()
    {
        int status = 0;
        return waitpid (-1, &status, WNOHANG) == -1 && errno == ECHILD;
    }

    const juce::String path { std::getenv ("PATH") };
    const juce::File bin = test::uniqueTempChild ("kelvo-browser").getChildFile ("bin");
    test::ScriptedModal scripted;
};

TEST_F (OnlineManualLaunch, WithoutABrowserTellsWhereTheManualIsAndLeavesNoChild)
{
    const auto url = onlineManualUrl();
    ASSERT_TRUE (url.isLocalFile());

    openOnlineManual();

    ASSERT_TRUE (eventually ([this] { return ! scripted.messages.empty(); })) << "no message said where the manual is";
    ASSERT_EQ (scripted.messages.size(), 1u);
    EXPECT_EQ (scripted.messages[0].title, "Online Manual");
    EXPECT_TRUE (scripted.messages[0].text.endsWith (url.getLocalFile().getFullPathName())) << scripted.messages[0].text;
    EXPECT_TRUE (eventually (noChildLeft)) << "a child process was left";
}

TEST_F (OnlineManualLaunch, ABrowserGetsTheAddressAndIsReaped)
{
    const auto answer = bin.getSiblingFile ("opened.txt");
    const auto browser = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (browser.replaceWithText ("#!/bin/sh\nprintf '%s' \"$1\" > '" + answer.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE (browser.setExecutePermission (true));

    openOnlineManual();

    ASSERT_TRUE (eventually ([&] { return answer.existsAsFile() && answer.getSize() > 0; })) << "the browser was not started";
    EXPECT_EQ (answer.loadFileAsString(), onlineManualUrl().toString (false));
    EXPECT_TRUE (eventually (noChildLeft)) << "the browser's process was left defunct";
    // Long enough for a message to have come, had one been sent.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    EXPECT_TRUE (scripted.messages.empty());
}

} // namespace
} // namespace kelvo
