// The Online Manual command: the address of the user manual and the browser
// that opens it.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace kelvo
{

// The address configured at build time (KELVO_MANUAL_URL), or, when none was
// configured, docs/manual.html next to the program as a file URL.
juce::URL onlineManualUrl();

// Opens the manual in the default browser when its address is well formed.
void openOnlineManual();

// Replaces the browser while it lives (tests use it to see what would open).
class ScopedBrowserOverride
{
public:
    explicit ScopedBrowserOverride (std::function<void (const juce::URL&)> browser);
    ~ScopedBrowserOverride();
    ScopedBrowserOverride (const ScopedBrowserOverride&) = delete;
    ScopedBrowserOverride& operator= (const ScopedBrowserOverride&) = delete;

private:
    std::function<void (const juce::URL&)> previous;
};

} // namespace kelvo
