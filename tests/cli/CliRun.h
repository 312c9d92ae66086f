// Runs the built kelvo-cli as a user runs it and collects what it printed.
#pragma once

#include "support/IoFixtures.h"

#include <juce_core/juce_core.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

namespace kelvo::test
{

struct CliOutcome
{
    int status = -1;
    std::string out, err;
};

inline std::string shellQuoted (const juce::String& arg)
{
    return "'" + arg.replace ("'", "'\\''").toStdString() + "'";
}

// A debug build of the JUCE library announces its version on standard
// error before main runs; release builds do not.
inline void dropJuceBanner (std::string& err)
{
    if (err.rfind ("JUCE v", 0) == 0)
        err.erase (0, err.find ('\n') + 1);
}

struct CliExit
{
    int status = -1;        // the exit status, when it exited
    int signal = 0;         // the signal that ended it, when one did
    std::string err;
};

// Runs kelvo-cli with its standard output on the given descriptor and the
// signals at their defaults (as a shell starts it, whatever this process
// ignores), and calls whileRunning before waiting for it to end.
inline CliExit runCliWithOutput (const juce::StringArray& args, int output, const std::function<void()>& whileRunning)
{
    const auto errFile = uniqueTempChild ("kelvo-cli-err", ".txt");
    std::vector<std::string> words { KELVO_CLI_BINARY };
    for (const auto& a : args)
        words.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, output, STDOUT_FILENO);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, errFile.getFullPathName().toRawUTF8(),
                                      O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init (&attributes);
    sigset_t defaults;
    sigfillset (&defaults);
    posix_spawnattr_setsigdefault (&attributes, &defaults);
    posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGDEF);

    CliExit result;
    pid_t child = -1;
    const int spawned = ::posix_spawn (&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    posix_spawnattr_destroy (&attributes);
    if (spawned != 0)
        return result;

    whileRunning();

    int raw = 0;
    while (::waitpid (child, &raw, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED (raw))
        result.status = WEXITSTATUS (raw);
    if (WIFSIGNALED (raw))
        result.signal = WTERMSIG (raw);
    result.err = errFile.loadFileAsString().toStdString();
    dropJuceBanner (result.err);
    errFile.deleteFile();
    return result;
}

inline CliOutcome runCli (const juce::StringArray& args)
{
    std::string command = shellQuoted (KELVO_CLI_BINARY);
    for (const auto& a : args)
        command += " " + shellQuoted (a);
    const auto out = uniqueTempChild ("kelvo-cli-out", ".txt");
    const auto err = uniqueTempChild ("kelvo-cli-err", ".txt");
    command += " > " + shellQuoted (out.getFullPathName()) + " 2> " + shellQuoted (err.getFullPathName());

    CliOutcome result;
    const int raw = std::system (command.c_str());
    result.status = WIFEXITED (raw) ? WEXITSTATUS (raw) : -1;
    result.out = out.loadFileAsString().toStdString();
    result.err = err.loadFileAsString().toStdString();

    dropJuceBanner (result.err);
    out.deleteFile();
    err.deleteFile();
    return result;
}

} // namespace kelvo::test
