// The content of the About box: the logo above the program's name, version,
// build date, credit line and licence.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kelvo
{

class AboutDialog : public juce::Component
{
public:
    AboutDialog() = default;

    // The text shown under the logo, one entry per line.
    static juce::String getAboutText();

    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutDialog)
};

} // namespace kelvo
