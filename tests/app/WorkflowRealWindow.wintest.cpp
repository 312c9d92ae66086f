// The built program in a real window on a private X display with a window
// manager, driven with xdotool: keys typed and mouse clicks on the window, its
// dialogs, its combo box menus and its file choosers. Every key and click is
// followed by a wait for what it does on the screen or on disk, so a busy
// machine only makes the test slower. What it exports and saves is checked
// against the command-line tool.
#include "app/MainComponent.h"
#include "uikit/Palette.h"
#include "dialogs/DialogExportOptions.h"
#include "dialogs/DialogImportSetup.h"
#include "io/ImportSettings.h"
#include "support/RealWindow.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

using namespace std::chrono_literals;
using test::areaOf;
using test::lookOf;

juce::var loadJson (const juce::File& file)
{
    return juce::JSON::parse (file.loadFileAsString());
}

// The text box a slider shows its value in.
juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

// What a label inside top shows while its editor holds the typed text: the
// label's own editor, opened, given the text and closed again unchanged.
// (The label must be showing; the outline, which shows the keyboard focus,
// is left out of the comparison.)
juce::Image editorLook (juce::Component& top, juce::Label& label, const juce::String& text)
{
    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    if (editor == nullptr)
        return {};
    editor->selectAll();
    editor->insertTextAtCaret (text);
    auto look = lookOf (top, label);
    label.hideEditor (true);
    return look;
}

// The pixels of a text box's outline, which is drawn thicker while it has
// the keyboard focus.
constexpr int outline = 2;

// A component of this process on the test's own display, so that its labels
// can open their editors like the program's do.
void putOnDesktop (juce::Component& component)
{
    component.addToDesktop (0);
    component.setVisible (true);
}

// The selected item of a combo box set to the one with this text.
void select (juce::ComboBox& combo, const juce::String& text)
{
    for (int i = 0; i < combo.getNumItems(); ++i)
        if (combo.getItemText (i) == text)
            combo.setSelectedItemIndex (i, juce::dontSendNotification);
    ASSERT_EQ (combo.getText(), text);
}

class WorkflowRealWindow : public ::testing::Test
{
protected:
    WorkflowRealWindow()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("kelvo-xdotool", {});
        folder.createDirectory();
        putOnDesktop (reference);
    }

    ~WorkflowRealWindow() override
    {
        if (HasFailure())
            x.keepScreen ("WorkflowRealWindow");
        folder.deleteRecursively();
    }

    // Starts the program, waits until its main window shows at the main
    // component's size, painted, and switches it to the light scheme.
    void startProgram()
    {
        ASSERT_TRUE (x.start()) << "no X server with a window manager (Xvfb, openbox, xprop)";
        ASSERT_TRUE (x.launch (program, KELVO_APP_BINARY, KELVO_SOURCE_DIR));
        mainWindow = x.waitForWindowOfWidth ("Untitled - Kelvo", reference.getWidth());
        ASSERT_FALSE (mainWindow.empty()) << "the program's window did not show";
        x.setProgramWindow (mainWindow);
        ASSERT_TRUE (x.waitUntilSettled (mainWindow)) << "the program's window did not stop moving";
        ASSERT_EQ (x.geometry (mainWindow).getHeight(), reference.getHeight());
        const juce::Rectangle<int> margin (0, 100, 6, 400);
        ASSERT_TRUE (x.waitForLook (mainWindow, margin, lookOf (reference, margin))) << "the program's window did not paint";

        // The light scheme, as the reference has it.
        ASSERT_NO_FATAL_FAILURE (pressKeys ("ctrl+shift+l"));
        ASSERT_TRUE (shows (panel.labelInputFile)) << "the input-file field did not take the light scheme after ctrl+shift+l";
    }

    // Waits until the main window shows the widget as the reference shows it.
    bool shows (juce::Component& widget, int inset = 0)
    {
        return x.waitForLook (mainWindow, areaOf (reference, widget), lookOf (reference, widget), inset);
    }

    // The pointer out of the way, over the window's margin, so that no
    // button is drawn as the one under the mouse.
    void restMouse() { x.moveMouse (mainWindow, { 2, 200 }); }

    // Clicks a point of a window of the program, which gets the keyboard
    // focus first.
    void clickIn (const std::string& window, juce::Point<int> at, const juce::String& what)
    {
        ASSERT_TRUE (x.activate (window)) << "the window of " << what << " did not get the keyboard focus";
        x.click (window, at);
    }

    void click (juce::Component& widget) { clickIn (mainWindow, areaOf (reference, widget).getCentre(), widget.getName()); }

    // Keys for the main window, which gets the keyboard focus first (the
    // window manager may have left it nowhere after a dialog closed).
    void pressKeys (const std::string& keys)
    {
        ASSERT_TRUE (x.activate (mainWindow)) << "the program's window did not get the keyboard focus";
        x.key (keys);
    }

    // Clicks a label of a window, waits for its editor, types the text over
    // what it holds, waits until the editor shows it, and presses Return.
    // The reference is the same label in a component of this process.
    void typeInto (const std::string& window, juce::Component& top, juce::Label& label, const juce::String& text)
    {
        const auto area = areaOf (top, label);
        const auto closed = x.capture (window, area);
        ASSERT_TRUE (closed.isValid()) << "no picture of " << label.getName();
        ASSERT_NO_FATAL_FAILURE (clickIn (window, area.getCentre(), label.getName()));
        ASSERT_TRUE (x.waitForChange (window, area, closed)) << label.getName() << " did not open its editor after the click";
        x.key ("ctrl+a");
        x.type (text.toStdString());
        ASSERT_TRUE (x.waitForLook (window, area, editorLook (top, label, text), outline))
            << "\"" << text << "\" typed into " << label.getName() << " did not show";
        x.key ("Return");
    }

    // Picks an item in a combo box of the main window the way a mouse user
    // does: a click opens the list below the box, the pointer goes over the
    // item, which shows highlighted, and a click picks it. The pointer moves
    // into the list's place with the click that opens it: the toolkit keeps
    // an open list while the pointer is over it, but closes it when the
    // window is reconfigured with the pointer elsewhere, which happens when
    // the window paints again after a pause of a few seconds (it asks the
    // window manager to keep its place, and a busy window manager answers
    // after the list has opened).
    void choose (juce::ComboBox& combo, const juce::String& item)
    {
        int index = -1;
        for (int i = 0; i < combo.getNumItems(); ++i)
            if (combo.getItemText (i) == item)
                index = i;
        ASSERT_GE (index, 0) << "no item " << item << " in " << combo.getName();
        ASSERT_TRUE (shows (combo)) << combo.getName() << " does not show " << combo.getText();

        const auto box = areaOf (reference, combo);
        ASSERT_TRUE (x.activate (mainWindow)) << "the program's window did not get the keyboard focus";
        x.clickAndMoveOn (mainWindow, box.getCentre(), { box.getCentreX(), box.getBottom() + 6 });
        const auto list = x.waitForWindow ("menu");
        ASSERT_FALSE (list.empty()) << "the list of " << combo.getName() << " did not open after the click";

        const auto row = listRows (list, combo.getNumItems())[static_cast<std::size_t> (index)];
        x.moveMouse (list, row.getCentre());
        ASSERT_TRUE (x.waitForLook (list, row.withWidth (1).withTrimmedTop (2).withHeight (1), highlight()))
            << "the list of " << combo.getName() << " did not highlight " << item << " under the pointer";
        x.click (list, row.getCentre());
        ASSERT_TRUE (x.waitUntilClosed (list)) << "the list of " << combo.getName() << " did not close after " << item << " was clicked";

        select (combo, item);
        restMouse();
        ASSERT_TRUE (shows (combo)) << combo.getName() << " did not show " << item << " after it was picked";
    }

    // The rows of a combo box list of so many items, in the list's window,
    // inside the border of the look and feel, less the pixel the highlight
    // leaves free at their left.
    std::vector<juce::Rectangle<int>> listRows (const std::string& list, int count)
    {
        const int border = panel.getLookAndFeel().getPopupMenuBorderSize();
        const auto area = x.geometry (list).withZeroOrigin().reduced (border);
        std::vector<juce::Rectangle<int>> rows;
        for (int i = 0; i < count; ++i)
            rows.push_back (juce::Rectangle<int> (area.getX() + 2, area.getY() + i * area.getHeight() / count,
                                                  area.getWidth() - 4, area.getHeight() / count));
        return rows;
    }

    // A pixel of a highlighted row of a list.
    juce::Image highlight()
    {
        auto& lookAndFeel = panel.getLookAndFeel();
        juce::Image pixel (juce::Image::RGB, 1, 1, true);
        pixel.setPixelAt (0, 0, lookAndFeel.findColour (juce::PopupMenu::backgroundColourId)
                                    .overlaidWith (lookAndFeel.findColour (juce::PopupMenu::highlightedBackgroundColourId)));
        return pixel;
    }

    // Clicks a button of the main window once it shows enabled. (A button
    // with the keyboard focus is drawn a little more saturated; a disabled
    // one is grey.)
    void press (juce::Button& button)
    {
        restMouse();
        button.setState (juce::Button::buttonNormal);
        ASSERT_TRUE (x.waitForLook (mainWindow, areaOf (reference, button), lookOf (reference, button), 0, 3 * test::colourTolerance))
            << "the button " << button.getButtonText() << " did not show enabled";
        ASSERT_NO_FATAL_FAILURE (click (button));
    }

    // Answers a file chooser of the program: the path typed into its file
    // name box, Return to take the folder and name, Return to confirm.
    void answerChooser (const std::string& title, int flags, const juce::File& file)
    {
        const auto chooser = x.waitForWindow (title);
        ASSERT_FALSE (chooser.empty()) << "the file chooser " << title << " did not show";

        // The same chooser in this process, at the size of the program's,
        // tells where its file name box is and how it shows a name.
        juce::FileBrowserComponent browser (flags, {}, nullptr, nullptr);
        juce::FileChooserDialogBox box (title, {}, browser, false, browser.findColour (juce::AlertWindow::backgroundColourId), nullptr);
        box.setBounds (x.geometry (chooser).withPosition (0, 0));
        juce::TextEditor* nameBox = nullptr;
        for (auto* child : browser.getChildren())
            if (auto* editor = dynamic_cast<juce::TextEditor*> (child))
                nameBox = editor;
        ASSERT_NE (nameBox, nullptr);
        const auto area = areaOf (box, *nameBox);
        const auto nameShows = [&] (const juce::String& text)
        {
            nameBox->setText (text, false);
            nameBox->moveCaretToEnd();
            return x.waitForLook (chooser, area, lookOf (box, *nameBox), outline);
        };

        ASSERT_NO_FATAL_FAILURE (clickIn (chooser, area.getCentre(), title + " file name box"));
        x.key ("ctrl+a");
        x.type (file.getFullPathName().toStdString());
        ASSERT_TRUE (nameShows (file.getFullPathName())) << "the path typed into " << title << " did not show";
        x.key ("Return");
        ASSERT_TRUE (nameShows (file.getFileName())) << title << " did not go to the typed folder after Return";
        x.key ("Return");
        ASSERT_TRUE (x.waitUntilClosed (chooser)) << title << " did not close after Return";
    }

    // Presses "Export" in the export step that follows the file chooser.
    void confirmExportStep()
    {
        const auto step = x.waitForWindow ("Export Options");
        ASSERT_FALSE (step.empty()) << "the export step did not show";
        ExportOptions textFile;
        const DialogExportOptions layout (textFile, {}, nullptr);
        // A click that arrives before the dialog's modal run has started is
        // lost: click again while the dialog still shows.
        bool closed = false;
        for (int attempt = 0; attempt < 10 && ! closed; ++attempt)
        {
            if (! x.isMapped (step))
            {
                closed = true;
                break;
            }
            ASSERT_NO_FATAL_FAILURE (clickIn (step, layout.textButtonExport.getBounds().getCentre(), "Export"));
            closed = x.waitUntil ([&] { return ! x.isMapped (step); }, std::chrono::seconds (6));
        }
        ASSERT_TRUE (closed) << "the export step did not close after Export";
    }

    bool waitForFile (const juce::File& file)
    {
        return test::eventually ([&] { return file.existsAsFile() && file.getSize() > 0; });
    }

    static constexpr int openFlags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    static constexpr int saveFlags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles;

    test::XSession x;
    test::SpawnedProcess program;
    std::string mainWindow;
    // The palette of the light scheme for the components below. (A process
    // starts with other values for text and outlines, which are gone once
    // any scheme was chosen, so the program is switched to the light scheme
    // too.)
    struct LightScheme
    {
        LightScheme() { palette::setPaletteScheme (true); }
    } lightScheme;
    // The program's main component in this process: where its widgets are
    // and how they look in the state the test has brought them to.
    MainComponent reference;
    DesignComponent& panel = reference.getDesignComponent();
    // How the panel looks in a new design.
    MainComponent fresh;
    juce::File folder;
};

TEST_F (WorkflowRealWindow, KeysAndClicksImportDesignExportSaveAndReopen)
{
    ASSERT_NO_FATAL_FAILURE (startProgram());

    // The measurement: its path typed into the input-file field and Return;
    // in the import setup dialog the level typed into its box, then OK.
    const auto measurement = juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_measurement.txt");
    const auto path = measurement.getFullPathName();
    ASSERT_NO_FATAL_FAILURE (typeInto (mainWindow, reference, panel.labelInputFile, path));

    const auto setupWindow = x.waitForWindow ("Import Setup");
    ASSERT_FALSE (setupWindow.empty()) << "the import setup dialog did not show after Return in the input-file field";
    auto settings = ImportSettings::forMeasurement();
    DialogImportSetup setup (settings.magnitudeUnit, settings.phaseUnit, settings.delimiter,
                             &settings.targetLevel, &settings.importAsMinimumPhase);
    setup.setLookAndFeel (&panel.getLookAndFeel());
    // The window manager may widen the dialog for its title bar.
    setup.setSize (x.geometry (setupWindow).getWidth(), x.geometry (setupWindow).getHeight());
    putOnDesktop (setup);
    ASSERT_TRUE (x.waitForLook (setupWindow, areaOf (setup, setup.sliderTargetLevel), lookOf (setup, setup.sliderTargetLevel)))
        << "the import setup dialog did not paint its level";

    ASSERT_NE (textBoxOf (setup.sliderTargetLevel), nullptr);
    auto& levelBox = *textBoxOf (setup.sliderTargetLevel);
    ASSERT_NO_FATAL_FAILURE (typeInto (setupWindow, setup, levelBox, "85"));
    setup.sliderTargetLevel.setValue (85.0, juce::dontSendNotification);
    ASSERT_TRUE (x.waitForLook (setupWindow, areaOf (setup, levelBox), lookOf (setup, levelBox)))
        << "the level did not show 85 after Return";
    ASSERT_NO_FATAL_FAILURE (clickIn (setupWindow, areaOf (setup, setup.textButtonOk).getCentre(), "OK"));
    ASSERT_TRUE (x.waitUntilClosed (setupWindow)) << "the import setup dialog did not close after OK";

    // The field keeps the path once the measurement is in.
    panel.labelInputFile.setText (path, juce::dontSendNotification);
    ASSERT_TRUE (shows (panel.labelInputFile)) << "the input-file field did not show the imported path";

    // Targets "Flat" and "Phase = 0", a "Hann" filter window and its "Max" shift.
    ASSERT_NO_FATAL_FAILURE (choose (panel.comboBoxTargetMagnitude, "Flat"));
    ASSERT_NO_FATAL_FAILURE (choose (panel.comboBoxTargetPhase, "Phase = 0"));
    ASSERT_NO_FATAL_FAILURE (choose (panel.comboBoxWindowFilter, "Hann"));
    // A filter window other than "None" enables its controls.
    panel.labelWindowShiftTimeFilter.setEnabled (true);
    panel.textButtonMaxWindowShiftFilter.setEnabled (true);
    const auto shiftArea = areaOf (reference, panel.labelWindowShiftTimeFilter);
    ASSERT_TRUE (shows (panel.labelWindowShiftTimeFilter)) << "the filter window's shift did not show enabled after Hann";
    const auto unshifted = x.capture (mainWindow, shiftArea);
    ASSERT_NO_FATAL_FAILURE (press (panel.textButtonMaxWindowShiftFilter));
    ASSERT_TRUE (x.waitForChange (mainWindow, shiftArea, unshifted)) << "the filter window's shift did not change after Max";

    const auto first = folder.getChildFile ("first.txt");
    ASSERT_NO_FATAL_FAILURE (press (panel.textButtonExport));
    ASSERT_NO_FATAL_FAILURE (answerChooser ("Export to file...", saveFlags, first));
    ASSERT_NO_FATAL_FAILURE (confirmExportStep());
    ASSERT_TRUE (waitForFile (first)) << "no exported file after the export chooser closed";

    const auto project = folder.getChildFile ("design.firProj");
    ASSERT_NO_FATAL_FAILURE (pressKeys ("ctrl+shift+s"));
    ASSERT_NO_FATAL_FAILURE (answerChooser ("Save As...", saveFlags, project));
    ASSERT_TRUE (waitForFile (project)) << "no project file after the Save As chooser closed";

    // New forgets the design; Open brings it back, and it exports once more.
    auto& freshPanel = fresh.getDesignComponent();
    ASSERT_NO_FATAL_FAILURE (pressKeys ("ctrl+n"));
    for (juce::Component* widget : std::initializer_list<juce::Component*> { &freshPanel.labelInputFile, &freshPanel.comboBoxTargetMagnitude,
                                                                             &freshPanel.comboBoxWindowFilter })
        ASSERT_TRUE (x.waitForLook (mainWindow, areaOf (fresh, *widget), lookOf (fresh, *widget)))
            << widget->getName() << " did not show the new design after ctrl+n";

    ASSERT_NO_FATAL_FAILURE (pressKeys ("ctrl+o"));
    ASSERT_NO_FATAL_FAILURE (answerChooser ("Open...", openFlags, project));
    for (juce::Component* widget : std::initializer_list<juce::Component*> { &panel.labelInputFile, &panel.comboBoxTargetMagnitude,
                                                                             &panel.comboBoxTargetPhase, &panel.comboBoxWindowFilter })
        ASSERT_TRUE (shows (*widget)) << widget->getName() << " did not show the opened design";

    const auto second = folder.getChildFile ("second.txt");
    ASSERT_NO_FATAL_FAILURE (press (panel.textButtonExport));
    ASSERT_NO_FATAL_FAILURE (answerChooser ("Export to file...", saveFlags, second));
    ASSERT_NO_FATAL_FAILURE (confirmExportStep());
    ASSERT_TRUE (waitForFile (second)) << "no exported file after the second export chooser closed";

    // The saved design is what was typed and chosen.
    const auto saved = loadJson (project);
    const auto input = saved["Input Data"];
    EXPECT_EQ (input["fileName"].toString(), path);
    EXPECT_DOUBLE_EQ (static_cast<double> (input["refLevel"]), 85.0);
    EXPECT_GT (input["fi"].size(), 900);
    EXPECT_EQ (static_cast<int> (saved["TargetResponse"]["targetMagnitude"]), 2);
    EXPECT_EQ (static_cast<int> (saved["TargetResponse"]["targetPhase"]), 2);
    EXPECT_EQ (static_cast<int> (saved["FilterResponse"]["windowType"]), 2);
    // The zero-phase target removes the measurement's 3.1 ms delay, so the
    // filter's peak, and the window centred on it, lie before the time origin.
    EXPECT_LT (static_cast<int> (saved["FilterResponse"]["windowShift"]), 0);

    EXPECT_TRUE (second.hasIdenticalContentTo (first));

    const auto fromCli = folder.getChildFile ("cli.txt");
    int status = -1;
    test::runToEnd ({ KELVO_CLI_BINARY, "export", project.getFullPathName().toStdString(), fromCli.getFullPathName().toStdString() }, &status);
    EXPECT_EQ (status, 0);
    EXPECT_TRUE (fromCli.hasIdenticalContentTo (first));

    // Closing the window as a user does ends the program.
    ASSERT_NO_FATAL_FAILURE (pressKeys ("alt+F4"));
    EXPECT_TRUE (x.waitUntil ([&] { return ! program.isRunning(); })) << "the program did not end after alt+F4";
    EXPECT_EQ (program.exitStatus, 0);
}

} // namespace
} // namespace kelvo
