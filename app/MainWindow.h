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
    void moved() override;
    void resized() override;

private:
    // Keeps the content at least at its minimum size: the window's limits
    // count the window manager's frame, known once the window is framed.
    void updateMinimumSize();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainWindow)
};

} // namespace kelvo
