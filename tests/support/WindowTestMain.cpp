// Runs the real-window tests inside a JUCEApplication: JUCE installs its X
// error handlers only for a standalone application, and a window opened from a
// plain main dies on a bare X server.
#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

class WindowTestApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "kelvo_window_tests"; }
    const juce::String getApplicationVersion() override { return KELVO_VERSION_STRING; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        auto args = juce::JUCEApplicationBase::getCommandLineParameterArray();
        std::vector<std::string> storage { "kelvo_window_tests" };
        for (auto& a : args)
            storage.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : storage)
            argv.push_back (s.data());
        int argc = static_cast<int> (argv.size());
        argv.push_back (nullptr);   // argv[argc], which the flag parser moves along
        ::testing::InitGoogleTest (&argc, argv.data());

        // Programs started by the tests remember their settings in a folder
        // of this run, never in the user's own.
        const auto config = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getNonexistentChildFile ("kelvo-window-tests-config", {}, false);
        config.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", config.getFullPathName().toRawUTF8(), 1);

        setApplicationReturnValue (RUN_ALL_TESTS());
        config.deleteRecursively();
        quit();
    }

    void shutdown() override {}
    void systemRequestedQuit() override { quit(); }
};

START_JUCE_APPLICATION (WindowTestApplication)
