#include "app/OnlineManual.h"

#ifndef KELVO_MANUAL_URL
 #define KELVO_MANUAL_URL ""
#endif

namespace kelvo
{

namespace
{
std::function<void (const juce::URL&)>& browser()
{
    static std::function<void (const juce::URL&)> launcher = [] (const juce::URL& url) { url.launchInDefaultBrowser(); };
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
