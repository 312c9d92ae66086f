// Files dropped on the main window or given on the command line: a project
// opens (after the question about a changed design), a measurement imports
// through the import setup dialog.
#include "EditorFixture.h"

#include "dialogs/DialogImportSetup.h"

namespace kelvo::test
{
namespace
{

class OpenFilesTest : public EditorTest
{
protected:
    // Runs the message loop until the condition holds (a drop opens its file
    // once the drop has ended).
    template <typename Condition>
    bool dispatchUntil (Condition condition)
    {
        for (int i = 0; i < 200 && ! condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return condition();
    }
};

TEST_F (OpenFilesTest, DropsOfOneProjectOrMeasurementAreTaken)
{
    struct Case { juce::StringArray files; bool taken; };
    const Case cases[] {
        { { "/d/a.firProj" }, true }, { { "/d/a.FIR" }, true }, { { "/d/m.frd" }, true },
        { { "/d/m.txt" }, true }, { { "/d/m.csv" }, true }, { { "/d/m.wav" }, true },
        { { "/d/picture.png" }, false }, { { "/d/no extension" }, false },
        { { "/d/a.firProj", "/d/b.firProj" }, false }, { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (main->isInterestedInFileDrag (c.files), c.taken) << c.files.joinIntoString (", ");
}

TEST_F (OpenFilesTest, DroppedProjectOpensAfterTheQuestion)
{
    const auto project = folder.getChildFile ("dropped.firProj");
    {
        DesignComponent writer;
        writer.design.nfft = 8192;
        writer.design.rebuildGrid();
        ASSERT_TRUE (writer.saveProject (project));
    }
    panel().comboBoxTargetMagnitude.setSelectedId (2, juce::sendNotificationSync);

    answer = "Cancel";
    main->filesDropped ({ project.getFullPathName() }, 10, 10);
    ASSERT_TRUE (dispatchUntil ([this] { return ! questions.empty(); }));
    EXPECT_EQ (questions[0].message, "Save changes to Untitled?");
    EXPECT_EQ (design().nfft, 4096u);

    answer = "Don't Save";
    main->filesDropped ({ project.getFullPathName() }, 10, 10);
    ASSERT_TRUE (dispatchUntil ([this] { return design().nfft == 8192u; }));
    EXPECT_EQ (questions.size(), 2u);
    EXPECT_EQ (main->getWindowTitle(), "dropped - Kelvo");
}

TEST_F (OpenFilesTest, DroppedMeasurementImportsThroughTheImportSetup)
{
    const auto measurement = syntheticMeasurement();
    juce::String delimiterOffered;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        if (auto* setup = dynamic_cast<DialogImportSetup*> (&content))
            delimiterOffered = setup->labelDelimiter.getText();
        return 1;
    };

    main->filesDropped ({ measurement.getFullPathName() }, 10, 10);
    ASSERT_TRUE (dispatchUntil ([&] { return ! design().inputData.fileName.empty(); }));
    EXPECT_EQ (design().inputData.fileName, measurement.getFullPathName().toStdString());
    EXPECT_EQ (panel().labelInputFile.getText(), measurement.getFullPathName());
    ASSERT_EQ (scripted.dialogs.size(), 1u);
    EXPECT_EQ (scripted.dialogs[0].title, "Import Setup");
    EXPECT_EQ (delimiterOffered, automaticDelimiter);
    EXPECT_EQ (main->getWindowTitle(), "*Untitled - Kelvo");
    EXPECT_TRUE (questions.empty());
}

// A measurement in a CSV file (as from the command line) is offered with the
// automatic delimiter, which finds its commas.
TEST_F (OpenFilesTest, CsvMeasurementImportsWithTheAutomaticDelimiter)
{
    const auto csv = folder.getChildFile ("measured.csv");
    juce::String text;
    for (int i = 0; i <= 100; ++i)
        text << (i * 240.0) << "," << (80.0 - i * 0.05) << "," << (-i * 1.5) << "\n";
    ASSERT_TRUE (csv.replaceWithText (text));

    juce::String delimiterOffered;
    scripted.onDialog = [&] (juce::Component& content, const juce::String&)
    {
        if (auto* setup = dynamic_cast<DialogImportSetup*> (&content))
            delimiterOffered = setup->labelDelimiter.getText();
        return 1;
    };
    main->openFile (csv);

    EXPECT_EQ (delimiterOffered, automaticDelimiter);
    EXPECT_TRUE (scripted.messages.empty());
    EXPECT_EQ (design().inputData.fileName, csv.getFullPathName().toStdString());
    EXPECT_GT (design().inputData.fi.size(), 100u);
}

// A project path that names nothing is refused with its message and
// changes nothing.
TEST_F (OpenFilesTest, MissingProjectIsReportedAndChangesNothing)
{
    main->openFile (folder.getChildFile ("gone.firProj"));
    ASSERT_EQ (scripted.messages.size(), 1u);
    EXPECT_EQ (scripted.messages[0].title, "Opening File");
    EXPECT_EQ (scripted.messages[0].text, "File does not exist: " + folder.getChildFile ("gone.firProj").getFullPathName());
    EXPECT_EQ (main->getWindowTitle(), "Untitled - Kelvo");
    EXPECT_FALSE (main->getHistory().canUndo());
}

} // namespace
} // namespace kelvo::test
