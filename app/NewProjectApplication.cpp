#include "app/NewProjectApplication.h"

#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/Settings.h"
#include "numeric/BufferMemory.h"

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
    keepFreedBuffersForReuse (Heaps::perCore);
    settings = std::make_unique<Settings> (Settings::userFolder());
    mainWindow = std::make_unique<MainWindow> (getApplicationName(), settings.get());

    // "Kelvo PATH" opens a project or imports a measurement, once the window
    // is up and the message loop runs the dialogs this may bring.
    for (auto& argument : getCommandLineParameterArray())
    {
        if (argument.startsWith ("-"))
            continue;
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argument.unquoted());
        juce::MessageManager::callAsync ([window = juce::Component::SafePointer<MainWindow> (mainWindow.get()), file]
        {
            if (window != nullptr)
                window->getMainComponent().openFile (file);
        });
        break;
    }
}

void NewProjectApplication::shutdown()
{
    mainWindow = nullptr;
    settings = nullptr;
}

void NewProjectApplication::systemRequestedQuit()
{
    if (mainWindow == nullptr || mainWindow->mayClose())
        quit();
}

void NewProjectApplication::anotherInstanceStarted (const juce::String&)
{
}

} // namespace kelvo
