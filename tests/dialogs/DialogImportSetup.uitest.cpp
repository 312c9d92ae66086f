/*
 * Tests DialogImportSetup, which writes magnitude unit, phase unit and delimiter through
 * references, and target level and the minimum-phase option through pointers that may be null.
 * Each control writes its change into the caller's variable as soon as it happens, while OK and
 * Cancel only set the requested dialog result. After showPreview gets a measurementPreview, the
 * dialog widens and summarises what the import would read under the current delimiter and column
 * choice. It also locks the minimum-phase option when no phase would be read, and offers column
 * combo boxes when the lines have more than three columns.
 */
#include "dialogs/DialogImportSetup.h"

#include "io/MeasurementImport.h"
#include "uikit/Modal.h"
#include "uikit/Palette.h"

#include <gtest/gtest.h>

namespace kelvo
{
namespace
{

// Holds the variables the dialog writes to; magnitude id 2 shows as Decibels and phase id 1 as
// Degrees.
struct Settings
{
    int magnitudeUnit = 2, phaseUnit = 1;
    // Two characters, a backslash and a t, which the delimiter label shows as typed.
    juce::String delimiter { "\\t" };
    double targetLevel = 80.0;
    bool minimumPhase = false;
};

TEST (DialogImportSetup, HasItsControlsAtTheirPlaces)
{
    Settings s;
    // Giving pointers to targetLevel and minimumPhase makes their controls visible; a later test
    // passes nullptr, which hides them.
    DialogImportSetup dialog (s.magnitudeUnit, s.phaseUnit, s.delimiter, &s.targetLevel, &s.minimumPhase);
    // 204 by 348 without a preview; a preview widens the dialog to 488.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 204, 348));

    const struct
    {
        juce::Component& child;
        const char* text;
        juce::Rectangle<int> bounds;
    } children[] = {
        { dialog.comboBoxMagnitudeUnits, "Decibels [dB]", { 12, 42, 180, 24 } },
        { dialog.labelMagnitudeUnits, "Magnitude Units", { 12, 12, 180, 24 } },
        { dialog.labelPhaseUnits, "Phase Units", { 12, 78, 180, 24 } },
        { dialog.comboBoxPhaseUnits, "Degrees [\xc2\xb0]", { 12, 108, 180, 24 } },
        { dialog.labelDelimiterHeader, "Delimiter", { 12, 144, 180, 24 } },
        { dialog.labelDelimiter, "\\t", { 12, 174, 180, 24 } },
        { dialog.textButtonOk, "OK", { 106, 312, 86, 24 } },
        { dialog.textButtonCancel, "Cancel", { 12, 312, 86, 24 } },
        { dialog.labelTargetLevel, "Nominal Target Level", { 12, 210, 180, 24 } },
        { dialog.sliderTargetLevel, "80.0dB", { 12, 240, 180, 24 } },
        { dialog.toggleButtonMinimumPhase, "Import as Minimum Phase", { 12, 276, 180, 24 } },
    };

    // Every child must have its bounds, be visible, sit directly in the dialog and show its text.
    for (const auto& c : children)
    {
        const auto name = c.child.getName();
        EXPECT_EQ (c.child.getBounds(), c.bounds) << name;
        EXPECT_TRUE (c.child.isVisible()) << name;
        EXPECT_EQ (c.child.getParentComponent(), &dialog) << name;

        juce::String text;
        // The text is read according to the control type: a label's text, a combo box's selected
        // item, a button's caption, or the slider's formatted value (80.0 becomes "80.0dB").
        if (auto* label = dynamic_cast<juce::Label*> (&c.child))
        {
            text = label->getText();
            EXPECT_EQ (label->getFont().getHeight(), 15.0f) << name;
            EXPECT_EQ (label->getFont().getTypefaceStyle(), "Regular") << name;
            EXPECT_EQ (label->findColour (juce::TextEditor::textColourId), juce::Colour (0xff000000)) << name;
            EXPECT_EQ (label->findColour (juce::TextEditor::backgroundColourId), juce::Colour (0x00000000)) << name;
            // Of these labels, only labelDelimiter is editable with a single click.
            EXPECT_EQ (label->isEditableOnSingleClick(), label == &dialog.labelDelimiter) << name;
        }
        else if (auto* box = dynamic_cast<juce::ComboBox*> (&c.child))
            text = box->getText();
        else if (auto* button = dynamic_cast<juce::Button*> (&c.child))
            text = button->getButtonText();
        else if (auto* slider = dynamic_cast<juce::Slider*> (&c.child))
            text = slider->getTextFromValue (slider->getValue());
        EXPECT_EQ (text, juce::String::fromUTF8 (c.text)) << name;
    }

    // Item ids are one above their indices, so settings stored as ids 1 and 2 select the first and
    // second entries.
    EXPECT_EQ (dialog.comboBoxMagnitudeUnits.getItemText (0), "Linear");
    EXPECT_EQ (dialog.comboBoxMagnitudeUnits.getItemId (0), 1);
    EXPECT_EQ (dialog.comboBoxPhaseUnits.getItemText (1), "Radians [rad]");
    EXPECT_EQ (dialog.comboBoxPhaseUnits.getItemId (1), 2);
    EXPECT_FALSE (dialog.comboBoxPhaseUnits.isTextEditable());
    EXPECT_EQ (dialog.labelDelimiter.getJustificationType(), juce::Justification (juce::Justification::centred));
    EXPECT_EQ (dialog.labelPhaseUnits.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (dialog.sliderTargetLevel.getMinimum(), 0.0);
    EXPECT_EQ (dialog.sliderTargetLevel.getMaximum(), 200.0);
    EXPECT_EQ (dialog.sliderTargetLevel.getInterval(), 0.1);
    EXPECT_EQ (dialog.sliderTargetLevel.getSliderStyle(), juce::Slider::IncDecButtons);
    EXPECT_EQ (dialog.sliderTargetLevel.getTextBoxPosition(), juce::Slider::TextBoxLeft);
    EXPECT_EQ (dialog.sliderTargetLevel.getTextBoxWidth(), 80);
    EXPECT_EQ (dialog.sliderTargetLevel.getTextBoxHeight(), 20);
    EXPECT_TRUE (dialog.sliderTargetLevel.isTextBoxEditable());
}

TEST (DialogImportSetup, TakesItsColoursFromThePaletteWhenBuilt)
{
    // Palette values are globals read when the dialog is built; they are saved here so that other
    // tests see the usual colours again.
    const auto savedOutline = palette::outline, savedBackground = palette::background;
    const auto savedAccent = palette::accent, savedAccentText = palette::accentText;
    palette::outline = 0xff010203;
    palette::background = 0xff040506;
    palette::accent = 0xff070809;
    palette::accentText = 0xff0a0b0c;

    Settings s;
    DialogImportSetup dialog (s.magnitudeUnit, s.phaseUnit, s.delimiter, nullptr, nullptr);

    // The globals are restored before the checks, so the checks show that the colours were copied
    // into the controls at construction.
    palette::outline = savedOutline;
    palette::background = savedBackground;
    palette::accent = savedAccent;
    palette::accentText = savedAccentText;

    EXPECT_EQ (dialog.labelDelimiter.findColour (juce::Label::outlineColourId), juce::Colour (0xff010203));
    EXPECT_EQ (dialog.labelDelimiter.findColour (juce::Label::backgroundColourId), juce::Colour (0xff040506));
    for (const auto id : { juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId })
        EXPECT_EQ (dialog.textButtonOk.findColour (id), juce::Colour (0xff070809));
    for (const auto id : { juce::TextButton::textColourOffId, juce::TextButton::textColourOnId })
        EXPECT_EQ (dialog.textButtonOk.findColour (id), juce::Colour (0xff0a0b0c));
}

TEST (DialogImportSetup, WritesEveryChangeThroughAtOnce)
{
    Settings s;
    s.magnitudeUnit = 1;
    s.phaseUnit = 2;
    s.delimiter = ",";
    s.targetLevel = 95.5;
    s.minimumPhase = true;
    // These are the other entries from the defaults, so the checks below show that the controls
    // took the caller's values.
    DialogImportSetup dialog (s.magnitudeUnit, s.phaseUnit, s.delimiter, &s.targetLevel, &s.minimumPhase);

    // The controls show the caller's settings.
    EXPECT_EQ (dialog.comboBoxMagnitudeUnits.getSelectedId(), 1);
    EXPECT_EQ (dialog.comboBoxPhaseUnits.getSelectedId(), 2);
    EXPECT_EQ (dialog.labelDelimiter.getText(), ",");
    EXPECT_EQ (dialog.sliderTargetLevel.getValue(), 95.5);
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.getToggleState());

    // sendNotificationSync runs the listener at once, so each value is written before the next
    // line checks it, and no message loop is needed.
    dialog.comboBoxMagnitudeUnits.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (s.magnitudeUnit, 2);
    dialog.comboBoxPhaseUnits.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (s.phaseUnit, 1);
    dialog.labelDelimiter.setText ("; ", juce::sendNotificationSync);
    EXPECT_EQ (s.delimiter, "; ");
    dialog.sliderTargetLevel.setValue (60.3, juce::sendNotificationSync);
    // The slider keeps values on its 0.1 interval, which may change the last bits of 60.3.
    EXPECT_DOUBLE_EQ (s.targetLevel, 60.3);
    dialog.toggleButtonMinimumPhase.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (s.minimumPhase);

    // The result stays 0 until a button requests one; OK requests 1, and a later Cancel replaces
    // it with 0.
    EXPECT_EQ (requestedDialogResult (dialog), 0);
    dialog.buttonClicked (&dialog.textButtonOk);
    EXPECT_EQ (requestedDialogResult (dialog), 1);
    // Cancel ends the run with 0, as the window's close button does.
    dialog.buttonClicked (&dialog.textButtonCancel);
    EXPECT_EQ (requestedDialogResult (dialog), 0);
}

TEST (DialogImportSetup, WithoutLevelAndOptionTheirControlsAreHiddenAndInert)
{
    Settings s;
    DialogImportSetup dialog (s.magnitudeUnit, s.phaseUnit, s.delimiter, nullptr, nullptr);

    EXPECT_FALSE (dialog.labelTargetLevel.isVisible());
    EXPECT_FALSE (dialog.sliderTargetLevel.isVisible());
    EXPECT_FALSE (dialog.toggleButtonMinimumPhase.isVisible());
    EXPECT_TRUE (dialog.labelDelimiter.isVisible());

    // With null pointers the level and option have nowhere to write, so s keeps 80.0 and false;
    // the delimiter, held by reference, still changes.
    dialog.sliderTargetLevel.setValue (10.0, juce::sendNotificationSync);
    dialog.toggleButtonMinimumPhase.setToggleState (true, juce::sendNotificationSync);
    dialog.labelDelimiter.setText (",", juce::sendNotificationSync);
    EXPECT_EQ (s.delimiter, ",");
    EXPECT_EQ (s.targetLevel, 80.0);
    EXPECT_FALSE (s.minimumPhase);
}

TEST (DialogImportSetup, PaintsTheAlertBackgroundOverItsOwnColour)
{
    Settings s;
    DialogImportSetup dialog (s.magnitudeUnit, s.phaseUnit, s.delimiter, nullptr, nullptr);

    // The look and feel gives the AlertWindow background alpha 0x80; the corner pixel is checked
    // for full opacity, which comes from the fill the dialog paints beneath it.
    juce::LookAndFeel_V4 lookAndFeel;
    const auto translucent = juce::Colour (0x80ffffff);
    lookAndFeel.setColour (juce::AlertWindow::backgroundColourId, translucent);
    dialog.setLookAndFeel (&lookAndFeel);

    juce::Image image (juce::Image::ARGB, dialog.getWidth(), dialog.getHeight(), true);
    {
        juce::Graphics g (image);
        // With true, the dialog and its children are drawn into the image.
        dialog.paintEntireComponent (g, true);
    }
    // The look and feel is detached before it is destroyed at the end of the test.
    dialog.setLookAndFeel (nullptr);

    // A corner outside every child: the translucent white over 0xff323e44.
    const auto expected = juce::Colour (0xff323e44).interpolatedWith (juce::Colours::white, 128.0f / 255.0f);
    // Point (200, 2) lies to the right of every child, which span x 12 to 192, and above the first
    // row at y 12, so only the background shows there.
    const auto pixel = image.getPixelAt (200, 2);
    EXPECT_EQ (pixel.getAlpha(), 255);
    // A tolerance of 2 per channel allows for rounding when the colours are blended.
    EXPECT_NEAR (pixel.getRed(), expected.getRed(), 2);
    EXPECT_NEAR (pixel.getGreen(), expected.getGreen(), 2);
    EXPECT_NEAR (pixel.getBlue(), expected.getBlue(), 2);
}

// A dialog on fresh measurement settings that shows a text file.
struct PreviewedDialog
{
    // The preview is built from the source's text, and &settings.columns receives the user's
    // column choice.
    explicit PreviewedDialog (const std::string& text)
    {
        source.text.append (text.data(), text.size());
        dialog.showPreview (measurementPreview (source), &settings.columns);
    }

    // Members are built in order, so settings and source exist before dialog takes references into
    // settings.
    ImportSettings settings;
    MeasurementSource source;
    DialogImportSetup dialog { settings.magnitudeUnit, settings.phaseUnit, settings.delimiter,
                               &settings.targetLevel, &settings.importAsMinimumPhase };

    // Reports whether the column controls are visible, and records a failure if any of the four
    // differs from the frequency box, since they are shown and hidden together.
    bool columnsShown() const
    {
        for (const auto* c : std::initializer_list<const juce::Component*> { &dialog.comboBoxFrequencyColumn, &dialog.comboBoxMagnitudeColumn,
                                                                             &dialog.comboBoxPhaseColumn, &dialog.labelPhaseColumn })
            if (c->isVisible() != dialog.comboBoxFrequencyColumn.isVisible())
                ADD_FAILURE() << c->getName() << " differs from the other column controls";
        return dialog.comboBoxFrequencyColumn.isVisible();
    }
};

TEST (DialogImportSetup, WithAPreviewItShowsWhatTheImportWillRead)
{
    // Three tab-separated columns under a header line: frequency, magnitude and phase come from
    // columns 1 to 3 without a column choice.
    PreviewedDialog d ("Freq(Hz)\tSPL(dB)\tPhase(degrees)\n20\t80\t10\n40\t81\t20\n");
    auto& dialog = d.dialog;

    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 0, 488, 348));
    // With a preview the delimiter label reads auto, and the summary starts with what was found:
    // "Found 3 columns separated by tabs".
    EXPECT_EQ (dialog.labelDelimiter.getText(), "auto");
    EXPECT_TRUE (dialog.labelFileHeader.isVisible());
    EXPECT_EQ (dialog.labelFileHeader.getText(), "File");
    EXPECT_TRUE (dialog.labelFileSummary.isVisible());
    const juce::String read ("2 points from 20 Hz to 40 Hz: frequency from column 1 (Freq(Hz)), magnitude from column 2 (SPL(dB)), "
                             "phase from column 3 (Phase(degrees)); 1 line skipped before the data.");
    EXPECT_EQ (dialog.labelFileSummary.getText(), "Found 3 columns separated by tabs.\n" + read);
    EXPECT_FALSE (d.columnsShown());
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.isEnabled());

    // A typed delimiter is used as typed; the summary follows every change.
    dialog.labelDelimiter.setText (",", juce::sendNotificationSync);
    // A comma finds no data, so the summary names the separator the lines actually use.
    EXPECT_EQ (dialog.labelFileSummary.getText(),
               "No data found with the delimiter \",\": the lines have 3 columns separated by tabs. Set the delimiter to auto.");
    dialog.labelDelimiter.setText ("\\t", juce::sendNotificationSync);
    // A typed "\t" reads the same data; the summary loses "Found" and quotes the delimiter as
    // typed.
    EXPECT_EQ (dialog.labelFileSummary.getText(), "3 columns separated by \"\\t\".\n" + read);
    dialog.comboBoxMagnitudeUnits.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (d.settings.magnitudeUnit, 1);
}

TEST (DialogImportSetup, AFileWithoutPhaseIsMinimumPhaseAndTheOptionIsLocked)
{
    // A quoted header line, then two space-separated columns: there is no phase to read.
    PreviewedDialog d ("\"Sens Factor =-1.5dB\"\n20 -2.1\n40 -1.0\n1000 0.0\n");
    auto& dialog = d.dialog;

    EXPECT_EQ (dialog.labelFileSummary.getText(),
               "Found 2 columns separated by spaces.\n3 points from 20 Hz to 1000 Hz: frequency from column 1, magnitude from "
               "column 2, no phase; 1 line skipped before the data.\n"
               "No phase: the minimum phase of the magnitude is used.");
    // Without phase the option is shown ticked and disabled, and phase units are disabled too.
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.getToggleState());
    EXPECT_FALSE (dialog.toggleButtonMinimumPhase.isEnabled());
    EXPECT_FALSE (dialog.comboBoxPhaseUnits.isEnabled());
    EXPECT_FALSE (d.columnsShown());

    // The option cannot be unticked; the user's own choice is kept underneath.
    dialog.toggleButtonMinimumPhase.setToggleState (false, juce::sendNotificationSync);
    // The user's untick still reaches importAsMinimumPhase, while the box stays ticked and locked.
    EXPECT_FALSE (d.settings.importAsMinimumPhase);

    // With another delimiter there is no such file any more: the option is free again.
    dialog.labelDelimiter.setText (";", juce::sendNotificationSync);
    // Under ";" the lines no longer give this two-column data, so the lock lifts and the box shows
    // the kept false.
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.isEnabled());
    EXPECT_FALSE (dialog.toggleButtonMinimumPhase.getToggleState());
    EXPECT_TRUE (dialog.comboBoxPhaseUnits.isEnabled());
}

TEST (DialogImportSetup, ATableOfMoreColumnsLetsTheUserChooseThemByName)
{
    // Five comma-separated columns, more than three, so the user picks the columns by name.
    PreviewedDialog d ("f,L dB,L deg,R dB,R deg\n20,1,2,3,4\n40,11,12,13,14\n");
    auto& dialog = d.dialog;

    ASSERT_TRUE (d.columnsShown());
    EXPECT_EQ (dialog.labelFrequencyColumn.getText(), "Frequency");
    EXPECT_EQ (dialog.comboBoxFrequencyColumn.getNumItems(), 5);
    // Items are labelled "n: header", so index 3 is column 4.
    EXPECT_EQ (dialog.comboBoxMagnitudeColumn.getItemText (3), "4: R dB");
    // The phase box has an extra first item, none, with id noPhaseColumnId, so there index 5 is
    // column 5.
    EXPECT_EQ (dialog.comboBoxPhaseColumn.getItemText (0), "none (minimum phase)");
    EXPECT_EQ (dialog.comboBoxPhaseColumn.getItemText (5), "5: R deg");
    // Frequency and magnitude start with no selection (id 0), and the summary asks for a choice.
    EXPECT_EQ (dialog.comboBoxFrequencyColumn.getSelectedId(), 0);
    EXPECT_EQ (dialog.comboBoxPhaseColumn.getSelectedId(), DialogImportSetup::noPhaseColumnId);
    EXPECT_EQ (dialog.labelFileSummary.getText(),
               "The lines have 5 columns separated by commas (f, L dB, L deg, R dB, R deg): choose the frequency, "
               "magnitude and phase columns in the import setup.");

    dialog.comboBoxFrequencyColumn.setSelectedId (1, juce::sendNotificationSync);
    dialog.comboBoxMagnitudeColumn.setSelectedId (4, juce::sendNotificationSync);
    // Phase column 0 means none, which locks the minimum-phase option as a file without phase
    // does.
    EXPECT_EQ (d.settings.columns, (ColumnChoice { 1, 4, 0 }));
    EXPECT_FALSE (dialog.toggleButtonMinimumPhase.isEnabled());
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.getToggleState());

    dialog.comboBoxPhaseColumn.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (d.settings.columns, (ColumnChoice { 1, 4, 5 }));
    // Choosing a phase column unlocks the option, which shows the kept false again.
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.isEnabled());
    EXPECT_FALSE (dialog.toggleButtonMinimumPhase.getToggleState());
    EXPECT_EQ (dialog.labelFileSummary.getText(),
               "Found 5 columns separated by commas.\n2 points from 20 Hz to 40 Hz: frequency from column 1 (f), magnitude from "
               "column 4 (R dB), phase from column 5 (R deg); 1 line skipped before the data.");

    // A delimiter under which the file has three columns or fewer drops the choice.
    dialog.labelDelimiter.setText ("\\t", juce::sendNotificationSync);
    // Under a tab the line is a single column, so the column controls hide and the choice resets
    // to ColumnChoice().
    EXPECT_FALSE (d.columnsShown());
    EXPECT_EQ (d.settings.columns, ColumnChoice());
}

// A data sheet whose unused columns are empty in some rows: every row whose
// chosen columns are numbers counts.
TEST (DialogImportSetup, TheColumnChoiceReadsRowsWhoseOtherColumnsAreEmpty)
{
    // The first two data rows leave Impedance and Phase empty; with only columns 1 and 2 chosen,
    // all four rows count.
    PreviewedDialog d ("Frequency,SPL,Impedance,Phase\n20.00,75.5,,\n100.00,80.1,,\n150.00,82.0,6.4,12.5\n200.00,83.0,6.1,10.0\n");
    auto& dialog = d.dialog;

    ASSERT_TRUE (d.columnsShown());
    dialog.comboBoxFrequencyColumn.setSelectedId (1, juce::sendNotificationSync);
    dialog.comboBoxMagnitudeColumn.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (dialog.labelFileSummary.getText(),
               "Found 4 columns separated by commas.\n4 points from 20 Hz to 200 Hz: frequency from column 1 (Frequency), "
               "magnitude from column 2 (SPL), no phase; 1 line skipped before the data.\n"
               "No phase: the minimum phase of the magnitude is used.");

    // The phase column is empty below 150 Hz: refused naming the first such row.
    dialog.comboBoxPhaseColumn.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (dialog.labelFileSummary.getText(), "Line 2: column 4 is empty.");
}

TEST (DialogImportSetup, AnImpulseResponseNeedsNoUnitsAndNoDelimiter)
{
    ImportSettings settings;
    MeasurementSource source;
    // 48 kHz, 4800 samples, 2 channels, 24-bit: 4800 / 48000 s gives the 100.0 ms in the summary.
    source.impulseResponse = ImpulseResponse { 48000.0, std::vector<double> (4800, 0.0), 2, 24, false };
    DialogImportSetup dialog (settings.magnitudeUnit, settings.phaseUnit, settings.delimiter, &settings.targetLevel,
                              &settings.importAsMinimumPhase);
    dialog.showPreview (measurementPreview (source), &settings.columns);

    EXPECT_EQ (dialog.labelFileSummary.getText(),
               "WAV impulse response: 48000 Hz, 24-bit, 2 channels (the first is read), 4800 samples (100.0 ms).");
    // A WAV has no text units and no delimiter, so those controls are disabled, and no column
    // choice is shown; the option and the level stay usable.
    EXPECT_FALSE (dialog.comboBoxMagnitudeUnits.isEnabled());
    EXPECT_FALSE (dialog.comboBoxPhaseUnits.isEnabled());
    EXPECT_FALSE (dialog.labelDelimiter.isEnabled());
    EXPECT_TRUE (dialog.toggleButtonMinimumPhase.isEnabled());
    EXPECT_TRUE (dialog.sliderTargetLevel.isEnabled());
    EXPECT_FALSE (dialog.comboBoxFrequencyColumn.isVisible());
}

} // namespace
} // namespace kelvo
