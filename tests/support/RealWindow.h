// Driving a built program in a real window from a test: a private X server
// with a window manager, xdotool for keys and clicks, and waits for what the
// screen shows. Every action is followed by a wait for its effect (a window
// mapped with its title, a widget looking as expected, a file on disk), never
// by a fixed pause: a busy machine may take many seconds for any step.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kelvo::test
{

using namespace std::chrono_literals;

// How long any one step may take before the test calls it failed: generous,
// since other jobs may keep every core busy.
inline constexpr std::chrono::milliseconds stepDeadline = 60s;

// Polls the condition until it holds (true) or the deadline passes (false).
template <typename Condition>
bool eventually (Condition condition, std::chrono::milliseconds deadline = stepDeadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (100ms);
    }
    return true;
}

// A child process started with posix_spawn, so that it can be ended with
// SIGTERM (an X server then removes its lock files) and its status read.
// A process still running when this is destroyed is ended.
class SpawnedProcess
{
public:
    SpawnedProcess() = default;
    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

    ~SpawnedProcess()
    {
        terminate();
        if (output >= 0)
            close (output);
    }

    // Starts the command; with captureOutput its standard output is read
    // through a pipe, otherwise it goes nowhere. Standard error goes nowhere
    // either. Returns false when it could not be started.
    bool start (const std::vector<std::string>& command, bool captureOutput = false)
    {
        std::vector<char*> argv;
        for (auto& a : command)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        int fds[2] = { -1, -1 };
        if (captureOutput)
        {
            if (pipe2 (fds, O_CLOEXEC) != 0)
                return false;
            posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
        }
        const int devNull = open ("/dev/null", O_WRONLY | O_CLOEXEC);
        posix_spawn_file_actions_adddup2 (&actions, devNull, STDERR_FILENO);
        if (! captureOutput)
            posix_spawn_file_actions_adddup2 (&actions, devNull, STDOUT_FILENO);

        const int error = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        close (devNull);
        if (captureOutput)
        {
            close (fds[1]);
            output = fds[0];
        }
        if (error != 0)
            pid = -1;
        return pid > 0;
    }

    // Reads one line of the child's output; false at its end.
    bool readLine (std::string& line)
    {
        line.clear();
        char c = 0;
        ssize_t n = 0;
        while (output >= 0 && (n = read (output, &c, 1)) == 1 && c != '\n')
            line += c;
        return n == 1 || ! line.empty();
    }

    // Reads the child's output to its end, or until the timeout passes
    // (the process is then ended).
    std::string readAll (std::chrono::milliseconds timeout)
    {
        std::string all;
        const auto end = std::chrono::steady_clock::now() + timeout;
        char buffer[65536];
        while (output >= 0)
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds> (end - std::chrono::steady_clock::now());
            if (left <= 0ms)
            {
                terminate();
                break;
            }
            pollfd p { output, POLLIN, 0 };
            if (::poll (&p, 1, static_cast<int> (left.count())) <= 0)
                continue;
            const auto n = read (output, buffer, sizeof buffer);
            if (n <= 0)
                break;
            all.append (buffer, static_cast<std::size_t> (n));
        }
        return all;
    }

    bool isRunning()
    {
        if (pid <= 0)
            return false;
        int status = 0;
        const auto result = waitpid (pid, &status, WNOHANG);
        if (result == 0)
            return true;
        if (result == pid)
            exitStatus = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        pid = -1;
        return false;
    }

    // Waits for the end of the process; false on timeout.
    bool waitForExit (std::chrono::milliseconds timeout)
    {
        return eventually ([this] { return ! isRunning(); }, timeout);
    }

    void terminate()
    {
        if (isRunning())
        {
            kill (pid, SIGTERM);
            if (! waitForExit (10s))
            {
                kill (pid, SIGKILL);
                waitForExit (10s);
            }
        }
    }

    // The exit code, or 128 + the signal that ended it; -1 while unknown.
    int exitStatus = -1;

private:
    pid_t pid = -1;
    int output = -1;
};

// Runs a command to its end (ended after the step deadline) and returns its
// standard output; the exit status goes to status.
inline std::string runToEnd (const std::vector<std::string>& command, int* status = nullptr)
{
    SpawnedProcess p;
    if (! p.start (command, true))
        return {};
    auto out = p.readAll (stepDeadline);
    p.waitForExit (stepDeadline);
    if (status != nullptr)
        *status = p.exitStatus;
    return out;
}

// Whether a picture of the screen shows what the expected picture shows:
// every pixel within a few steps of colour (the edges of rounded shapes
// blend a little differently with what was painted below them), a margin
// of inset pixels left out (the outline of a text box, which shows whether
// it has the keyboard focus).
inline constexpr int colourTolerance = 16;

inline bool looksLike (const juce::Image& seen, const juce::Image& expected, int inset = 0,
                       int tolerance = colourTolerance)
{
    if (! seen.isValid() || ! expected.isValid()
        || seen.getWidth() != expected.getWidth() || seen.getHeight() != expected.getHeight())
        return false;
    for (int y = inset; y < expected.getHeight() - inset; ++y)
        for (int x = inset; x < expected.getWidth() - inset; ++x)
        {
            const auto a = seen.getPixelAt (x, y);
            const auto b = expected.getPixelAt (x, y);
            if (std::abs (a.getRed() - b.getRed()) > tolerance || std::abs (a.getGreen() - b.getGreen()) > tolerance
                || std::abs (a.getBlue() - b.getBlue()) > tolerance)
                return false;
        }
    return true;
}

// Where a widget lies inside the top-level component that holds it.
inline juce::Rectangle<int> areaOf (juce::Component& top, juce::Component& widget)
{
    return top.getLocalArea (&widget, widget.getLocalBounds());
}

// What the program's window shows where the widget is, painted from a
// component of the same kind in this process: the same code, look and feel
// and fonts paint the same pixels.
inline juce::Image lookOf (juce::Component& top, juce::Rectangle<int> area)
{
    return top.createComponentSnapshot (area, true, 1.0f).convertedToFormat (juce::Image::RGB);
}

inline juce::Image lookOf (juce::Component& top, juce::Component& widget)
{
    return lookOf (top, areaOf (top, widget));
}

// A private X server with openbox on it (configured by
// tests/support/openbox-rc.xml), and xdotool, xprop, xwininfo and
// ImageMagick's import on that server.
class XSession
{
public:
    // Starts the server and the window manager and waits until the window
    // manager has announced itself.
    bool start()
    {
        if (! server.start ({ "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp" }, true))
            return false;
        std::string number;
        if (! server.readLine (number) || number.empty())
            return false;
        display = ":" + number;

        const std::string config = KELVO_SOURCE_DIR "/tests/support/openbox-rc.xml";
        if (! windowManager.start ({ "env", "DISPLAY=" + display, "openbox", "--sm-disable", "--config-file", config }))
            return false;
        return eventually ([this] { return run ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }).find ("window id") != std::string::npos; });
    }

    // Runs a program on this display to its end and returns its output.
    std::string run (std::vector<std::string> command, int* status = nullptr)
    {
        command.insert (command.begin(), { "env", "DISPLAY=" + display });
        return runToEnd (command, status);
    }

    // Starts the program on this display with the arguments. It keeps its
    // settings in the config folder (a new temporary one when none is
    // given), never the user's, so that it starts as it does the first time.
    bool launch (SpawnedProcess& process, const std::string& program, const std::string& workingDirectory,
                 const std::vector<std::string>& arguments = {}, juce::File config = {})
    {
        if (config == juce::File())
            config = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-config", {});
        if (! config.createDirectory())
            return false;
        std::vector<std::string> command { "env", "-C", workingDirectory, "DISPLAY=" + display,
                                           "XDG_CONFIG_HOME=" + config.getFullPathName().toStdString(), program };
        command.insert (command.end(), arguments.begin(), arguments.end());
        return process.start (command);
    }

    std::string xdotool (std::vector<std::string> arguments)
    {
        arguments.insert (arguments.begin(), "xdotool");
        return run (arguments);
    }

    // A window of the program under test. The toolkit may read X events
    // into its queue while it waits for a reply to a request of its own and
    // then sleep until the next event arrives, leaving for example the area
    // a closed list uncovered unpainted; a user's mouse wakes it at once.
    // The waits below wake it instead by changing a property of this window
    // that nothing reads.
    void setProgramWindow (const std::string& id) { programWindow = id; }

    // Polls the condition, waking the program before each look, until it
    // holds (true) or the step deadline passes (false).
    template <typename Condition>
    bool waitUntil (Condition condition, std::chrono::milliseconds deadline = stepDeadline)
    {
        return eventually ([&]
        {
            if (! programWindow.empty())
                run ({ "xprop", "-id", programWindow, "-f", "KELVO_TEST_WAKE", "32c", "-set", "KELVO_TEST_WAKE", std::to_string (++wakes) });
            return condition();
        }, deadline);
    }

    // The mapped windows whose title is exactly this.
    juce::StringArray windowsTitled (const std::string& title)
    {
        juce::StringArray ids;
        ids.addLines (xdotool ({ "search", "--onlyvisible", "--name", "^" + escaped (title) + "$" }));
        ids.removeEmptyStrings();
        return ids;
    }

    // A mapped window with this title, once it has stopped moving (a new
    // window is placed by the window manager and may be centred by the
    // program); empty when none shows within the deadline.
    std::string waitForWindow (const std::string& title)
    {
        std::string id;
        waitUntil ([&]
        {
            const auto ids = windowsTitled (title);
            id = ids.isEmpty() ? std::string() : ids[0].toStdString();
            return ! id.empty();
        });
        if (! id.empty() && ! waitUntilSettled (id))
            return {};
        return id;
    }

    // The mapped window with this title and this width, not waiting for it
    // to stop moving: a program may show stand-in windows of its main
    // window's title while it starts (the native title bar is set after the
    // window exists). Empty when none shows within the deadline.
    std::string waitForWindowOfWidth (const std::string& title, int width)
    {
        std::string id;
        eventually ([&]
        {
            for (auto& w : windowsTitled (title))
                if (geometry (w.toStdString()).getWidth() == width)
                    id = w.toStdString();
            return ! id.empty();
        });
        return id;
    }

    // True once the window's position and size have stayed the same for
    // several looks in a row.
    bool waitUntilSettled (const std::string& id)
    {
        auto last = geometry (id);
        int unchanged = 0;
        return waitUntil ([&]
        {
            const auto now = geometry (id);
            unchanged = (now == last && ! now.isEmpty()) ? unchanged + 1 : 0;
            last = now;
            return unchanged >= 5;
        });
    }

    std::string titleOf (const std::string& id)
    {
        return juce::String (xdotool ({ "getwindowname", id })).trim().toStdString();
    }

    bool isMapped (const std::string& id)
    {
        return run ({ "xwininfo", "-id", id }).find ("Map State: IsViewable") != std::string::npos;
    }

    // True once the window is no longer mapped (or no longer exists).
    bool waitUntilClosed (const std::string& id)
    {
        return waitUntil ([&] { return ! isMapped (id); });
    }

    // Asks the window manager to activate the window, unless it is active
    // already, and waits until it is and has the keyboard focus (asking
    // again now and then: a window manager busy placing another window may
    // drop the request). Call it before every key and click.
    bool activate (const std::string& id)
    {
        int looks = 0;
        return waitUntil ([&]
        {
            const auto active = juce::String (xdotool ({ "getactivewindow" })).trim() == juce::String (id)
                                && juce::String (xdotool ({ "getwindowfocus", "-f" })).trim() == juce::String (id);
            if (! active && looks++ % 50 == 0)
                xdotool ({ "windowactivate", id });
            return active;
        });
    }

    // The position and size of a window's client area on the screen; empty
    // when the window is not mapped. (xwininfo, since xdotool counts a
    // window manager's frame twice.)
    juce::Rectangle<int> geometry (const std::string& id)
    {
        int x = 0, y = 0, width = 0, height = 0;
        bool mapped = false;
        juce::StringArray lines;
        lines.addLines (run ({ "xwininfo", "-id", id }));
        for (auto& l : lines)
        {
            const auto value = l.fromFirstOccurrenceOf (":", false, false).trim();
            const auto name = l.upToFirstOccurrenceOf (":", false, false).trim();
            if (name == "Absolute upper-left X") x = value.getIntValue();
            if (name == "Absolute upper-left Y") y = value.getIntValue();
            if (name == "Width") width = value.getIntValue();
            if (name == "Height") height = value.getIntValue();
            if (name == "Map State") mapped = value == "IsViewable";
        }
        return mapped ? juce::Rectangle<int> { x, y, width, height } : juce::Rectangle<int>();
    }

    // Moves the pointer to a point of the window's client area.
    void moveMouse (const std::string& window, juce::Point<int> inWindow)
    {
        const auto at = geometry (window).getPosition() + inWindow;
        xdotool ({ "mousemove", "--sync", std::to_string (at.x), std::to_string (at.y) });
    }

    void click (const std::string& window, juce::Point<int> inWindow)
    {
        moveMouse (window, inWindow);
        xdotool ({ "click", "1" });
    }

    // Clicks a point of the window and moves the pointer on to another at
    // once, in one go.
    void clickAndMoveOn (const std::string& window, juce::Point<int> inWindow, juce::Point<int> then)
    {
        const auto origin = geometry (window).getPosition();
        const auto at = origin + inWindow, next = origin + then;
        xdotool ({ "mousemove", "--sync", std::to_string (at.x), std::to_string (at.y), "click", "1",
                   "mousemove", std::to_string (next.x), std::to_string (next.y) });
    }

    void type (const std::string& text) { xdotool ({ "type", "--delay", "20", text }); }
    void key (const std::string& keys) { xdotool ({ "key", "--clearmodifiers", "--delay", "50", keys }); }

    // What the screen shows in an area of a window's client area; an
    // invalid image when the window is not mapped.
    juce::Image capture (const std::string& window, juce::Rectangle<int> area)
    {
        const auto client = geometry (window);
        if (client.isEmpty())
            return {};
        const auto at = area + client.getPosition();
        const auto crop = std::to_string (at.getWidth()) + "x" + std::to_string (at.getHeight())
                          + "+" + std::to_string (at.getX()) + "+" + std::to_string (at.getY());
        const auto png = run ({ "import", "-window", "root", "-crop", crop, "+repage", "png:-" });
        return juce::ImageFileFormat::loadFrom (png.data(), png.size()).convertedToFormat (juce::Image::RGB);
    }

    juce::Image capture (const std::string& window)
    {
        return capture (window, geometry (window).withZeroOrigin());
    }

    // Waits until the area of the window looks like the expected picture.
    // When it does not and KELVO_TEST_PICTURES names a folder, the last
    // picture seen and the expected one are written there.
    bool waitForLook (const std::string& window, juce::Rectangle<int> area, const juce::Image& expected, int inset = 0,
                      int tolerance = colourTolerance)
    {
        juce::Image seen;
        if (waitUntil ([&] { return looksLike (seen = capture (window, area), expected, inset, tolerance); }))
            return true;
        keepPictures (seen, expected);
        return false;
    }

    // What the area of the window shows once two looks in a row agree and
    // the condition holds; an invalid image when that does not happen
    // within the deadline.
    juce::Image settled (const std::string& window, juce::Rectangle<int> area,
                         const std::function<bool (const juce::Image&)>& condition)
    {
        juce::Image last, result;
        waitUntil ([&]
        {
            auto now = capture (window, area);
            const bool still = looksLike (now, last, 0, 0);
            last = now;
            if (still && condition (now))
                result = now;
            return result.isValid();
        });
        return result;
    }

    // Waits until the area of the window, still mapped, no longer looks
    // like before.
    bool waitForChange (const std::string& window, juce::Rectangle<int> area, const juce::Image& before)
    {
        return waitUntil ([&]
        {
            const auto seen = capture (window, area);
            return seen.isValid() && ! looksLike (seen, before);
        });
    }

    // With KELVO_TEST_PICTURES naming a folder, the whole screen as a
    // picture in that folder.
    void keepScreen (const std::string& name)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("KELVO_TEST_PICTURES", {});
        if (folder.isEmpty())
            return;
        juce::File (folder).createDirectory();
        run ({ "import", "-window", "root", juce::File (folder).getChildFile (name + ".png").getFullPathName().toStdString() });
    }

    std::string display;

private:
    void keepPictures (const juce::Image& seen, const juce::Image& expected)
    {
        const auto folder = juce::SystemStats::getEnvironmentVariable ("KELVO_TEST_PICTURES", {});
        if (folder.isEmpty())
            return;
        ++failedLooks;
        for (auto [image, name] : { std::pair { &seen, "seen" }, std::pair { &expected, "expected" } })
        {
            const auto file = juce::File (folder).getChildFile ("look" + juce::String (failedLooks) + "-" + name + ".png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out (file);
            if (image->isValid() && out.openedOk())
                juce::PNGImageFormat().writeImageToStream (*image, out);
        }
    }

    static std::string escaped (const std::string& title)
    {
        std::string out;
        for (char c : title)
        {
            if (std::string (".[]()*+?^$\\|{}").find (c) != std::string::npos)
                out += '\\';
            out += c;
        }
        return out;
    }

    SpawnedProcess server, windowManager;
    std::string programWindow;
    int wakes = 0;
    int failedLooks = 0;
};

} // namespace kelvo::test
