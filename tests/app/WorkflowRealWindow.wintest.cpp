// The built program in a real window on a private X display with a window
// manager, driven with xdotool: keys typed and mouse clicks on the window, its
// dialogs (the export step included), its combo box menus and its file
// choosers. What it exports and
// saves is checked against the command-line tool.
#include "app/MainComponent.h"
#include "io/DialogExportOptions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace kelvo
{
namespace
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
std::string run (const std::vector<std::string>& command, int* status = nullptr)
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

// Where the widgets of the main window are: the same main component, laid out
// at the window's size in this process.
juce::Point<int> centreOf (MainComponent& reference, juce::Component& widget)
{
    return reference.getLocalArea (&widget, widget.getLocalBounds()).getCentre();
}

juce::var loadJson (const juce::File& file)
{
    return juce::JSON::parse (file.loadFileAsString());
}

class WorkflowRealWindow : public ::testing::Test
{
protected:
    WorkflowRealWindow()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-xdotool", {});
        folder.createDirectory();
    }

    ~WorkflowRealWindow() override { folder.deleteRecursively(); }

    // Answers a file chooser of the program: the path typed into its file
    // name box, Return to take the folder and name, Return to confirm.
    void answerChooser (const std::string& title, const juce::File& file, std::string chooser = {})
    {
        if (chooser.empty())
            chooser = x.waitForWindow (title);
        ASSERT_FALSE (chooser.empty()) << "no file chooser " << title;
        const auto r = x.geometry (chooser);
        x.click (chooser, { r.width / 2, r.height - fileNameBoxFromBottom });
        x.key ("ctrl+a");
        x.type (file.getFullPathName().toStdString());
        x.key ("Return");
        x.key ("Return");
        EXPECT_TRUE (x.waitForWindowToClose (chooser)) << title;
        // The program hands the focus back to its window after the chooser.
        std::this_thread::sleep_for (1s);
    }

    // Presses "Export" in the export step that follows the file chooser.
    void confirmExportStep()
    {
        const auto step = x.waitForWindow ("Export Options");
        ASSERT_FALSE (step.empty()) << "the export step did not show";
        ExportOptions textFile;
        const DialogExportOptions layout (textFile, {}, nullptr);
        x.click (step, layout.textButtonExport.getBounds().getCentre());
        EXPECT_TRUE (x.waitForWindowToClose (step));
    }

    // Picks the item after the selected one in a combo box. A click gives the
    // combo box the keyboard focus and opens its menu on the selected item,
    // where Down and Return pick the next one. (A slow program may close the
    // menu at once, taking the click's release for one outside it; the
    // focused combo box then takes the Down key itself.)
    void chooseNextItem (juce::Component& combo)
    {
        click (combo);
        const auto menu = x.waitForWindow ("menu", 3s);
        x.key ("Down");
        if (! menu.empty())
        {
            x.key ("Return");
            EXPECT_TRUE (x.waitForWindowToClose (menu));
        }
        std::this_thread::sleep_for (500ms);
    }

    // Clicks a button that opens a window until the window shows, as a user
    // clicks again when nothing happens.
    std::string clickToOpen (juce::Component& button, const std::string& title)
    {
        std::string opened;
        for (int attempt = 0; attempt < 3 && opened.empty(); ++attempt)
        {
            click (button);
            opened = x.waitForWindow (title, 15s);
        }
        return opened;
    }

    void click (juce::Component& widget) { x.click (mainWindow, centreOf (reference, widget)); }

    // Keys for the main window, brought to the front first (the window
    // manager may have left the focus nowhere after a dialog closed).
    void pressKeys (const std::string& keys)
    {
        x.xdotool ({ "windowactivate", "--sync", mainWindow });
        x.key (keys);
    }

    bool waitForFile (const juce::File& file)
    {
        return XSession::poll ([&] { return file.existsAsFile() && file.getSize() > 0; }, 30s);
    }

    // The file name box of the program's file chooser lies this far above
    // the bottom of the chooser window.
    static constexpr int fileNameBoxFromBottom = 64;

    XSession x;
    Process program;
    std::string mainWindow;
    MainComponent reference;
    DesignComponent& panel = reference.getDesignComponent();
    juce::File folder;
};

TEST_F (WorkflowRealWindow, KeysAndClicksImportDesignExportSaveAndReopen)
{
    ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
    ASSERT_TRUE (x.launch (program, KELVO_APP_BINARY, KELVO_SOURCE_DIR));
    // The program may replace its first window while it starts (the native
    // title bar is set after the window exists): wait for the window that
    // has taken the main component's size.
    const auto shown = XSession::poll ([&]
    {
        mainWindow = x.waitForWindow ("Kelvo", 1s);
        return ! mainWindow.empty() && x.geometry (mainWindow).width == reference.getWidth();
    }, 60s);
    ASSERT_TRUE (shown) << "the program's window did not show";
    ASSERT_EQ (x.geometry (mainWindow).height, reference.getHeight());
    x.xdotool ({ "windowactivate", "--sync", mainWindow });

    // The measurement: its path typed into the input-file field and Return;
    // in the import setup dialog the level typed into its box, then OK.
    const auto measurement = juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_measurement.txt");
    click (panel.labelInputFile);
    x.type (measurement.getFullPathName().toStdString());
    x.key ("Return");
    const auto setup = x.waitForWindow ("Import Setup");
    ASSERT_FALSE (setup.empty()) << "the import setup dialog did not show";
    x.click (setup, { 52, 252 });   // the text box of "Nominal Target Level"
    x.key ("ctrl+a");
    x.type ("85");
    x.key ("Return");
    x.click (setup, { 102, 324 });  // "OK"
    ASSERT_TRUE (x.waitForWindowToClose (setup));

    // Targets "Flat" and "Phase = 0", a "Hann" filter window and its "Max" shift.
    chooseNextItem (panel.comboBoxTargetMagnitude);
    chooseNextItem (panel.comboBoxTargetPhase);
    chooseNextItem (panel.comboBoxWindowFilter);
    click (panel.textButtonMaxWindowShiftFilter);

    const auto first = folder.getChildFile ("first.txt");
    answerChooser ("Export to file...", first, clickToOpen (panel.textButtonExport, "Export to file..."));
    confirmExportStep();
    ASSERT_TRUE (waitForFile (first));

    const auto project = folder.getChildFile ("design.firProj");
    pressKeys ("ctrl+shift+s");
    answerChooser ("Save As...", project);
    ASSERT_TRUE (waitForFile (project));

    // New, then Open the project again and export once more.
    pressKeys ("ctrl+n");
    pressKeys ("ctrl+o");
    answerChooser ("Open...", project);
    const auto second = folder.getChildFile ("second.txt");
    answerChooser ("Export to file...", second, clickToOpen (panel.textButtonExport, "Export to file..."));
    confirmExportStep();
    ASSERT_TRUE (waitForFile (second));

    // The saved design is what was typed and chosen.
    const auto saved = loadJson (project);
    const auto input = saved["Input Data"];
    EXPECT_EQ (input["fileName"].toString(), measurement.getFullPathName());
    EXPECT_DOUBLE_EQ (static_cast<double> (input["refLevel"]), 85.0);
    EXPECT_GT (input["fi"].size(), 900);
    EXPECT_EQ (static_cast<int> (saved["TargetResponse"]["targetMagnitude"]), 2);
    EXPECT_EQ (static_cast<int> (saved["TargetResponse"]["targetPhase"]), 2);
    EXPECT_EQ (static_cast<int> (saved["FilterResponse"]["windowType"]), 2);
    // The zero-phase target removes the measurement's 3.1 ms delay, so the
    // filter's peak, and the window centred on it, lie before the time origin.
    EXPECT_LT (static_cast<int> (saved["FilterResponse"]["windowShift"]), 0);

    EXPECT_TRUE (second.hasIdenticalContentTo (first));

    const auto fromCli = folder.getChildFile ("cli.txt");
    int status = -1;
    run ({ KELVO_CLI_BINARY, "export", project.getFullPathName().toStdString(), fromCli.getFullPathName().toStdString() }, &status);
    EXPECT_EQ (status, 0);
    EXPECT_TRUE (fromCli.hasIdenticalContentTo (first));

    // Closing the window as a user does ends the program.
    pressKeys ("alt+F4");
    EXPECT_TRUE (program.waitForExit (30s));
}

} // namespace
} // namespace kelvo
