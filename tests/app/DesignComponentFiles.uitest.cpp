// The design panel's file operations, driven through the modal seam the way a
// user would answer the choosers, the import setup dialog and the messages.
#include "app/DesignComponent.h"

#include "design/FilterSummary.h"
#include "io/CoefficientExport.h"
#include "io/CoefficientFile.h"
#include "dialogs/DialogExportOptions.h"
#include "dialogs/DialogImportSetup.h"
#include "io/ProjectFile.h"
#include "io/SampleRateVariants.h"
#include "support/IoFixtures.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <limits>
#include <string>

namespace kelvo
{
namespace
{

struct Recorder final : DesignComponent::Listener
{
    int notifications = 0;
    void designChanged (DesignComponent*) override { ++notifications; }
};

class DesignComponentFiles : public ::testing::Test
{
protected:
    DesignComponentFiles() { panel.addListener (&recorder); }
    ~DesignComponentFiles() override { panel.removeListener (&recorder); }

    test::ScriptedModal modal;
    test::ScratchFolder scratch;
    DesignComponent panel;
    Recorder recorder;

    static DialogImportSetup& setupDialog (juce::Component& content)
    {
        return dynamic_cast<DialogImportSetup&> (content);
    }

    static DialogExportOptions& exportDialog (juce::Component& content)
    {
        return dynamic_cast<DialogExportOptions&> (content);
    }

    // The user presses a button of the export step.
    static int press (DialogExportOptions& dialog, juce::Button& button)
    {
        dialog.buttonClicked (&button);
        return requestedDialogResult (dialog);
    }

    // The example design, which boosts by 5 dB at its own sample rate.
    void openExample()
    {
        panel.loadProject (juce::File (KELVO_SOURCE_DIR).getChildFile ("examples/two_way_flat.firProj"));
        ASSERT_TRUE (modal.messages.empty());
    }

    void expectMessages (std::initializer_list<test::ShownMessage> expected)
    {
        ASSERT_EQ (modal.messages.size(), expected.size());
        auto shown = modal.messages.begin();
        for (const auto& m : expected)
        {
            EXPECT_EQ (shown->title, m.title);
            EXPECT_EQ (shown->text, m.text);
            ++shown;
        }
    }
};

TEST_F (DesignComponentFiles, ImportRunsTheSetupDialogAndTakesWhatTheUserLeftInIt)
{
    const auto file = scratch.write ("m.txt", std::string ("f,mag,phase\n0,1,0\n1000,0.5,0.5\n30000,0.25,1\n"));

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = setupDialog (content);
        EXPECT_TRUE (dialog.sliderTargetLevel.isVisible());
        EXPECT_EQ (dialog.labelDelimiter.getText(), "auto");
        EXPECT_EQ (dialog.labelFileSummary.getText(), "Found 3 columns separated by commas.\n3 points from 0 Hz to 30000 Hz: "
                                                      "frequency from column 1 (f), magnitude from column 2 (mag), phase from "
                                                      "column 3 (phase); 1 line skipped before the data.");
        dialog.labelDelimiter.setText (",", juce::sendNotificationSync);
        dialog.comboBoxMagnitudeUnits.setSelectedId (1, juce::sendNotificationSync);
        dialog.comboBoxPhaseUnits.setSelectedId (2, juce::sendNotificationSync);
        dialog.sliderTargetLevel.setValue (70.0, juce::sendNotificationSync);
        dialog.toggleButtonMinimumPhase.setToggleState (true, juce::sendNotificationSync);
        return 1;
    };
    panel.importMeasurement (file.getFullPathName());

    ASSERT_EQ (modal.dialogs.size(), 1u);
    const auto& dialog = modal.dialogs[0];
    EXPECT_EQ (dialog.title, "Import Setup");
    EXPECT_TRUE (dialog.escapeKeyCloses);
    EXPECT_TRUE (dialog.nativeTitleBar);
    EXPECT_TRUE (dialog.resizable);
    EXPECT_FALSE (dialog.cornerResizer);
    EXPECT_EQ (dialog.width, 488);
    EXPECT_EQ (dialog.height, 348);
    EXPECT_EQ (dialog.background, panel.getLookAndFeel().findColour (juce::AlertWindow::backgroundColourId));
    EXPECT_TRUE (modal.messages.empty());

    const auto& in = panel.design.inputData;
    EXPECT_EQ (in.fi, (Matrix { 0, 1000, 30000 }));
    EXPECT_EQ (in.mag_i, (Matrix { 1, 0.5, 0.25 }));
    EXPECT_EQ (in.phi_i, (Matrix { 0, 0.5, 1 }));
    EXPECT_EQ (in.refLevel, 70.0);
    EXPECT_TRUE (in.minimumPhase);
    EXPECT_EQ (in.fileName, file.getFullPathName().toStdString());
    EXPECT_EQ (recorder.notifications, 1);
    EXPECT_EQ (panel.design.filterResponse.coefficients.size(), panel.design.nfft);
}

// Cancel, or closing the dialog from its title bar (a result of 0), cancels
// the import: the design keeps its measurement, the field names it again and
// nothing is said. The same for a target curve.
TEST_F (DesignComponentFiles, ACancelledImportSetupLeavesTheDesignAsItWas)
{
    const auto good = scratch.write ("good.txt", std::string ("0\t1\t0\n1000\t0.5\t0\n30000\t0.25\t0\n"));
    const auto other = scratch.write ("other.txt", std::string ("0\t2\t0\n1000\t1\t0\n30000\t0.5\t0\n"));
    modal.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
    panel.importMeasurement (good.getFullPathName());
    ASSERT_EQ (panel.design.inputData.fileName, good.getFullPathName().toStdString());

    const std::function<int (DialogImportSetup&)> endings[] = {
        [] (DialogImportSetup& dialog)
        {
            dialog.buttonClicked (&dialog.textButtonCancel);
            return requestedDialogResult (dialog);
        },
        [] (DialogImportSetup&) { return 0; },   // the window's close button
    };
    for (const auto& end : endings)
    {
        const auto before = panel.design;
        const auto notifications = recorder.notifications;
        modal.onDialog = [&end] (juce::Component& content, const juce::String&)
        {
            auto& dialog = setupDialog (content);
            dialog.comboBoxMagnitudeUnits.setSelectedId (1, juce::sendNotificationSync);
            dialog.sliderTargetLevel.setValue (60.0, juce::sendNotificationSync);
            return end (dialog);
        };

        panel.labelInputFile.setText (other.getFullPathName(), juce::sendNotificationSync);

        EXPECT_EQ (panel.labelInputFile.getText(), good.getFullPathName());
        EXPECT_EQ (recorder.notifications, notifications);
        test::expectSameSettings (panel.design, before);
        EXPECT_EQ (panel.design.inputData.mag_i, before.inputData.mag_i);
    }

    // A target curve.
    auto& target = panel.design.targetResponse;
    target.userDefinedMagFreq = Matrix { 1, 2 };
    target.userDefinedMag = Matrix { 3, 4 };
    modal.fileAnswers = { scratch.write ("t.csv", std::string ("100,0\n1000,-6\n")) };
    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = setupDialog (content);
        dialog.buttonClicked (&dialog.textButtonCancel);
        return requestedDialogResult (dialog);
    };
    EXPECT_FALSE (panel.readTargetMagnitudeCsv (target));
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 1, 2 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 3, 4 }));
    EXPECT_TRUE (modal.messages.empty());
}

TEST_F (DesignComponentFiles, ARefusedImportShowsItsMessageAfterTheDialogAndChangesNothing)
{
    const auto before = panel.design;
    const auto repeated = scratch.write ("repeated.txt", std::string ("20\t80\t0\n40\t80\t0\n40\t81\t0\n"));
    std::vector<juce::String> summaries;
    modal.onDialog = [&summaries] (juce::Component& content, const juce::String&)
    {
        auto& dialog = setupDialog (content);
        summaries.push_back (dialog.labelFileSummary.isVisible() ? dialog.labelFileSummary.getText() : juce::String ("(none)"));
        EXPECT_EQ (dialog.getWidth(), dialog.labelFileSummary.isVisible() ? 488 : 204);
        return 1;
    };

    panel.importMeasurement (scratch.file ("missing.frd").getFullPathName());
    panel.importMeasurement (repeated.getFullPathName());

    const juce::String notRising ("Line 3: the frequency 40 Hz does not rise above the 40 Hz before it. "
                                  "The frequencies must rise from line to line.");
    EXPECT_EQ (modal.dialogs.size(), 2u);
    expectMessages ({ { "Importing File", "File does not exist: " + scratch.file ("missing.frd").getFullPathName() },
                      { "Importing File", notRising } });
    EXPECT_EQ (summaries, (std::vector<juce::String> { "(none)", notRising }));
    EXPECT_EQ (recorder.notifications, 0);
    test::expectSameSettings (panel.design, before);
}

// After a refused import the input file field names the measurement the
// design still holds: the one imported before, or nothing.
TEST_F (DesignComponentFiles, ARefusedImportShowsTheMeasurementTheDesignHolds)
{
    const auto missing = scratch.file ("missing.frd").getFullPathName();
    const auto unreadable = scratch.write ("text.frd", std::string ("no numbers here\n")).getFullPathName();
    modal.onDialog = [] (juce::Component&, const juce::String&) { return 1; };   // OK

    // Typed into the field, with no measurement yet.
    panel.labelInputFile.setText (missing, juce::sendNotificationSync);
    ASSERT_EQ (modal.messages.size(), 1u);
    EXPECT_EQ (panel.labelInputFile.getText(), "");

    const auto good = scratch.write ("good.txt", std::string ("0\t1\t0\n1000\t0.5\t0\n30000\t0.25\t0\n"));
    panel.labelInputFile.setText (good.getFullPathName(), juce::sendNotificationSync);
    ASSERT_EQ (panel.design.inputData.fileName, good.getFullPathName().toStdString());
    const auto notificationsAfterGood = recorder.notifications;

    // Typed, and chosen with Load: each refused, each leaving the good one.
    for (const auto& refused : { missing, unreadable })
    {
        panel.labelInputFile.setText (refused, juce::sendNotificationSync);
        EXPECT_EQ (panel.labelInputFile.getText(), good.getFullPathName()) << refused;

        modal.fileAnswers.push_back (juce::File (refused));
        panel.buttonClicked (&panel.textButtonLoad);
        EXPECT_EQ (panel.labelInputFile.getText(), good.getFullPathName()) << refused;
    }
    EXPECT_EQ (modal.messages.size(), 5u);
    EXPECT_EQ (recorder.notifications, notificationsAfterGood);
    EXPECT_EQ (panel.design.inputData.fileName, good.getFullPathName().toStdString());
}

// A long path in the input file field shows its end, the file's name, and
// the whole path as the field's tooltip.
TEST_F (DesignComponentFiles, ALongPathShowsTheFileNameWithTheWholePathAsTooltip)
{
    const auto deep = scratch.file ("measurements of the living room/left speaker/first position/two metres");
    ASSERT_TRUE (deep.createDirectory());
    const auto file = deep.getChildFile ("speaker_left_measurement.txt");
    ASSERT_TRUE (file.replaceWithText ("0\t1\t0\n1000\t0.5\t0\n30000\t0.25\t0\n"));
    panel.setSize (DesignComponent::minimumWidth, DesignComponent::minimumHeight);
    modal.onDialog = [] (juce::Component&, const juce::String&) { return 1; };

    panel.labelInputFile.setText (file.getFullPathName(), juce::sendNotificationSync);

    ASSERT_EQ (panel.design.inputData.fileName, file.getFullPathName().toStdString());
    EXPECT_EQ (panel.labelInputFile.getText(), file.getFullPathName());
    EXPECT_EQ (panel.labelInputFile.getTooltip(), file.getFullPathName());
    const auto shown = panel.labelInputFile.shownText();
    EXPECT_NE (shown, file.getFullPathName());
    EXPECT_TRUE (shown.endsWith ("/speaker_left_measurement.txt")) << shown;
}

TEST_F (DesignComponentFiles, AMagnitudeOnlyFileImportsAsMinimumPhase)
{
    const auto file = scratch.write ("calibration.txt", std::string ("\"Sens Factor =-1.5dB\"\n20 -2.1\n1000 0.0\n20000 -3\n"));
    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = setupDialog (content);
        EXPECT_TRUE (dialog.toggleButtonMinimumPhase.getToggleState());
        EXPECT_FALSE (dialog.toggleButtonMinimumPhase.isEnabled());
        return 1;
    };
    panel.importMeasurement (file.getFullPathName());

    EXPECT_TRUE (modal.messages.empty());
    const auto& in = panel.design.inputData;
    EXPECT_TRUE (in.minimumPhase);
    EXPECT_EQ (in.fi, (Matrix { 0, 20, 1000, 20000, 24000 + 11.71875, 24000 + 23.4375 }));
    EXPECT_EQ (in.phi_i, Matrix (1, 6, 0.0));
    EXPECT_EQ (recorder.notifications, 1);
}

TEST_F (DesignComponentFiles, ATableOfMoreColumnsIsImportedFromTheColumnsTheUserChose)
{
    const auto file = scratch.write ("table.txt", std::string ("Freq\tSPL\tPhase\tCoherence\n20\t80\t10\t0.9\n40\t81\t20\t0.95\n"));

    // Without a choice the file is refused once the dialog has closed with OK.
    modal.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
    panel.importMeasurement (file.getFullPathName());
    expectMessages ({ { "Importing File", "The lines have 4 columns separated by tabs (Freq, SPL, Phase, Coherence): "
                                          "choose the frequency, magnitude and phase columns in the import setup." } });
    EXPECT_EQ (recorder.notifications, 0);

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = setupDialog (content);
        dialog.comboBoxFrequencyColumn.setSelectedId (1, juce::sendNotificationSync);
        dialog.comboBoxMagnitudeColumn.setSelectedId (2, juce::sendNotificationSync);
        dialog.comboBoxPhaseColumn.setSelectedId (3, juce::sendNotificationSync);
        dialog.buttonClicked (&dialog.textButtonOk);
        return requestedDialogResult (dialog);
    };
    panel.importMeasurement (file.getFullPathName());

    EXPECT_EQ (modal.messages.size(), 1u);
    const auto& in = panel.design.inputData;
    EXPECT_EQ (in.fi, (Matrix { 0, 20, 40, 24000 + 11.71875, 24000 + 23.4375 }));
    EXPECT_NEAR (in.phi_i[2], 20.0 * juce::MathConstants<double>::pi / 180.0, 1e-12);
    EXPECT_FALSE (in.minimumPhase);
    EXPECT_EQ (recorder.notifications, 1);
}

TEST_F (DesignComponentFiles, OpeningAProjectShowsItAndRecomputes)
{
    DesignDocument saved;
    saved.fs = 44100.0;
    saved.nfft = 1024;
    saved.rebuildGrid();
    saved.inputData.fileName = "/measurements/woofer.frd";
    saved.inputData.shift = -3000;          // clamped to -1024 when loaded
    saved.inputData.windowType = 2;
    saved.targetResponse.targetMagnitude = 2;
    saved.filterResponse.windowLength = 512;
    const auto file = scratch.file ("p.firProj");
    ASSERT_FALSE (ProjectFile::save (saved, file));

    panel.loadProject (file);

    EXPECT_TRUE (modal.messages.empty());
    EXPECT_EQ (recorder.notifications, 1);
    EXPECT_EQ (panel.design.nfft, 1024u);
    EXPECT_EQ (panel.design.inputData.shift, -1024);
    EXPECT_EQ (panel.design.projectFile, file.getFullPathName().toStdString());
    EXPECT_EQ (panel.comboBoxNfft.getText(), "1024");
    EXPECT_EQ (panel.labelFs.getText(), "44100");
    EXPECT_EQ (panel.labelInputFile.getText(), "/measurements/woofer.frd");
    EXPECT_EQ (panel.sliderShift.getValue(), -1024.0);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 512.0);
    EXPECT_EQ (panel.comboBoxWindow.getSelectedId(), 2);
    EXPECT_EQ (panel.comboBoxTargetMagnitude.getSelectedId(), 2);
    EXPECT_EQ (panel.design.filterResponse.coefficients.size(), 1024u);
}

TEST_F (DesignComponentFiles, ARefusedProjectShowsItsMessageAndChangesNothing)
{
    const auto newer = scratch.write ("newer.firProj", juce::String ("{ \"Kelvo Version\": \"1.1.0\", \"fs\": 44100, \"NFFT\": 1024 }"));
    const auto broken = scratch.write ("broken.firProj", juce::String ("{ \"Kelvo Version\": \"1.0.0\", \"fs\": 44100, \"NFFT\": 1000 }"));
    const auto before = panel.design;

    panel.loadProject (scratch.file ("missing.firProj"));
    panel.loadProject (newer);
    panel.loadProject (broken);

    expectMessages ({ { "Opening File", "File does not exist: " + scratch.file ("missing.firProj").getFullPathName() },
                      { "Opening File", "This file was made with a newer version. Please update your Kelvo app." },
                      { "Opening File", "This is not a valid file." } });
    EXPECT_EQ (recorder.notifications, 0);
    test::expectSameSettings (panel.design, before);
    EXPECT_EQ (panel.comboBoxNfft.getText(), "4096");
}

TEST_F (DesignComponentFiles, SavingWritesTheProjectOrReportsWhyNot)
{
    const auto file = scratch.file ("p.firProj");
    EXPECT_TRUE (panel.saveProject (file));
    EXPECT_EQ (file.loadFileAsString(), ProjectFile::toText (panel.design));

    EXPECT_FALSE (panel.saveProject (scratch.file ("missing").getChildFile ("p.firProj")));
    ASSERT_EQ (modal.messages.size(), 1u);
    EXPECT_EQ (modal.messages[0].title, "Saving File");
    EXPECT_TRUE (modal.messages[0].text.startsWith ("Could not open file for writing. "));
    EXPECT_EQ (recorder.notifications, 0);
}

TEST_F (DesignComponentFiles, TargetCurvesComeFromTheChosenCsvAfterTheSetupDialog)
{
    const auto commas = scratch.write ("t.csv", std::string ("f,mag,phase\n100,0,0\n1000,-6,45\n"));
    const auto tabs = scratch.write ("t.txt", std::string ("100\t0\t10\n1000\t-6\t20\n"));

    modal.fileAnswers = { commas, tabs };
    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = setupDialog (content);
        EXPECT_FALSE (dialog.sliderTargetLevel.isVisible());
        EXPECT_FALSE (dialog.toggleButtonMinimumPhase.isVisible());
        if (dialog.labelDelimiter.getText() != "auto")
            ADD_FAILURE() << "a CSV import starts with the automatic delimiter";
        EXPECT_EQ (dialog.labelFileSummary.getText(),
                   "Found 3 columns separated by commas.\n2 lines of three numbers: frequency, magnitude and phase.");
        EXPECT_FALSE (dialog.comboBoxFrequencyColumn.isVisible());
        return 1;
    };
    EXPECT_TRUE (panel.readTargetMagnitudeCsv (panel.design.targetResponse));

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        setupDialog (content).labelDelimiter.setText ("\\t", juce::sendNotificationSync);
        return 1;
    };
    panel.readTargetPhaseCsv();

    ASSERT_EQ (modal.choosers.size(), 2u);
    for (const auto& chooser : modal.choosers)
    {
        EXPECT_EQ (chooser.title, "Select CSV file...");
        EXPECT_EQ (chooser.patterns, "*.csv");
        EXPECT_FALSE (chooser.save);
    }
    ASSERT_EQ (modal.dialogs.size(), 2u);
    EXPECT_EQ (modal.dialogs[1].title, "Import Setup");
    EXPECT_TRUE (modal.dialogs[1].escapeKeyCloses);

    const auto& target = panel.design.targetResponse;
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 100, 1000 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 0, -6 }));
    EXPECT_EQ (target.userDefinedPhiFreq, (Matrix { 100, 1000 }));
    EXPECT_EQ (target.userDefinedPhi, (Matrix { 10, 20 }));
    // The magnitude curve is read for the target magnitude dialog, whose OK
    // recalculates; the phase curve recalculates at once.
    EXPECT_EQ (recorder.notifications, 1);
    EXPECT_TRUE (modal.messages.empty());
}

TEST_F (DesignComponentFiles, ACancelledOrRefusedCsvReadsNothing)
{
    auto& target = panel.design.targetResponse;
    target.userDefinedMagFreq = Matrix { 1, 2 };
    target.userDefinedMag = Matrix { 3, 4 };

    modal.fileAnswers = { juce::File(), scratch.file ("missing.csv") };
    modal.onDialog = [] (juce::Component&, const juce::String&) { return 1; };   // OK
    EXPECT_FALSE (panel.readTargetMagnitudeCsv (target));
    EXPECT_TRUE (modal.dialogs.empty());
    EXPECT_FALSE (panel.readTargetMagnitudeCsv (target));

    expectMessages ({ { "Importing CSV File", "File does not exist: " + scratch.file ("missing.csv").getFullPathName() } });
    EXPECT_EQ (recorder.notifications, 0);
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 1, 2 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 3, 4 }));
}

TEST_F (DesignComponentFiles, ExportWritesTheCurrentCoefficients)
{
    panel.recompute (true);
    const auto file = scratch.write ("filter.txt", std::string (200000, '9'));
    modal.fileAnswers = { file, juce::File() };

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        return press (dialog, dialog.textButtonExport);
    };
    panel.exportCoefficients();
    panel.exportCoefficients(); // cancelled

    ASSERT_EQ (modal.choosers.size(), 2u);
    EXPECT_EQ (modal.choosers[0].title, "Export to file...");
    EXPECT_EQ (modal.choosers[0].patterns, "");
    EXPECT_TRUE (modal.choosers[0].save);
    EXPECT_TRUE (modal.choosers[0].warnAboutOverwriting);
    EXPECT_TRUE (modal.messages.empty());
    EXPECT_EQ (recorder.notifications, 1);

    juce::MemoryBlock written;
    file.loadFileAsData (written);
    EXPECT_EQ (written.toString().toStdString(), coefficientText (panel.design.filterResponse.coefficients));
    EXPECT_EQ (panel.design.filterResponse.coefficients.size(), 4096u);
}

TEST_F (DesignComponentFiles, ANonFiniteFilterIsNotExported)
{
    panel.design.filterResponse.coefficients[7] = std::numeric_limits<double>::quiet_NaN();
    const auto file = scratch.file ("filter.txt");
    modal.fileAnswers = { file };

    panel.exportCoefficients();

    expectMessages ({ { "Exporting File", "The filter contains values that are not numbers. "
                                          "Check the measurement, the target and the filter settings." } });
    EXPECT_FALSE (file.exists());
}

TEST_F (DesignComponentFiles, ExportStepOffersTheBitDepthAndNormalisationAndChangesOnlyTheFile)
{
    openExample();
    const auto coefficients = panel.design.filterResponse.coefficients;
    const auto shownGain = panel.labelPeakGain.getText();
    const auto file = scratch.file ("filter.wav");
    modal.fileAnswers = { file };

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        EXPECT_EQ (dialog.labelFormat.getText(), "Format: WAV, mono");
        EXPECT_TRUE (dialog.comboBoxBitDepth.isVisible());
        EXPECT_EQ (dialog.comboBoxBitDepth.getSelectedId(), 32);
        EXPECT_EQ (dialog.toggleNormalise.getButtonText(), "Normalise to 0 dB peak gain");
        EXPECT_FALSE (dialog.toggleNormalise.getToggleState());
        EXPECT_EQ (dialog.labelGain.getText(), "Peak gain +5.05 dB at 53 Hz\nLargest coefficient 0.9461");
        EXPECT_TRUE (dialog.toggleRates.empty());

        dialog.comboBoxBitDepth.setSelectedId (24, juce::sendNotificationSync);
        dialog.toggleNormalise.setToggleState (true, juce::sendNotificationSync);
        return press (dialog, dialog.textButtonExport);
    };
    panel.exportCoefficients();

    ASSERT_EQ (modal.dialogs.size(), 1u);
    EXPECT_EQ (modal.dialogs[0].title, "Export Options");
    EXPECT_TRUE (modal.messages.empty());

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    std::unique_ptr<juce::AudioFormatReader> reader (
        juce::WavAudioFormat().createReaderFor (new juce::MemoryInputStream (bytes, false), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    juce::AudioBuffer<float> samples (1, static_cast<int> (reader->lengthInSamples));
    reader->read (&samples, 0, samples.getNumSamples(), 0, true, false);
    Matrix read (1, static_cast<std::size_t> (samples.getNumSamples()));
    for (std::size_t i = 0; i < read.size(); ++i)
        read[i] = samples.getSample (0, static_cast<int> (i));
    EXPECT_NEAR (summariseFilter (read, 48000.0, false).peakGainDb, 0.0, 0.01);

    // The design and what the panel shows of it are as before.
    EXPECT_EQ (panel.design.filterResponse.coefficients, coefficients);
    EXPECT_EQ (panel.labelPeakGain.getText(), shownGain);
}

TEST_F (DesignComponentFiles, ExportStepOfATextFileHasNoBitDepthAndCancelWritesNothing)
{
    panel.recompute (true);
    const auto file = scratch.file ("filter.txt");
    modal.fileAnswers = { file };

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        EXPECT_EQ (dialog.labelFormat.getText(), "Format: Text, one coefficient per line");
        EXPECT_FALSE (dialog.comboBoxBitDepth.isVisible());
        EXPECT_FALSE (dialog.labelBitDepth.isVisible());
        dialog.toggleNormalise.setToggleState (true, juce::sendNotificationSync);
        return press (dialog, dialog.textButtonCancel);
    };
    panel.exportCoefficients();

    EXPECT_EQ (modal.dialogs.size(), 1u);
    EXPECT_TRUE (modal.messages.empty());
    EXPECT_FALSE (file.exists());
}

TEST_F (DesignComponentFiles, AnIntegerWavPastFullScaleIsRefusedWithAMessage)
{
    panel.recompute (true);
    panel.design.filterResponse.coefficients[100] = -1.5;
    const auto file = scratch.file ("filter.wav");
    modal.fileAnswers = { file };

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        dialog.comboBoxBitDepth.setSelectedId (16, juce::sendNotificationSync);
        return press (dialog, dialog.textButtonExport);
    };
    panel.exportCoefficients();

    expectMessages ({ { "Exporting File", "The filter's largest coefficient is 1.5000, beyond the full scale of a "
                                          "16-bit WAV file, so the file would clip. Export it normalised to 0 dB peak "
                                          "gain, or as a 32-bit float WAV file." } });
    EXPECT_FALSE (file.exists());
}

// "Write a configuration for" in the export step: offered for WAV files,
// none by default; a convolver chosen writes its configuration beside the
// file, with the filter on Left and Right when "Stereo" is ticked.
TEST_F (DesignComponentFiles, TheExportStepWritesTheChosenConvolversConfiguration)
{
    openExample();
    const auto file = scratch.file ("room.wav");
    modal.fileAnswers = { file, scratch.file ("plain.txt") };

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        if (! dialog.comboBoxBitDepth.isVisible())
        {
            EXPECT_FALSE (dialog.comboBoxConfiguration.isVisible());   // a text file: no configuration
            return press (dialog, dialog.textButtonExport);
        }
        EXPECT_TRUE (dialog.comboBoxConfiguration.isVisible());
        EXPECT_EQ (dialog.labelConfiguration.getText(), "Write a configuration for");
        EXPECT_EQ (dialog.comboBoxConfiguration.getText(), "None");
        EXPECT_FALSE (dialog.toggleStereo.isEnabled());
        juce::StringArray shown;
        for (int i = 0; i < dialog.comboBoxConfiguration.getNumItems(); ++i)
            shown.add (dialog.comboBoxConfiguration.getItemText (i));
        EXPECT_EQ (shown, (juce::StringArray { "None", "PipeWire (filter-chain)", "CamillaDSP", "jconvolver and fconvolver",
                                               "BruteFIR", "Equalizer APO" }));
        dialog.comboBoxConfiguration.setSelectedItemIndex (3, juce::sendNotificationSync);
        EXPECT_TRUE (dialog.toggleStereo.isEnabled());
        dialog.toggleStereo.setToggleState (true, juce::sendNotificationSync);
        return press (dialog, dialog.textButtonExport);
    };
    panel.exportCoefficients();
    panel.exportCoefficients();

    EXPECT_TRUE (modal.messages.empty());
    EXPECT_TRUE (file.existsAsFile());
    EXPECT_TRUE (scratch.file ("plain.txt").existsAsFile());
    const auto configuration = scratch.file ("room.jconvolver.conf").loadFileAsString();
    EXPECT_TRUE (configuration.contains ("/impulse/read  1 1  1  0  0  0  1  " + file.getFullPathName() + "\n")) << configuration;
    EXPECT_TRUE (configuration.contains ("/impulse/read  2 2  1  0  0  0  1  " + file.getFullPathName() + "\n")) << configuration;
    EXPECT_FALSE (scratch.file ("plain.jconvolver.conf").exists());
}

TEST_F (DesignComponentFiles, ExportForSeveralSampleRatesWritesTheTickedRates)
{
    openExample();
    const auto before = panel.design.filterResponse.coefficients;
    modal.fileAnswers = { scratch.file ("filter.f64") };

    modal.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        EXPECT_EQ (dialog.labelFormat.getText(), "Format: Raw 64-bit float, little-endian");
        EXPECT_TRUE (dialog.labelRates.isVisible());

        juce::StringArray shown;
        for (auto& toggle : dialog.toggleRates)
        {
            shown.add (toggle->getButtonText());
            EXPECT_TRUE (toggle->getToggleState());
        }
        EXPECT_EQ (shown, (juce::StringArray { "44100 Hz", "48000 Hz", "88200 Hz", "96000 Hz", "176400 Hz", "192000 Hz" }));

        // With nothing ticked there is nothing to export.
        for (auto& toggle : dialog.toggleRates)
            toggle->setToggleState (false, juce::sendNotificationSync);
        EXPECT_FALSE (dialog.textButtonExport.isEnabled());

        dialog.toggleRates[3]->setToggleState (true, juce::sendNotificationSync);
        dialog.toggleRates[1]->setToggleState (true, juce::sendNotificationSync);
        return press (dialog, dialog.textButtonExport);
    };
    panel.exportForSeveralSampleRates();

    ASSERT_EQ (modal.choosers.size(), 1u);
    EXPECT_EQ (modal.choosers[0].title, "Export for Several Sample Rates...");
    ASSERT_EQ (modal.dialogs.size(), 1u);
    EXPECT_EQ (modal.dialogs[0].title, "Export for Several Sample Rates");
    EXPECT_TRUE (modal.messages.empty());
    EXPECT_TRUE (modal.alertWindows.empty());
    EXPECT_EQ (scratch.fileNames(), (juce::StringArray { "filter_48000.f64", "filter_96000.f64" }));

    for (const double rate : { 48000.0, 96000.0 })
    {
        const auto atRate = designForRate (panel.design, rate);
        const auto expected = encodeFilter (atRate.filterResponse.coefficients, rate, { CoefficientFormat::rawFloat64, false, {}, false });
        juce::MemoryBlock written;
        fileForRate (scratch.file ("filter.f64"), rate).loadFileAsData (written);
        EXPECT_EQ (written, expected.value()) << rate;
    }
    EXPECT_EQ (panel.design.fs, 48000.0);
    EXPECT_EQ (panel.design.filterResponse.coefficients, before);

    // Files that exist are listed before they are replaced.
    const auto existing = scratch.write ("filter_96000.f64", std::string ("old"));
    modal.fileAnswers = { scratch.file ("filter.f64"), scratch.file ("filter.f64") };
    juce::StringArray listed;
    bool confirm = false;
    modal.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        auto& dialog = exportDialog (content);
        listed.add (dialog.labelReplaces.getText());
        dialog.toggleRates[1]->setToggleState (false, juce::sendNotificationSync);
        listed.add (dialog.labelReplaces.getText());
        dialog.toggleRates[3]->setToggleState (false, juce::sendNotificationSync);
        listed.add (dialog.labelReplaces.getText());
        dialog.toggleRates[3]->setToggleState (true, juce::sendNotificationSync);
        return press (dialog, confirm ? dialog.textButtonExport : dialog.textButtonCancel);
    };
    panel.exportForSeveralSampleRates();
    EXPECT_EQ (existing.loadFileAsString(), "old");
    EXPECT_EQ (listed, (juce::StringArray { "Replaces existing files:\nfilter_48000.f64, filter_96000.f64",
                                            "Replaces existing files:\nfilter_96000.f64", "" }));

    confirm = true;
    panel.exportForSeveralSampleRates();
    EXPECT_NE (existing.loadFileAsString(), "old");
    EXPECT_TRUE (modal.alertWindows.empty());
}

} // namespace
} // namespace kelvo
