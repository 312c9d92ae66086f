// A main component under test, with the modal seam and the browser answered
// by the test and a scratch folder for project files.
#pragma once

#include "app/MainComponent.h"
#include "app/OnlineManual.h"
#include "support/ScriptedModal.h"
#include "support/TempFolder.h"
#include "uikit/Palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kelvo::test
{

class MainComponentTest : public ::testing::Test
{
protected:
    MainComponentTest()
    {
        folder = test::uniqueTempChild ("kelvo-main");
        folder.createDirectory();
    }

    ~MainComponentTest() override
    {
        main.reset();
        palette::setPaletteScheme (true);
        folder.deleteRecursively();
    }

    bool perform (int commandID)
    {
        return main->perform (juce::ApplicationCommandTarget::InvocationInfo (commandID));
    }

    DesignDocument& design() { return main->getDesignComponent().design; }

    ScriptedModal scripted;
    std::vector<juce::URL> browsed;
    ScopedBrowserOverride browser { [this] (const juce::URL& url) { browsed.push_back (url); } };
    juce::File folder;
    std::unique_ptr<MainComponent> main = std::make_unique<MainComponent>();
};

} // namespace kelvo::test
