// The Online Manual command: the address of the user manual and the browser
// that opens it, or the message that says where it is.
#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace kelvo
{

// The address configured at build time (KELVO_MANUAL_URL), or, when none was
// configured, the file URL of manualFileFor the running program.
juce::URL onlineManualUrl();

// The manual of the program at the path given: docs/manual.html next to it
// (a build), else manual.html in the installation's documentation folder
// (../share/doc/kelvo from the program's folder), else the first, missing.
juce::File manualFileFor (const juce::File& program);

// Opens the manual in the default browser when its address is well formed.
// The browser is started (xdg-open, else sensible-browser or x-www-browser)
// and waited for on a thread of its own, so that no defunct process is left;
// when none opens the address, a message says where the manual is.
void openOnlineManual();

// That message's text: the manual's path (or its address when it is no file).
juce::String manualNotOpenedText (const juce::URL& url);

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
