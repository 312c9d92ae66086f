#include "io/CoefficientFile.h"

#include "support/IoFixtures.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace kelvo
{
namespace
{

using test::ScratchFolder;

std::string contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return data.toString().toStdString();
}

TEST (CoefficientFile, WritesSixteenDecimalsAndLineFeedsByteForByte)
{
    const Matrix coefficients { 0.5, -0.000123, 0.0, 1e-20, -1e-20, 1.0, -2.5, 123456.78901234567, 1e22, 0.1 };
    const std::string expected = "0.5000000000000000\n"
                                 "-0.0001230000000000\n"
                                 "0.0000000000000000\n"
                                 "0.0000000000000000\n"
                                 "-0.0000000000000000\n"
                                 "1.0000000000000000\n"
                                 "-2.5000000000000000\n"
                                 "123456.7890123456745641\n"
                                 "10000000000000000000000.0000000000000000\n"
                                 "0.1000000000000000\n";

    ScratchFolder scratch;
    const auto file = scratch.file ("filter.txt");
    ASSERT_FALSE (writeCoefficientFile (coefficients, file).has_value());
    EXPECT_EQ (contentOf (file), expected);
}

TEST (CoefficientFile, ReplacesALongerOldFileCompletely)
{
    ScratchFolder scratch;
    const auto file = scratch.write ("filter.txt", std::string (100000, '7'));

    Matrix coefficients (1, 32, 0.0);
    coefficients[16] = 1.0;
    ASSERT_FALSE (writeCoefficientFile (coefficients, file).has_value());

    const auto text = contentOf (file);
    EXPECT_EQ (text.size(), 32u * 19u);
    EXPECT_EQ (std::count (text.begin(), text.end(), '\n'), 32);
    EXPECT_EQ (text.find ('7'), std::string::npos);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_EQ (scratch.fileNames(), juce::StringArray ("filter.txt"));
}

TEST (CoefficientFile, AFilterThatIsNotFiniteIsRefusedAndNothingIsWritten)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    for (const double bad : { nan, inf, -inf })
    {
        ScratchFolder scratch;
        const auto existing = scratch.write ("old.txt", std::string ("0.1000000000000000\n"));
        const auto fresh = scratch.file ("new.txt");
        const Matrix coefficients { 0.25, bad, 0.5 };

        for (const auto& file : { existing, fresh })
        {
            const auto failure = writeCoefficientFile (coefficients, file);
            ASSERT_TRUE (failure.has_value());
            EXPECT_EQ (failure->title, "Exporting File");
            EXPECT_EQ (failure->text, "The filter contains values that are not numbers. "
                                      "Check the measurement, the target and the filter settings.");
        }
        EXPECT_EQ (contentOf (existing), "0.1000000000000000\n");
        EXPECT_FALSE (fresh.exists());
    }
}

TEST (CoefficientFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    // Nothing free, one page free with a text that fits the stream's buffer
    // (the short write shows only in the size), and one page free with a
    // text larger than the buffer.
    const struct
    {
        std::size_t keepFree, coefficients;
    } cases[] = { { 0, 100 }, { 4096, 500 }, { 4096, 6000 } };

    for (const auto& c : cases)
    {
        test::SmallFilesystem disk (256);
        if (! disk.available())
            GTEST_SKIP() << "mounting a tmpfs needs root";

        const std::string old (5000, '1');
        const auto file = disk.folder().write ("filter.txt", old);
        disk.fill (c.keepFree);

        const auto failure = writeCoefficientFile (Matrix (1, c.coefficients, 0.125), file);
        ASSERT_TRUE (failure.has_value()) << c.coefficients;
        EXPECT_EQ (failure->title, "Exporting File");
        EXPECT_TRUE (failure->text.startsWith ("Could not write to file. ")) << failure->text;
        EXPECT_EQ (contentOf (file), old);
        EXPECT_EQ (disk.folder().fileNames(), juce::StringArray ("filler", "filter.txt"));
    }
}

TEST (CoefficientFile, AnUnopenableTargetIsReported)
{
    ScratchFolder scratch;
    const std::pair<juce::File, const char*> cases[] = {
        { scratch.file ("no such folder").getChildFile ("filter.txt"), "Could not open file for writing. " },
        { scratch.folder, "Could not open file for writing. " },
    };
    for (const auto& [file, start] : cases)
    {
        const auto failure = writeCoefficientFile (Matrix { 1.0 }, file);
        ASSERT_TRUE (failure.has_value());
        EXPECT_EQ (failure->title, "Exporting File");
        EXPECT_TRUE (failure->text.startsWith (start)) << failure->text;
        EXPECT_GT (failure->text.length(), juce::String (start).length()) << "no description";
    }
    EXPECT_TRUE (scratch.folder.isDirectory());
}

} // namespace
} // namespace kelvo
