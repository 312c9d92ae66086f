// A private X display for real-window tests: an X server of its own with a
// window manager, the programs run on it (xdotool, xwininfo) and the child
// processes behind them.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace kelvo::test
{

using namespace std::chrono_literals;

// A child process started with posix_spawn, so that it can be ended with
// SIGTERM (an X server then removes its lock files) and its status read.
class Process
{
public:
    // Starts the command; with captureOutput its standard output is read
    // through a pipe. Returns false when it could not be started.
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
            if (pipe (fds) != 0)
                return false;
            posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose (&actions, fds[0]);
        }
        const int devNull = open ("/dev/null", O_WRONLY);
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

    // Reads one line of the child's output (blocking); false at its end.
    bool readLine (std::string& line)
    {
        line.clear();
        char c = 0;
        ssize_t n = 0;
        while (output >= 0 && (n = read (output, &c, 1)) == 1 && c != '\n')
            line += c;
        return n == 1 || ! line.empty();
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
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (isRunning())
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for (20ms);
        }
        return true;
    }

    void terminate()
    {
        if (isRunning())
        {
            kill (pid, SIGTERM);
            if (! waitForExit (5s))
            {
                kill (pid, SIGKILL);
                waitForExit (5s);
            }
        }
    }

    ~Process()
    {
        terminate();
        if (output >= 0)
            close (output);
    }

    int exitStatus = -1;

private:
    pid_t pid = -1;
    int output = -1;
};

// Runs a command to its end and returns its standard output; the exit status
// goes to status.
inline std::string run (const std::vector<std::string>& command, int* status = nullptr)
{
    Process p;
    if (! p.start (command, true))
        return {};
    std::string out, line;
    while (p.readLine (line))
        out += line + "\n";
    p.waitForExit (60s);
    if (status != nullptr)
        *status = p.exitStatus;
    return out;
}

struct Rect
{
    int x = 0, y = 0, width = 0, height = 0;
};

// A private X server with openbox, and xdotool on it.
class XSession
{
public:
    bool start()
    {
        if (! server.start ({ "Xvfb", "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp" }, true))
            return false;
        std::string number;
        if (! server.readLine (number) || number.empty())
            return false;
        display = ":" + number;

        if (! windowManager.start ({ "env", "DISPLAY=" + display, "openbox" }))
            return false;
        // openbox announces itself on the root window once it manages windows.
        return poll ([this] { return x ({ "xprop", "-root", "_NET_SUPPORTING_WM_CHECK" }).find ("window id") != std::string::npos; }, 10s);
    }

    // Runs a program on this display.
    std::string x (std::vector<std::string> command, int* status = nullptr)
    {
        command.insert (command.begin(), { "env", "DISPLAY=" + display });
        return run (command, status);
    }

    bool launch (Process& process, const std::string& program, const std::string& workingDirectory)
    {
        return process.start ({ "env", "-C", workingDirectory, "DISPLAY=" + display, program });
    }

    std::string xdotool (std::vector<std::string> arguments)
    {
        arguments.insert (arguments.begin(), "xdotool");
        return x (arguments);
    }

    // The visible window whose title is exactly this, once it shows and has
    // stopped moving (the program centres a new window while the window
    // manager places it).
    std::string waitForWindow (const std::string& title, std::chrono::milliseconds timeout = 30s)
    {
        std::string id;
        poll ([&]
        {
            auto found = xdotool ({ "search", "--onlyvisible", "--name", "^" + escaped (title) + "$" });
            id = found.substr (0, found.find ('\n'));
            return ! id.empty();
        }, timeout);
        if (! id.empty())
            waitUntilSettled (id);
        return id;
    }

    void waitUntilSettled (const std::string& id)
    {
        auto last = geometry (id);
        int unchanged = 0;
        poll ([&]
        {
            const auto now = geometry (id);
            unchanged = (now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height) ? unchanged + 1 : 0;
            last = now;
            return unchanged >= 5;
        }, 10s);
    }

    bool waitForWindowToClose (const std::string& id)
    {
        return poll ([&]
        {
            juce::StringArray shown;
            shown.addLines (xdotool ({ "search", "--onlyvisible", "--name", "." }));
            return ! shown.contains (id);
        }, 30s);
    }

    // The position and size of a window's client area on the screen.
    // (xwininfo, since xdotool counts a window manager's frame twice.)
    Rect geometry (const std::string& id)
    {
        Rect r;
        if (id.empty())
            return r;  // xwininfo would wait for a click on a window
        juce::StringArray lines;
        lines.addLines (x ({ "xwininfo", "-id", id }));
        for (auto& l : lines)
        {
            const auto value = l.fromFirstOccurrenceOf (":", false, false).trim().getIntValue();
            const auto name = l.upToFirstOccurrenceOf (":", false, false).trim();
            if (name == "Absolute upper-left X") r.x = value;
            if (name == "Absolute upper-left Y") r.y = value;
            if (name == "Width") r.width = value;
            if (name == "Height") r.height = value;
        }
        return r;
    }

    void click (const std::string& window, juce::Point<int> inWindow)
    {
        const auto r = geometry (window);
        xdotool ({ "mousemove", "--sync", std::to_string (r.x + inWindow.x), std::to_string (r.y + inWindow.y) });
        xdotool ({ "click", "1" });
    }

    void type (const std::string& text) { xdotool ({ "type", "--delay", "20", text }); }
    void key (const std::string& keys) { xdotool ({ "key", "--delay", "50", keys }); }

    template <typename Condition>
    static bool poll (Condition condition, std::chrono::milliseconds timeout)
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

    std::string display;

private:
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

    Process server, windowManager;
};

} // namespace kelvo::test
