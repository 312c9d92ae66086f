// The application's single document window; its content is MainComponent.
#pragma once

#include "app/NewProjectApplication.h"

namespace kelvo
{

class NewProjectApplication::MainWindow : public juce::DocumentWindow
{
public:
    explicit MainWindow (const juce::String& name);

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace kelvo
