// Runs the built kelvo-cli as a user runs it and collects what it printed.
#pragma once

#include "support/IoFixtures.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <string>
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

    // A debug build of the JUCE library announces its version on standard
    // error before main runs; release builds do not.
    if (result.err.rfind ("JUCE v", 0) == 0)
        result.err.erase (0, result.err.find ('\n') + 1);
    out.deleteFile();
    err.deleteFile();
    return result;
}

} // namespace kelvo::test
