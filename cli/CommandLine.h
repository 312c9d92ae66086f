// What the subcommands of kelvo-cli share: their exit statuses and how they
// report wrong arguments and refused files.
#pragma once

#include "io/Failure.h"

#include <juce_core/juce_core.h>

#include <iostream>

namespace kelvo::cli
{

constexpr int refused = 1;
constexpr int usageError = 2;

// "kelvo-cli: PROBLEM" and where the help is, on standard error.
inline int usage (const juce::String& problem, const juce::String& helpCommand = "kelvo-cli --help")
{
    std::cerr << "kelvo-cli: " << problem << "\n" << "Try '" << helpCommand << "'.\n";
    return usageError;
}

// The message the program would show, as "TITLE: TEXT", on standard error.
inline int report (const Failure& failure)
{
    std::cerr << failure.title << ": " << failure.text << "\n";
    return refused;
}

} // namespace kelvo::cli
