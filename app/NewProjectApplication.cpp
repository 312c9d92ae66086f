#include "app/NewProjectApplication.h"

#include "app/MainWindow.h"

namespace kelvo
{

NewProjectApplication::NewProjectApplication() = default;
NewProjectApplication::~NewProjectApplication() = default;

const juce::String NewProjectApplication::getApplicationName()
{
    return "Kelvo";
}

const juce::String NewProjectApplication::getApplicationVersion()
{
    return KELVO_VERSION_STRING;
}

bool NewProjectApplication::moreThanOneInstanceAllowed()
{
    return true;
}

void NewProjectApplication::initialise (const juce::String&)
{
    mainWindow = std::make_unique<MainWindow> (getApplicationName());
}

void NewProjectApplication::shutdown()
{
    mainWindow = nullptr;
}

void NewProjectApplication::systemRequestedQuit()
{
    quit();
}

void NewProjectApplication::anotherInstanceStarted (const juce::String&)
{
}

} // namespace kelvo
