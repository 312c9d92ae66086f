// The design panel's file operations, driven through the modal seam the way a
// user would answer the choosers, the import setup dialog and the messages.
#include "app/DesignComponent.h"

#include "io/CoefficientFile.h"
#include "io/DialogImportSetup.h"
#include "io/ProjectFile.h"
#include "support/IoFixtures.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>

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
        EXPECT_EQ (dialog.labelDelimiter.getText(), "\\t");
        dialog.labelDelimiter.setText (",", juce::sendNotificationSync);
        dialog.comboBoxMagnitudeUnits.setSelectedId (1, juce::sendNotificationSync);
        dialog.comboBoxPhaseUnits.setSelectedId (2, juce::sendNotificationSync);
        dialog.sliderTargetLevel.setValue (70.0, juce::sendNotificationSync);
        dialog.toggleButtonMinimumPhase.setToggleState (true, juce::sendNotificationSync);
        return 0; // closed by its title-bar button: the settings still count
    };
    panel.importMeasurement (file.getFullPathName());

    ASSERT_EQ (modal.dialogs.size(), 1u);
    const auto& dialog = modal.dialogs[0];
    EXPECT_EQ (dialog.title, "Import Setup");
    EXPECT_FALSE (dialog.escapeKeyCloses);
    EXPECT_TRUE (dialog.nativeTitleBar);
    EXPECT_TRUE (dialog.resizable);
    EXPECT_FALSE (dialog.cornerResizer);
    EXPECT_EQ (dialog.width, 204);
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

TEST_F (DesignComponentFiles, ARefusedImportShowsItsMessageAfterTheDialogAndChangesNothing)
{
    const auto before = panel.design;
    panel.importMeasurement (scratch.file ("missing.frd").getFullPathName());

    EXPECT_EQ (modal.dialogs.size(), 1u);
    expectMessages ({ { "Importing File", "File does not exist" } });
    EXPECT_EQ (recorder.notifications, 0);
    test::expectSameSettings (panel.design, before);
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
    EXPECT_EQ (panel.labelFs.getText(), "44100.0");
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

    expectMessages ({ { "Opening File", "File does not exist" },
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
        if (dialog.labelDelimiter.getText() != ",")
            ADD_FAILURE() << "a CSV import starts with the comma";
        return 1;
    };
    panel.readTargetMagnitudeCsv();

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
    EXPECT_FALSE (modal.dialogs[1].escapeKeyCloses);

    const auto& target = panel.design.targetResponse;
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 100, 1000 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 0, -6 }));
    EXPECT_EQ (target.userDefinedPhiFreq, (Matrix { 100, 1000 }));
    EXPECT_EQ (target.userDefinedPhi, (Matrix { 10, 20 }));
    EXPECT_EQ (recorder.notifications, 2);
    EXPECT_TRUE (modal.messages.empty());
}

TEST_F (DesignComponentFiles, ACancelledOrRefusedCsvStillRecomputes)
{
    auto& target = panel.design.targetResponse;
    target.userDefinedMagFreq = Matrix { 1, 2 };
    target.userDefinedMag = Matrix { 3, 4 };

    modal.fileAnswers = { juce::File(), scratch.file ("missing.csv") };
    panel.readTargetMagnitudeCsv();
    EXPECT_TRUE (modal.dialogs.empty());
    panel.readTargetMagnitudeCsv();

    expectMessages ({ { "Importing CSV File", "File does not exist" } });
    EXPECT_EQ (recorder.notifications, 2);
    EXPECT_EQ (target.userDefinedMagFreq, (Matrix { 1, 2 }));
    EXPECT_EQ (target.userDefinedMag, (Matrix { 3, 4 }));
}

TEST_F (DesignComponentFiles, ExportWritesTheCurrentCoefficients)
{
    panel.recompute (true);
    const auto file = scratch.write ("filter.txt", std::string (200000, '9'));
    modal.fileAnswers = { file, juce::File() };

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

} // namespace
} // namespace kelvo
