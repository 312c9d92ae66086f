#include "app/OnlineManual.h"

#include "uikit/Modal.h"

#include <juce_events/juce_events.h>

#include <thread>
#include <vector>

#if JUCE_LINUX || JUCE_BSD
 #include <fcntl.h>
 #include <spawn.h>
 #include <sys/wait.h>
 extern char** environ;
#endif

#ifndef KELVO_MANUAL_URL
 #define KELVO_MANUAL_URL ""
#endif

namespace kelvo
{

namespace
{
#if JUCE_LINUX || JUCE_BSD
// Runs the program (found on the PATH) with the address, its output thrown
// away, in a session of its own so that it outlives this program, and waits
// for it: true when it ran and ended with status 0.
bool runToSuccess (const char* program, const juce::String& address)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSID);

    const auto utf8 = address.toStdString();
    std::vector<char*> argv { const_cast<char*> (program), const_cast<char*> (utf8.c_str()), nullptr };
    pid_t pid = 0;
    const int started = posix_spawnp (&pid, program, &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy (&attributes);
    posix_spawn_file_actions_destroy (&actions);
    if (started != 0)
        return false;

    // Reaped here, whatever happens: no defunct process is left behind.
    int status = 0;
    while (waitpid (pid, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
}
#endif

// The system's ways to open an address, tried in turn on a thread of their
// own (a browser may take a while); when none opens it, the user is told
// where the manual is.
void openInBrowserOrSayWhere (const juce::URL& url)
{
#if JUCE_LINUX || JUCE_BSD
    std::thread ([url]
    {
        const auto address = url.toString (false);
        for (const char* program : { "xdg-open", "sensible-browser", "x-www-browser" })
            if (runToSuccess (program, address))
                return;

        juce::MessageManager::callAsync ([url] { modal().showMessage ("Online Manual", manualNotOpenedText (url)); });
    }).detach();
#else
    if (! url.launchInDefaultBrowser())
        modal().showMessage ("Online Manual", manualNotOpenedText (url));
#endif
}

std::function<void (const juce::URL&)>& browser()
{
    static std::function<void (const juce::URL&)> launcher = openInBrowserOrSayWhere;
    return launcher;
}
} // namespace

juce::URL onlineManualUrl()
{
    const juce::String configured (KELVO_MANUAL_URL);
    if (configured.isNotEmpty())
        return juce::URL (configured);

    // The program's file as the system knows it (/proc/self/exe): the
    // executable-file location is built from the name it was started by,
    // which is a bare "Kelvo" when the shell or the menu found it on the PATH.
    return juce::URL (manualFileFor (juce::File::getSpecialLocation (juce::File::hostApplicationPath)));
}

juce::File manualFileFor (const juce::File& program)
{
    const auto beside = program.getSiblingFile ("docs").getChildFile ("manual.html");
    if (beside.existsAsFile())
        return beside;

    const auto installed = program.getParentDirectory().getChildFile (KELVO_INSTALLED_MANUAL);
    return installed.existsAsFile() ? installed : beside;
}

juce::String manualNotOpenedText (const juce::URL& url)
{
    const auto where = url.isLocalFile() ? url.getLocalFile().getFullPathName() : url.toString (false);
    return "No web browser could be started to show the manual. Open it yourself: " + where;
}

void openOnlineManual()
{
    const auto url = onlineManualUrl();
    if (url.isWellFormed())
        browser() (url);
}

ScopedBrowserOverride::ScopedBrowserOverride (std::function<void (const juce::URL&)> replacement)
    : previous (std::move (browser()))
{
    browser() = std::move (replacement);
}

ScopedBrowserOverride::~ScopedBrowserOverride()
{
    browser() = std::move (previous);
}

} // namespace kelvo
