// The whole workflow in the program's real main window, driven through its
// widgets the way a user drives them: the measurement path typed into the
// input-file field, the import setup dialog, the target dialogs, the filter
// definition dialog, the filter window with its "Max" button, Export, Save As,
// New, Open and Export again. Dialogs are shown on screen in a window of their
// own while the test works in them; file choosers are answered through the
// modal seam.
#include "app/CommandIDs.h"
#include "app/DialogTargetMagnitude.h"
#include "app/DialogTargetPhase.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "dialogs/DialogExportOptions.h"
#include "dialogs/DialogImportSetup.h"
#include "support/ScriptedModal.h"
#include "dialogs/FilterComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>

namespace kelvo
{
namespace
{

// The user works in the project's folder and types the measurement's path
// relative to it, so the project keeps that relative path.
const juce::File sourceDir (KELVO_SOURCE_DIR);
const juce::String measurementPath ("examples/two_way_measurement.txt");
const juce::File exampleMeasurement = sourceDir.getChildFile (measurementPath);
const juce::File exampleProject = sourceDir.getChildFile ("examples/two_way_flat.firProj");

// A dialog's content on screen in a window of its own while the test works in
// it, as the dialog window shows it to the user.
class OnScreen
{
public:
    OnScreen (juce::Component& content, const juce::String& title)
        : host (title, juce::Colours::darkgrey, 0)
    {
        host.setUsingNativeTitleBar (true);
        host.setContentNonOwned (&content, true);
        host.setVisible (true);
    }

    ~OnScreen() { host.clearContentComponent(); }

private:
    juce::DocumentWindow host;
};

// The user's hands: every action checks that the control can be reached,
// then does what the mouse or the keyboard would do, with synchronous
// notifications.
void typeInto (juce::Label& label, const juce::String& text)
{
    ASSERT_TRUE (label.isShowing()) << label.getName();
    ASSERT_TRUE (label.isEnabled()) << label.getName();
    ASSERT_TRUE (label.isEditable()) << label.getName();
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr) << label.getName();
    editor->setText (text, true);
    label.hideEditor (false);   // Return: the label takes the edit
}

// Types a value into a slider's text box and presses Return.
void typeInto (juce::Slider& slider, double value)
{
    ASSERT_TRUE (slider.isEnabled());
    juce::Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            box = label;
    ASSERT_NE (box, nullptr) << "the slider has no text box";
    typeInto (*box, juce::String (value));
    EXPECT_DOUBLE_EQ (slider.getValue(), value);
}

void choose (juce::ComboBox& combo, const juce::String& itemText)
{
    ASSERT_TRUE (combo.isShowing());
    ASSERT_TRUE (combo.isEnabled());
    for (int i = 0; i < combo.getNumItems(); ++i)
        if (combo.getItemText (i) == itemText)
        {
            combo.setSelectedId (combo.getItemId (i), juce::sendNotificationSync);
            ASSERT_EQ (combo.getText(), itemText);
            return;
        }
    FAIL() << "no item " << itemText << " in " << combo.getName();
}

void press (juce::Button& button, juce::Button::Listener& handler)
{
    ASSERT_TRUE (button.isShowing()) << button.getButtonText();
    ASSERT_TRUE (button.isEnabled()) << button.getButtonText();
    handler.buttonClicked (&button);
}

// The lines of a text file whose every line ends with a line feed.
std::vector<juce::String> linesOf (const juce::File& file)
{
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.endsWithChar ('\n'));
    juce::StringArray lines;
    lines.addTokens (text.dropLastCharacters (1), "\n", {});
    return { lines.begin(), lines.end() };
}

// The magnitude in dB of the corrected result at the grid frequency nearest f.
double resultLevelAt (const DesignDocument& design, double f)
{
    const auto& grid = design.frequencyGrid;
    std::size_t k = 0;
    for (std::size_t i = 1; i < grid.size(); ++i)
        if (std::abs (grid[i] - f) < std::abs (grid[k] - f))
            k = i;
    return 20.0 * std::log10 (std::abs (design.inputData.spectrum[k] * design.filterResponse.windowedResponse[k]));
}

std::size_t peakOf (const Matrix& m)
{
    std::size_t p = 0;
    for (std::size_t i = 1; i < m.size(); ++i)
        if (std::abs (m[i]) > std::abs (m[p]))
            p = i;
    return p;
}

class Workflow : public ::testing::Test
{
protected:
    Workflow()
    {
        // KELVO_KEEP_WORKFLOW_DIR keeps the files the workflow writes (the
        // example project is the one it saves).
        const auto keep = juce::SystemStats::getEnvironmentVariable ("KELVO_KEEP_WORKFLOW_DIR", {});
        keepFolder = keep.isNotEmpty();
        folder = keepFolder ? juce::File (keep)
                            : juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-workflow", {});
        folder.createDirectory();
        sourceDir.setAsCurrentWorkingDirectory();

        scripted.onDialog = [this] (juce::Component& content, const juce::String& title)
        {
            auto handler = dialogs.find (title);
            if (handler == dialogs.end())
            {
                ADD_FAILURE() << "unexpected dialog " << title;
                return 0;
            }
            OnScreen shown (content, title);
            return handler->second (content);
        };
    }

    ~Workflow() override
    {
        window.reset();
        previousWorkingDirectory.setAsCurrentWorkingDirectory();
        if (! keepFolder)
            folder.deleteRecursively();
    }

    MainComponent& main() { return *dynamic_cast<MainComponent*> (window->getContentComponent()); }
    DesignComponent& panel() { return main().getDesignComponent(); }
    DesignDocument& design() { return panel().design; }

    // A key press in the main window, through the command manager's key
    // mappings as the window passes it on.
    void pressKeys (int key, juce::ModifierKeys modifiers)
    {
        // The keys go to the main window, which has the keyboard focus.
        window->toFront (true);
        panel().textButtonExport.grabKeyboardFocus();
        ASSERT_TRUE (main().isParentOf (juce::Component::getCurrentlyFocusedComponent()));
        auto& mappings = *main().getCommandManager().getKeyMappings();
        ASSERT_TRUE (mappings.keyPressed (juce::KeyPress (key, modifiers, 0), &main()));
    }

    void exportTo (const juce::File& file)
    {
        // The export step of a text file: "Export" as it is.
        dialogs["Export Options"] = [] (juce::Component& content)
        {
            auto* step = dynamic_cast<DialogExportOptions*> (&content);
            EXPECT_NE (step, nullptr);
            if (step == nullptr)
                return 0;
            EXPECT_EQ (step->labelFormat.getText(), "Format: Text, one coefficient per line");
            EXPECT_FALSE (step->toggleNormalise.getToggleState());
            press (step->textButtonExport, *step);
            return requestedDialogResult (*step);
        };
        scripted.fileAnswers.push_back (file);
        press (panel().textButtonExport, panel());
        ASSERT_FALSE (scripted.choosers.empty());
        EXPECT_EQ (scripted.choosers.back().title, "Export to file...");
        EXPECT_TRUE (scripted.choosers.back().save);
    }

    // Exports the open design and returns the file.
    juce::File exportDesign (const juce::String& name)
    {
        const auto file = folder.getChildFile (name);
        exportTo (file);
        return file;
    }

    // The steps of the manual's first design, up to the finished filter.
    void designTheExample()
    {
        // The measurement: its path typed into the input-file field, the
        // import setup confirmed with the measurement's level of 85 dB.
        dialogs["Import Setup"] = [] (juce::Component& content)
        {
            auto* setup = dynamic_cast<DialogImportSetup*> (&content);
            EXPECT_NE (setup, nullptr);
            if (setup == nullptr)
                return 0;
            EXPECT_EQ (setup->comboBoxMagnitudeUnits.getText(), "Decibels [dB]");
            EXPECT_EQ (setup->comboBoxPhaseUnits.getText(), "Degrees [°]");
            EXPECT_EQ (setup->labelDelimiter.getText(), "auto");
            typeInto (setup->sliderTargetLevel, 85.0);
            press (setup->textButtonOk, *setup);
            return requestedDialogResult (content);
        };
        typeInto (panel().labelInputFile, measurementPath);
        ASSERT_EQ (design().inputData.fileName, measurementPath.toStdString());
        EXPECT_DOUBLE_EQ (design().inputData.refLevel, 85.0);

        // "Flat" from 40 Hz to 20 kHz with a limit of 12 dB.
        choose (panel().comboBoxTargetMagnitude, "Flat");
        dialogs["Target Magnitude"] = [] (juce::Component& content)
        {
            auto* dialog = dynamic_cast<DialogTargetMagnitude*> (&content);
            EXPECT_NE (dialog, nullptr);
            if (dialog == nullptr)
                return 0;
            typeInto (*dialog->sliderFMin, 40.0);
            typeInto (*dialog->sliderFMax, 20000.0);
            typeInto (*dialog->sliderBoostLimit, 12.0);
            typeInto (*dialog->sliderCutLimit, 12.0);
            press (*dialog->textButtonOk, *dialog);
            return requestedDialogResult (content);
        };
        press (panel().textButtonDefineTargetMagnitude, panel());
        EXPECT_DOUBLE_EQ (design().targetResponse.fminMagnitude, 40.0);
        EXPECT_DOUBLE_EQ (design().targetResponse.fmaxMagnitude, 20000.0);

        // "Phase = 0" from 100 Hz to 20 kHz.
        choose (panel().comboBoxTargetPhase, "Phase = 0");
        dialogs["Target Phase"] = [] (juce::Component& content)
        {
            auto* dialog = dynamic_cast<DialogTargetPhase*> (&content);
            EXPECT_NE (dialog, nullptr);
            if (dialog == nullptr)
                return 0;
            typeInto (*dialog->sliderFMin, 100.0);
            typeInto (*dialog->sliderFMax, 20000.0);
            press (*dialog->textButtonOk, *dialog);
            return requestedDialogResult (content);
        };
        press (panel().textButtonDefineTargetPhase, panel());
        EXPECT_DOUBLE_EQ (design().targetResponse.fminPhase, 100.0);

        // A user filter of one PEQ: +3 dB at 100 Hz, Q 1.
        choose (panel().comboBoxFilter, "User Defined");
        dialogs["Filter Response"] = [] (juce::Component& content)
        {
            auto* dialog = dynamic_cast<FilterComponent*> (&content);
            EXPECT_NE (dialog, nullptr);
            if (dialog == nullptr)
                return 0;
            press (*dialog->textButtonAddIir, *dialog);
            auto& table = *dialog->iirTable->table;
            auto* typeCell = dynamic_cast<IirTableComponent::ComboBoxFilterTypeComponent*> (
                table.getCellComponent (IirTableComponent::typeColumn, 0));
            EXPECT_NE (typeCell, nullptr);
            if (typeCell == nullptr)
                return 0;
            choose (typeCell->comboBox, "PEQ");
            for (auto [column, text] : { std::pair { IirTableComponent::freqColumn, "100" },
                                         std::pair { IirTableComponent::qColumn, "1" },
                                         std::pair { IirTableComponent::gainColumn, "3" } })
            {
                auto* cell = dynamic_cast<juce::Label*> (table.getCellComponent (column, 0));
                EXPECT_NE (cell, nullptr);
                if (cell != nullptr)
                    typeInto (*cell, text);   // a double click opens the cell's editor
            }
            press (*dialog->textButtonOK, *dialog);
            return requestedDialogResult (content);
        };
        press (panel().textButtonDefineFilter, panel());
        ASSERT_EQ (design().filterResponse.numIIRs, 1u);

        // A Hann filter window centred on the filter's peak.
        choose (panel().comboBoxWindowFilter, "Hann");
        press (panel().textButtonMaxWindowShiftFilter, panel());
    }

    const juce::File previousWorkingDirectory = juce::File::getCurrentWorkingDirectory();
    bool keepFolder = false;
    test::ScriptedModal scripted;
    std::map<juce::String, std::function<int (juce::Component&)>> dialogs;
    juce::File folder;
    std::unique_ptr<NewProjectApplication::MainWindow> window = std::make_unique<NewProjectApplication::MainWindow> ("Kelvo");
};

TEST_F (Workflow, DesignExportSaveNewOpenAndExportAgainGiveTheSameCoefficients)
{
    ASSERT_TRUE (exampleMeasurement.existsAsFile());
    ASSERT_TRUE (window->isOnDesktop());

    designTheExample();
    ASSERT_FALSE (HasFatalFailure());

    std::vector<juce::String> titles;
    for (auto& d : scripted.dialogs)
        titles.push_back (d.title);
    EXPECT_EQ (titles, (std::vector<juce::String> { "Import Setup", "Target Magnitude", "Target Phase", "Filter Response" }));
    for (auto& d : scripted.dialogs)
        EXPECT_EQ (d.result, 1) << d.title;

    // The design does what was asked: the result is flat at the measurement's
    // level inside the target range and lifted by the PEQ at 100 Hz.
    for (double f : { 1000.0, 2500.0, 5000.0, 10000.0 })
        EXPECT_NEAR (resultLevelAt (design(), f), 85.0, 0.5) << f << " Hz";
    EXPECT_NEAR (resultLevelAt (design(), 100.0), 88.0, 1.0);

    // The window sits on the filter's peak, so the exported filter keeps it.
    const auto& filter = design().filterResponse;
    EXPECT_EQ (peakOf (filter.coefficients), peakOf (filter.impulseResponse));
    EXPECT_NEAR (filter.window[peakOf (filter.impulseResponse)], 1.0, 1e-3);

    const auto first = exportDesign ("first.txt");
    const auto lines = linesOf (first);
    ASSERT_EQ (lines.size(), design().nfft);

    // Save As, with the name typed without its extension.
    scripted.fileAnswers.push_back (folder.getChildFile ("two_way_flat"));
    pressKeys ('s', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    const auto project = folder.getChildFile ("two_way_flat.firProj");
    ASSERT_TRUE (project.existsAsFile());
    EXPECT_EQ (scripted.choosers.back().title, "Save As...");

    // Ctrl+S saves to that file again, without asking for one.
    const auto choosersAsked = scripted.choosers.size();
    ASSERT_TRUE (project.deleteFile());
    pressKeys ('s', juce::ModifierKeys::commandModifier);
    EXPECT_TRUE (project.existsAsFile());
    EXPECT_EQ (scripted.choosers.size(), choosersAsked);

    // New forgets the design.
    pressKeys ('n', juce::ModifierKeys::commandModifier);
    EXPECT_TRUE (panel().labelInputFile.getText().isEmpty());
    EXPECT_EQ (panel().comboBoxTargetMagnitude.getText(), "None");
    EXPECT_EQ (panel().comboBoxWindowFilter.getText(), "None");
    EXPECT_TRUE (design().inputData.fileName.empty());

    // Open brings it back, controls included.
    scripted.fileAnswers.push_back (project);
    pressKeys ('o', juce::ModifierKeys::commandModifier);
    EXPECT_EQ (scripted.choosers.back().title, "Open...");
    EXPECT_EQ (panel().labelInputFile.getText(), measurementPath);
    EXPECT_EQ (panel().comboBoxTargetMagnitude.getText(), "Flat");
    EXPECT_EQ (panel().comboBoxTargetPhase.getText(), "Phase = 0");
    EXPECT_EQ (panel().comboBoxFilter.getText(), "User Defined");
    EXPECT_EQ (panel().comboBoxWindowFilter.getText(), "Hann");
    EXPECT_TRUE (panel().textButtonMaxWindowShiftFilter.isEnabled());

    const auto second = exportDesign ("second.txt");
    EXPECT_TRUE (second.hasIdenticalContentTo (first));

    // The command-line tool writes the same file for the saved project.
    const auto third = folder.getChildFile ("cli.txt");
    juce::ChildProcess cli;
    ASSERT_TRUE (cli.start (juce::StringArray { KELVO_CLI_BINARY, "export", project.getFullPathName(), third.getFullPathName() }));
    const auto output = cli.readAllProcessOutput();
    EXPECT_EQ (cli.getExitCode(), 0u) << output;
    EXPECT_TRUE (third.hasIdenticalContentTo (first));

    EXPECT_TRUE (scripted.messages.empty()) << scripted.messages.front().title << ": " << scripted.messages.front().text;
}

// The example project is the design the manual builds step by step: opened,
// it gives the same filter as the steps themselves.
TEST_F (Workflow, ExampleProjectOpensIntoTheDesignOfTheStepByStepExample)
{
    ASSERT_TRUE (exampleProject.existsAsFile());

    designTheExample();
    ASSERT_FALSE (HasFatalFailure());
    const auto built = exportDesign ("built.txt");

    // The design was never saved: New asks first, and is told not to save it.
    scripted.onAlertWindow = [] (juce::AlertWindow& question)
    {
        for (auto* child : question.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "Don't Save")
                return button->getCommandID();
        return 0;
    };
    pressKeys ('n', juce::ModifierKeys::commandModifier);
    EXPECT_EQ (scripted.alertWindows, std::vector<juce::String> { "Unsaved Changes" });
    scripted.fileAnswers.push_back (exampleProject);
    pressKeys ('o', juce::ModifierKeys::commandModifier);
    EXPECT_EQ (panel().labelInputFile.getText(), measurementPath);
    const auto opened = exportDesign ("opened.txt");

    EXPECT_TRUE (opened.hasIdenticalContentTo (built));
    EXPECT_TRUE (scripted.messages.empty()) << scripted.messages.front().title << ": " << scripted.messages.front().text;
}

// Online Manual opens docs/manual.html next to the program: the build puts it
// there with every picture it shows, and its links inside the page lead to
// headings that exist.
TEST (Manual, NextToTheProgramWithItsPicturesAndWorkingLinks)
{
    const auto manual = juce::File (KELVO_APP_BINARY).getSiblingFile ("docs").getChildFile ("manual.html");
    ASSERT_TRUE (manual.existsAsFile());
    const auto page = manual.loadFileAsString();

    // The values of one attribute throughout the page.
    const auto valuesOf = [&page] (const juce::String& attribute)
    {
        juce::StringArray values;
        for (int at = page.indexOf (attribute); at >= 0; at = page.indexOf (at + 1, attribute))
        {
            const auto start = at + attribute.length();
            values.add (page.substring (start, page.indexOfChar (start, '"')));
        }
        return values;
    };
    const auto ids = valuesOf ("id=\"");
    const auto images = valuesOf ("src=\"");
    const auto anchors = valuesOf ("href=\"#");

    EXPECT_GE (images.size(), 6);
    for (auto& image : images)
        EXPECT_TRUE (manual.getSiblingFile (image).existsAsFile()) << image;
    EXPECT_GE (anchors.size(), 10);
    for (auto& anchor : anchors)
        EXPECT_TRUE (ids.contains (anchor)) << "#" << anchor;
}

} // namespace
} // namespace kelvo
