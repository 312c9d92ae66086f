// The built program as a desktop editor, in a real window on a private X
// display with a window manager, driven with xdotool: a project given on the
// command line opens and names the window, Ctrl+Z takes a change back and the
// plots return, closing the window with unsaved changes asks first. Every
// step waits for what it can see, with a generous deadline.
#include "app/MainComponent.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <thread>

extern char** environ;

namespace kelvo
{
namespace
{

using namespace std::chrono_literals;
constexpr auto deadline = 60s;

// Polls the condition until it holds or the deadline passes.
template <typename Condition>
bool eventually (Condition condition, std::chrono::milliseconds timeout = deadline)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (! condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for (100ms);
    }
    return true;
}

// A child process; ended with SIGTERM (then SIGKILL) if still running at the end.
class Child
{
public:
    bool start (const std::vector<std::string>& command, bool captureOutput = false)
    {
        std::vector<char*> argv;
        for (auto& a : command)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        int fds[2] = { -1, -1 };
        if (captureOutput && pipe (fds) != 0)
            return false;
        const int devNull = open ("/dev/null", O_WRONLY);
        posix_spawn_file_actions_adddup2 (&actions, captureOutput ? fds[1] : devNull, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, devNull, STDERR_FILENO);
        if (captureOutput)
            posix_spawn_file_actions_addclose (&actions, fds[0]);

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

    std::string readAll()
    {
        std::string text;
        char buffer[4096];
        ssize_t n = 0;
        while (output >= 0 && (n = read (output, buffer, sizeof (buffer))) > 0)
            text.append (buffer, static_cast<std::size_t> (n));
        return text;
    }

    bool readLine (std::string& line)
    {
        line.clear();
        char c = 0;
        ssize_t n = 0;
        while (output >= 0 && (n = read (output, &c, 1)) == 1 && c != '\n')
            line += c;
        return n == 1 || ! line.empty();
    }

    bool running()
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

    bool waitForExit (std::chrono::milliseconds timeout = deadline)
    {
        return eventually ([this] { return ! running(); }, timeout);
    }

    ~Child()
    {
        if (running())
        {
            kill (pid, SIGTERM);
            if (! waitForExit (5s))
            {
                kill (pid, SIGKILL);
                waitForExit (5s);
            }
        }
        if (output >= 0)
            close (output);
    }

    int exitStatus = -1;

private:
    pid_t pid = -1;
    int output = -1;
};

std::string run (const std::vector<std::string>& command)
{
    Child child;
    if (! child.start (command, true))
        return {};
    auto text = child.readAll();
    child.waitForExit();
    return text;
}

// Xvfb with openbox, and the programs run on it.
class Display
{
public:
    // A busy machine may fail a start now and then: three tries.
    bool start()
    {
        for (int attempt = 0; attempt < 3; ++attempt)
            if (tryStart())
                return true;
        return false;
    }

    std::string on (std::vector<std::string> command)
    {
        command.insert (command.begin(), { "env", "DISPLAY=" + name });
        return run (command);
    }

    std::string xdotool (std::vector<std::string> arguments)
    {
        arguments.insert (arguments.begin(), "xdotool");
        return on (arguments);
    }

    // The visible windows whose title is exactly this.
    juce::StringArray windowsTitled (const juce::String& title)
    {
        juce::StringArray ids;
        ids.addLines (xdotool ({ "search", "--onlyvisible", "--name", "^" + escaped (title.toStdString()) + "$" }));
        ids.removeEmptyStrings();
        return ids;
    }

    juce::String titleOf (const juce::String& window)
    {
        return juce::String (xdotool ({ "getwindowname", window.toStdString() })).trim();
    }

    bool isVisible (const juce::String& window)
    {
        juce::StringArray shown;
        shown.addLines (xdotool ({ "search", "--onlyvisible", "--name", "." }));
        return shown.contains (window);
    }

    // The window's client area as an image.
    juce::Image capture (const juce::String& window, const juce::File& file)
    {
        file.deleteFile();
        on ({ "import", "-window", window.toStdString(), file.getFullPathName().toStdString() });
        return juce::ImageFileFormat::loadFrom (file);
    }

    juce::Point<int> originOf (const juce::String& window)
    {
        juce::StringArray lines;
        lines.addLines (on ({ "xwininfo", "-id", window.toStdString() }));
        juce::Point<int> p;
        for (auto& l : lines)
        {
            const auto value = l.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
            if (l.trim().startsWith ("Absolute upper-left X")) p.x = value;
            if (l.trim().startsWith ("Absolute upper-left Y")) p.y = value;
        }
        return p;
    }

    void moveMouse (const juce::String& window, juce::Point<int> inWindow)
    {
        const auto origin = originOf (window);
        xdotool ({ "mousemove", "--sync", std::to_string (origin.x + inWindow.x), std::to_string (origin.y + inWindow.y) });
    }

    void click (const juce::String& window, juce::Point<int> inWindow)
    {
        moveMouse (window, inWindow);
        xdotool ({ "click", "1" });
    }

    // Keys for a window, brought to the front first.
    void keys (const juce::String& window, const std::string& keys)
    {
        xdotool ({ "windowactivate", "--sync", window.toStdString() });
        xdotool ({ "key", "--delay", "50", keys });
    }

    std::string name;

private:
    bool tryStart()
    {
        windowManager = std::make_unique<Child>();
        server = std::make_unique<Child>();
        if (! server->start ({ "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp" }, true))
            return false;
        std::string number;
        if (! server->readLine (number) || number.empty())
            return false;
        name = ":" + number;
        if (! windowManager->start ({ "env", "DISPLAY=" + name, "openbox" }))
            return false;
        return eventually ([this] { return on ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }).find ("window id") != std::string::npos; });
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

    std::unique_ptr<Child> server, windowManager;   // the window manager ends first
};

bool samePixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    if (! a.isValid() || ! b.isValid() || ! a.getBounds().contains (area) || ! b.getBounds().contains (area))
        return false;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Alt+F4 on the window until the question shows, as a user presses it again
// when a busy program seems not to hear it (pressed while the question is up,
// it only brings the question to the front).
bool closeAndWaitForQuestion (Display& x, const juce::String& window, juce::String& question)
{
    return eventually ([&]
    {
        x.keys (window, "alt+F4");
        return eventually ([&] { return (question = x.windowsTitled ("Unsaved Changes").joinIntoString ("")).isNotEmpty(); }, 10s);
    });
}

// Whether the area shows a picture rather than one flat colour.
bool isDrawn (const juce::Image& image, juce::Rectangle<int> area)
{
    if (! image.isValid() || ! image.getBounds().contains (area))
        return false;
    const auto first = image.getPixelAt (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); y += 3)
        for (int x = area.getX(); x < area.getRight(); x += 3)
            if (image.getPixelAt (x, y) != first)
                return true;
    return false;
}

void writePng (const juce::Image& image, const juce::File& file)
{
    juce::FileOutputStream out (file);
    if (out.openedOk() && image.isValid())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

TEST (DesktopEditorRealWindow, OpensTheCommandLineProjectUndoesAndAsksBeforeClosing)
{
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-editor", {});
    ASSERT_TRUE (folder.createDirectory());
    const auto project = folder.getChildFile ("speaker.firProj");
    ASSERT_TRUE (juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj").copyFileTo (project));
    const auto shot = folder.getChildFile ("window.png");

    Display x;
    ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
    Child program;
    ASSERT_TRUE (program.start ({ "env", "-C", folder.getFullPathName().toStdString(), "DISPLAY=" + x.name,
                                  "XDG_CONFIG_HOME=" + folder.getChildFile ("config").getFullPathName().toStdString(),
                                  KELVO_APP_BINARY, "speaker.firProj" }));

    // The project named on the command line (relative to the working folder)
    // is open: the window is titled with its name.
    MainComponent reference;
    juce::String window;
    ASSERT_TRUE (eventually ([&]
    {
        const auto found = x.windowsTitled ("speaker - Kelvo");
        window = found.size() == 1 ? found[0] : juce::String();
        return window.isNotEmpty() && x.capture (window, shot).getWidth() == reference.getWidth();
    })) << "no window titled \"speaker - Kelvo\"";

    // The plots as the project shows them, once they are drawn (a window
    // just mapped may still be black) and have stopped changing. The pointer
    // rests on the window's margin: over a plot it would show the values
    // under it, which the clicks below take away again.
    x.moveMouse (window, { 2, 200 });
    const auto plots = reference.getFigureGrid().getBoundsInParent();
    juce::Image opened;
    int unchanged = 0;
    ASSERT_TRUE (eventually ([&]
    {
        auto previous = opened;
        opened = x.capture (window, shot);
        unchanged = isDrawn (opened, plots) && samePixels (opened, previous, plots) ? unchanged + 1 : 0;
        return unchanged >= 3;
    })) << "the plots were not drawn or did not settle";

    // A change: the sample rate typed into its box. The box is clicked until
    // it opens for typing (a program still busy starting may miss a click; an
    // open box shows its caret), the rate is typed once, and the box is seen
    // closed again (no caret blinking) before anything else is pressed: keys
    // pressed while it is open would go to its text. The title gets its mark
    // and the plots change.
    auto& rate = reference.getDesignComponent().labelFs;
    const auto rateArea = reference.getLocalArea (&rate, rate.getLocalBounds());
    const auto closedBox = x.capture (window, shot);
    ASSERT_TRUE (eventually ([&]
    {
        x.xdotool ({ "windowactivate", "--sync", window.toStdString() });
        x.click (window, rateArea.getCentre());
        return eventually ([&] { return ! samePixels (x.capture (window, shot), closedBox, rateArea); }, 10s);
    })) << "the sample rate box did not open for typing";
    x.xdotool ({ "key", "--delay", "50", "ctrl+a" });
    x.xdotool ({ "type", "--delay", "20", "44100" });
    x.xdotool ({ "key", "Return" });
    ASSERT_TRUE (eventually ([&] { return x.titleOf (window) == "*speaker - Kelvo"; }))
        << "typing a sample rate did not mark the design changed";
    juce::Image box;
    int steady = 0;
    ASSERT_TRUE (eventually ([&]
    {
        auto previous = box;
        box = x.capture (window, shot);
        steady = samePixels (box, previous, rateArea) ? steady + 1 : 0;
        return steady >= 5;
    })) << "the sample rate box did not close after Return";
    ASSERT_TRUE (eventually ([&] { return ! samePixels (x.capture (window, shot), opened, plots); }))
        << "the plots did not change";

    // Ctrl+Z: the plots return to what they were and the mark goes.
    x.keys (window, "ctrl+z");
    juce::Image undone;
    if (! eventually ([&] { return samePixels (undone = x.capture (window, shot), opened, plots); }))
    {
        ADD_FAILURE() << "the plots did not return after Ctrl+Z; pictures in " << folder.getFullPathName();
        writePng (opened, folder.getChildFile ("opened.png"));
        writePng (undone, folder.getChildFile ("undone.png"));
    }
    EXPECT_TRUE (eventually ([&] { return x.titleOf (window) == "speaker - Kelvo"; }));

    // Ctrl+Y brings the change back.
    x.keys (window, "ctrl+y");
    ASSERT_TRUE (eventually ([&] { return x.titleOf (window) == "*speaker - Kelvo"; }));
    EXPECT_TRUE (eventually ([&] { return ! samePixels (x.capture (window, shot), opened, plots); }));

    // Closing the window asks; Escape cancels and the program goes on.
    juce::String question;
    ASSERT_TRUE (closeAndWaitForQuestion (x, window, question)) << "closing the window with unsaved changes asked nothing";
    x.keys (question, "Escape");
    ASSERT_TRUE (eventually ([&] { return ! x.isVisible (question); }));
    EXPECT_TRUE (program.running());
    EXPECT_TRUE (x.isVisible (window));

    // Closed again and answered with Return (Save): the change is saved and
    // the program ends.
    ASSERT_TRUE (closeAndWaitForQuestion (x, window, question)) << "closing the window again asked nothing";
    x.keys (question, "Return");
    ASSERT_TRUE (program.waitForExit()) << "the program did not end after Save";
    EXPECT_EQ (program.exitStatus, 0);
    EXPECT_EQ (static_cast<double> (juce::JSON::parse (project)["fs"]), 44100.0);

    // What it remembered went to the settings folder given, not the user's.
    EXPECT_TRUE (folder.getChildFile ("config/Kelvo/Kelvo.settings").existsAsFile());

    if (! ::testing::Test::HasFailure())
        folder.deleteRecursively();
}

} // namespace
} // namespace kelvo
