// Names in the shared temporary directory that no other test process picks:
// tests run in parallel processes, and two of them asking for the same
// "nonexistent" child at the same moment would share (and delete) it.
#pragma once

#include <juce_core/juce_core.h>

#include <unistd.h>

namespace kelvo::test
{

inline juce::File uniqueTempChild (const juce::String& prefix, const juce::String& suffix = {})
{
    const auto name = prefix + "-" + juce::String (::getpid()) + "-"
                      + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64());
    return juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile (name, suffix, false);
}

} // namespace kelvo::test
