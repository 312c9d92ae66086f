// The question before a changed design is replaced or the program quits, in
// the real main window with the modal seam scripted: New, Open, an import and
// closing the window, each with every answer, and a save that fails.
#include "EditorFixture.h"

#include "app/CommandIDs.h"
#include "app/MainWindow.h"

namespace kelvo::test
{
namespace
{

enum class Action { newDesign, open, import, quit };
enum class Reply { save, saveFails, dontSave, cancel };

const char* nameOf (Action a)
{
    switch (a)
    {
        case Action::newDesign: return "New";
        case Action::open:      return "Open";
        case Action::import:    return "import";
        case Action::quit:      return "Quit";
    }
    return "";
}

const char* nameOf (Reply r)
{
    switch (r)
    {
        case Reply::save:      return "Save";
        case Reply::saveFails: return "Save that fails";
        case Reply::dontSave:  return "Don't Save";
        case Reply::cancel:    return "Cancel";
    }
    return "";
}

class UnsavedChangesQuestion : public ::testing::TestWithParam<std::tuple<Action, Reply>>
{
protected:
    UnsavedChangesQuestion()
    {
        folder = uniqueTempChild ("kelvo-unsaved");
        folder.createDirectory();
        window->quitApplication = [this] { ++quitRequests; };
        scripted.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
        scripted.onAlertWindow = [this] (juce::AlertWindow& w)
        {
            questions.push_back ({ w.getName(), messageOf (w), buttonTexts (w) });
            return buttonResult (w, answer);
        };
    }

    ~UnsavedChangesQuestion() override
    {
        window = nullptr;
        palette::setPaletteScheme (true);
        folder.deleteRecursively();
    }

    MainComponent& main() { return window->getMainComponent(); }
    DesignComponent& panel() { return main().getDesignComponent(); }
    DesignDocument& design() { return panel().design; }
    bool perform (int id) { return main().perform (juce::ApplicationCommandTarget::InvocationInfo (id)); }

    ScriptedModal scripted;
    juce::File folder;
    std::unique_ptr<NewProjectApplication::MainWindow> window = std::make_unique<NewProjectApplication::MainWindow> ("Kelvo");
    int quitRequests = 0;
    juce::String answer;
    std::vector<AskedQuestion> questions;
};

TEST_P (UnsavedChangesQuestion, AnswerDecidesWhetherTheActionGoesOn)
{
    const auto [action, reply] = GetParam();
    SCOPED_TRACE (std::string (nameOf (action)) + ", " + nameOf (reply));

    // A project, opened and changed: target "Flat".
    const auto project = folder.getChildFile ("speaker.firProj");
    {
        DesignComponent writer;
        ASSERT_TRUE (writer.saveProject (project));
    }
    scripted.fileAnswers.push_back (project);
    perform (fileOpen);
    ASSERT_EQ (window->getName(), "speaker - Kelvo");
    panel().comboBoxTargetMagnitude.setSelectedId (2, juce::sendNotificationSync);
    ASSERT_EQ (window->getName(), "*speaker - Kelvo");
    const auto savedText = project.loadFileAsString();

    if (reply == Reply::saveFails)
    {
        // The project's name now belongs to a folder: it cannot be written.
        ASSERT_TRUE (project.deleteFile());
        ASSERT_TRUE (project.createDirectory());
    }
    answer = reply == Reply::dontSave ? "Don't Save" : reply == Reply::cancel ? "Cancel" : "Save";

    const auto other = folder.getChildFile ("other.firProj");
    {
        DesignComponent writer;
        writer.design.fs = 44100.0;
        writer.design.rebuildGrid();
        ASSERT_TRUE (writer.saveProject (other));
    }
    const auto measurement = juce::File (KELVO_TESTDATA_DIR).getChildFile ("synthetic_two_way_tab.txt");

    switch (action)
    {
        case Action::newDesign:
            perform (fileNew);
            break;
        case Action::open:
            scripted.fileAnswers.push_back (other);
            perform (fileOpen);
            break;
        case Action::import:
            scripted.fileAnswers.push_back (measurement);
            panel().buttonClicked (&panel().textButtonLoad);
            break;
        case Action::quit:
            window->closeButtonPressed();
            break;
    }

    ASSERT_EQ (questions.size(), 1u);
    EXPECT_EQ (questions[0].title, "Unsaved Changes");
    EXPECT_EQ (questions[0].message, "Save changes to speaker?");
    EXPECT_EQ (questions[0].buttons, (juce::StringArray { "Save", "Don't Save", "Cancel" }));

    const bool goesOn = reply == Reply::save || reply == Reply::dontSave;
    bool done = false;
    switch (action)
    {
        case Action::newDesign: done = design().projectFile.empty() && design().targetResponse.targetMagnitude == 1; break;
        case Action::open:      done = design().projectFile == other.getFullPathName().toStdString(); break;
        case Action::import:    done = design().inputData.fileName == measurement.getFullPathName().toStdString(); break;
        case Action::quit:      done = quitRequests == 1; break;
    }
    EXPECT_EQ (done, goesOn);

    if (reply == Reply::save)
    {
        // The changed design is in the file.
        EXPECT_EQ (static_cast<int> (juce::JSON::parse (project)["TargetResponse"]["targetMagnitude"]), 2);
    }
    else if (reply == Reply::saveFails)
    {
        ASSERT_EQ (scripted.messages.size(), 1u);
        EXPECT_EQ (scripted.messages[0].title, "Saving File");
    }
    else
    {
        EXPECT_EQ (project.loadFileAsString(), savedText);
    }

    if (! goesOn)
    {
        // Nothing happened: the changed design is still there, still marked.
        EXPECT_EQ (design().targetResponse.targetMagnitude, 2);
        EXPECT_EQ (design().projectFile, project.getFullPathName().toStdString());
        EXPECT_EQ (window->getName(), "*speaker - Kelvo");
        EXPECT_EQ (quitRequests, 0);
        // Only the choosers asked before the question: the first Open's and
        // the measurement's, which comes before its import.
        EXPECT_EQ (scripted.choosers.size(), action == Action::import ? 2u : 1u);
    }
    if (action == Action::import && ! goesOn)
    {
        // The input file box shows the design's measurement (none) again.
        EXPECT_EQ (panel().labelInputFile.getText(), juce::String());
    }
}

INSTANTIATE_TEST_SUITE_P (
    EachActionAndAnswer, UnsavedChangesQuestion,
    ::testing::Combine (::testing::Values (Action::newDesign, Action::open, Action::import, Action::quit),
                        ::testing::Values (Reply::save, Reply::saveFails, Reply::dontSave, Reply::cancel)));

// Without changes nothing is asked; an untitled design is saved through Save
// As, whose cancel cancels the action too.
class UnsavedChangesUntitled : public UnsavedChangesQuestion
{
};

TEST_F (UnsavedChangesUntitled, NothingIsAskedWithoutChangesAndSaveAsCancelledCancels)
{
    EXPECT_EQ (window->getName(), "Untitled - Kelvo");
    window->closeButtonPressed();
    EXPECT_EQ (quitRequests, 1);
    perform (fileNew);
    EXPECT_TRUE (questions.empty());

    panel().toggleMinimumPhase.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (window->getName(), "*Untitled - Kelvo");

    answer = "Save";
    scripted.fileAnswers.push_back (juce::File());   // Save As cancelled
    window->closeButtonPressed();
    ASSERT_EQ (questions.size(), 1u);
    EXPECT_EQ (questions[0].message, "Save changes to Untitled?");
    EXPECT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Save As...");
    EXPECT_EQ (quitRequests, 1);

    const auto saved = folder.getChildFile ("first design");
    scripted.fileAnswers.push_back (saved);
    window->closeButtonPressed();
    EXPECT_EQ (quitRequests, 2);
    EXPECT_TRUE (saved.withFileExtension ("firProj").existsAsFile());
    EXPECT_EQ (window->getName(), "first design - Kelvo");
}

} // namespace
} // namespace kelvo::test
