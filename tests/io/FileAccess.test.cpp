// Every reader refuses at once what it could never finish reading: devices,
// pipes and files larger than its bound.
#include "io/FileAccess.h"

#include "support/IoFixtures.h"
#include "io/ImportSettings.h"
#include "io/MeasurementImport.h"
#include "io/ProjectFile.h"
#include "io/TargetCsv.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

struct Reader
{
    const char* name;
    std::function<MaybeFailure (DesignDocument&, const juce::File&)> read;
    juce::int64 bound;
    Failure refusal;
};

const Reader readers[] = {
    { "measurement",
      [] (DesignDocument& d, const juce::File& f) { return importMeasurementFile (d, f.getFullPathName(), ImportSettings::forMeasurement()); },
      maximumTextFileSize, { "Importing File", "Failed to open." } },
    { "magnitude CSV",
      [] (DesignDocument& d, const juce::File& f) { return readTargetMagnitudeCsv (d.targetResponse, f, ",", 2); },
      maximumTextFileSize, { "Importing CSV File", "Failed to open." } },
    { "phase CSV",
      [] (DesignDocument& d, const juce::File& f) { return readTargetPhaseCsv (d.targetResponse, f, ",", 1); },
      maximumTextFileSize, { "Importing CSV File", "Failed to open." } },
    { "project",
      [] (DesignDocument& d, const juce::File& f) { return ProjectFile::load (d, f); },
      ProjectFile::maximumFileSize, { "Opening File", "This is not a valid file." } },
};

// A file of the given size that takes no room on disk; its bytes read as 0.
juce::File sparseFile (const juce::File& file, juce::int64 size)
{
    file.create();
    EXPECT_EQ (::truncate (file.getFullPathName().toRawUTF8(), static_cast<off_t> (size)), 0);
    return file;
}

TEST (FileAccess, ReadersRefuseDevicesPipesAndFilesPastTheirBound)
{
    ScratchFolder scratch;
    const auto pipe = scratch.file ("pipe");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    for (const auto& reader : readers)
    {
        const std::pair<juce::File, const char*> inputs[] = {
            { juce::File ("/dev/zero"), "an endless device" },
            { pipe, "a pipe nobody writes" },
            { sparseFile (scratch.file ("large"), reader.bound + 1), "one byte past the bound" },
        };

        for (const auto& [file, what] : inputs)
        {
            SCOPED_TRACE (std::string (reader.name) + ", " + what);
            DesignDocument design;
            design.inputData.fileName = "/earlier/measurement.frd";
            design.targetResponse.userDefinedMag = Matrix { 1.0, 2.0 };
            design.targetResponse.userDefinedMagFreq = Matrix { 100.0, 200.0 };
            const DesignDocument before = design;

            const auto failure = reader.read (design, file);
            ASSERT_TRUE (failure.has_value());
            EXPECT_EQ (*failure, reader.refusal);
            test::expectSameSettings (design, before);
        }
    }
}

// Up to the bound a file is read whole, and its content is what the reader
// sees.
TEST (FileAccess, FilesUpToTheBoundAreReadWhole)
{
    ScratchFolder scratch;
    const std::string text = "10,1,0\n20,2,0\n";
    const auto file = scratch.write ("small.csv", text);

    const auto exact = readWholeFile (file, "Reading", static_cast<juce::int64> (text.size()));
    ASSERT_TRUE (exact.ok());
    EXPECT_EQ (exact.value().toString().toStdString(), text);

    const auto tooSmall = readWholeFile (file, "Reading", static_cast<juce::int64> (text.size()) - 1);
    ASSERT_FALSE (tooSmall.ok());
    EXPECT_EQ (tooSmall.failure(), (Failure { "Reading", "Failed to open." }));
}

} // namespace
} // namespace kelvo
