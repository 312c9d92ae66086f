// The real program in a real window: started as its own process on the test's
// X display, with a window manager for the title bar, driven by the keyboard
// and read back from screenshots.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <vector>

extern char** environ;

namespace kelvo
{
namespace
{

// A process this test started; killed when the test leaves it running.
class Process
{
public:
    explicit Process (const juce::StringArray& args)
    {
        std::vector<std::string> storage;
        for (auto& a : args)
            storage.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back (s.data());
        argv.push_back (nullptr);
        if (posix_spawnp (&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            pid = 0;
    }

    ~Process()
    {
        if (pid != 0 && ! status.has_value())
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool started() const { return pid != 0; }

    // The wait status once the process has ended, within the timeout.
    std::optional<int> waitForExit (int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! status.has_value() && juce::Time::getMillisecondCounter() < end)
        {
            int s = 0;
            if (::waitpid (pid, &s, WNOHANG) == pid)
                status = s;
            else
                juce::Thread::sleep (50);
        }
        return status;
    }

    Process (const Process&) = delete;
    Process& operator= (const Process&) = delete;

private:
    pid_t pid = 0;
    std::optional<int> status;
};

juce::String run (const juce::StringArray& args)
{
    juce::ChildProcess child;
    if (! child.start (args))
        return {};
    auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (10000);
    return output;
}

// Polls until the condition holds or the timeout passes.
template <typename Condition>
bool waitFor (Condition condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    do
    {
        if (condition())
            return true;
        juce::Thread::sleep (100);
    } while (juce::Time::getMillisecondCounter() < end);
    return condition();
}

struct Geometry
{
    int x = 0, y = 0, width = 0, height = 0;
};

// Position and size of the window's client area (xdotool reports the client
// window the program created, not the window manager's frame).
std::optional<Geometry> geometryOf (const juce::String& window)
{
    Geometry g;
    const auto lines = juce::StringArray::fromLines (run ({ "xdotool", "getwindowgeometry", "--shell", window }));
    int found = 0;
    for (auto& line : lines)
    {
        const auto key = line.upToFirstOccurrenceOf ("=", false, false);
        const int value = line.fromFirstOccurrenceOf ("=", false, false).getIntValue();
        if (key == "X") { g.x = value; ++found; }
        if (key == "Y") { g.y = value; ++found; }
        if (key == "WIDTH") { g.width = value; ++found; }
        if (key == "HEIGHT") { g.height = value; ++found; }
    }
    if (found != 4)
        return std::nullopt;
    return g;
}

juce::Image screenshot (const juce::File& file)
{
    run ({ "import", "-window", "root", file.getFullPathName() });
    return juce::ImageFileFormat::loadFrom (file);
}

TEST (KelvoWindow, StartsSwitchesSchemesByKeyboardAndQuitsCleanlyWhenClosed)
{
    ASSERT_TRUE (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isNotEmpty()) << "needs an X display";
    const juce::File binary (KELVO_APP_BINARY);
    ASSERT_TRUE (binary.existsAsFile()) << binary.getFullPathName();

    const auto shots = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-window", {});
    ASSERT_TRUE (shots.createDirectory());
    const auto shot = shots.getChildFile ("screen.png");

    // A window manager gives the window its title bar and close action; if
    // one already runs on this display, this one simply exits.
    Process windowManager (juce::StringArray { "openbox", "--sm-disable" });
    juce::Thread::sleep (500);

    // Settings of this test only: the program starts as it does the first time.
    ::setenv ("XDG_CONFIG_HOME", shots.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
    Process kelvo (juce::StringArray { binary.getFullPathName() });
    ASSERT_TRUE (kelvo.started());

    // While the window is set up, JUCE briefly maps stand-in windows of the
    // same title; wait until one window has stayed the same for a second.
    const auto findWindow = []
    {
        return run ({ "xdotool", "search", "--onlyvisible", "--name", "^Untitled - Kelvo$" }).trim();
    };
    juce::String window;
    ASSERT_TRUE (waitFor ([&]
    {
        window = findWindow();
        if (window.isEmpty() || window.containsChar ('\n'))
            return false;
        juce::Thread::sleep (1000);
        return findWindow() == window;
    }, 60000)) << "no settled window titled Untitled - Kelvo";

    std::optional<Geometry> geometry;
    ASSERT_TRUE (waitFor ([&] { return (geometry = geometryOf (window)).has_value() && geometry->width > 0; }, 10000));
    EXPECT_EQ (geometry->width, 1024);
    EXPECT_EQ (geometry->height, 768);

    // A pixel of the 6-pixel margin left of the plots, well below the menu bar.
    const auto background = [&]
    {
        const auto image = screenshot (shot);
        return image.isValid() ? image.getPixelAt (geometry->x + 2, geometry->y + 200).getARGB() : 0u;
    };
    const auto waitForBackground = [&] (juce::uint32 expected)
    {
        juce::uint32 seen = 0;
        const bool ok = waitFor ([&] { return (seen = background()) == expected; }, 20000);
        EXPECT_TRUE (ok) << std::hex << "expected 0x" << expected << ", saw 0x" << seen;
        return ok;
    };

    ASSERT_TRUE (waitForBackground (0xfff2f2f2));

    run ({ "xdotool", "windowactivate", "--sync", window });
    run ({ "xdotool", "key", "--clearmodifiers", "ctrl+shift+d" });
    waitForBackground (0xff0a0a0a);

    run ({ "xdotool", "key", "--clearmodifiers", "ctrl+shift+l" });
    waitForBackground (0xfff2f2f2);

    // Close the window the way a user does: the window manager's close key.
    run ({ "xdotool", "windowactivate", "--sync", window });
    run ({ "xdotool", "key", "--clearmodifiers", "alt+F4" });

    const auto status = kelvo.waitForExit (60000);
    ASSERT_TRUE (status.has_value()) << "the program did not end after its window was closed";
    EXPECT_TRUE (WIFEXITED (*status)) << "ended by signal " << WTERMSIG (*status);
    EXPECT_EQ (WEXITSTATUS (*status), 0);

    shots.deleteRecursively();
}

} // namespace
} // namespace kelvo
