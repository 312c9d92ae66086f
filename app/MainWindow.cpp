#include "app/MainWindow.h"

#include "app/Artwork.h"
#include "app/MainComponent.h"

namespace kelvo
{

NewProjectApplication::MainWindow::MainWindow (const juce::String& name)
    : DocumentWindow (name,
                      juce::Desktop::getInstance().getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                      DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setIcon (applicationIcon (256));
    setContentOwned (new MainComponent(), true);
    setResizable (true, true);
    setResizeLimits (MainComponent::minimumWidth, MainComponent::minimumHeight, 16384, 16384);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
}

void NewProjectApplication::MainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}

} // namespace kelvo
