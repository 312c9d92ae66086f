#include "io/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo
{
namespace
{

using Kind = Delimiter::Kind;

struct LayoutCase
{
    const char* what;
    std::string text;
    const char* delimiter;   // as typed
    Kind kind;
    std::size_t columns, dataLines;
    juce::StringArray names;
};

TEST (TextLayout, FindsTheSeparatorAndTheColumnCountOfMostLines)
{
    const LayoutCase cases[] = {
        { "export with * header, tabs",
          "* Measurement\n* Freq(Hz)\tSPL(dB)\tPhase(degrees)\n20\t85.1\t-12\n40\t86\t-20\n", "auto",
          Kind::tab, 3, 2, { "Freq(Hz)", "SPL(dB)", "Phase(degrees)" } },
        { "padded columns", "  Freq    SPL   Phase\n   20.0    85.1   -12.0  \n   40.0    86.0   -20.0  \n", "auto",
          Kind::blanks, 3, 2, { "Freq", "SPL", "Phase" } },
        { "single spaces, no header", "20 85.1 -12\n40 86 -20\n", "auto", Kind::blanks, 3, 2, {} },
        { "comma and blank, quoted header", "\"Frequency (Hz)\", \"SPL (dB)\"\n20.38, 53.09\n25.1, 54\n", "auto",
          Kind::comma, 2, 2, { "Frequency (Hz)", "SPL (dB)" } },
        { "semicolons", "Hz;dB\n20;-1.5\n40;-1\n1000;0\n", "auto", Kind::semicolon, 2, 3, { "Hz", "dB" } },
        { "trailing tabs but the last line", "20\t-0.5\t\n40\t-0.25\t\n80\t0\n", "auto", Kind::tab, 2, 3, {} },
        { "calibration file with a quoted first line",
          "\"Sens Factor =-1.5dB, SERNO: 7001234\"\n20 -2.1\n40 -1.0\n100 0.0\n", "auto", Kind::blanks, 2, 3, {} },
        { "the count of most lines", "20\t1\t2\n40\t1\t2\n60\t1\n80\t1\t2\n", "auto", Kind::tab, 3, 3, {} },
        { "on a tie the count met first", "20\t1\n40\t1\t2\n60\t1\n80\t1\t2\n", "auto", Kind::tab, 2, 2, {} },
        { "a tab file with an empty field stays a tab file", "20\t1\t2\n40\t\t2\n60\t1\t2\n", "auto", Kind::tab, 3, 3, {} },
        { "rows with empty or text columns count with their columns",
          "Frequency,SPL,Impedance,Phase\n20.00,75.5,,\n100.00,80.1,,\n150.00,82.0,6.4,12.5\n", "auto", Kind::comma, 4, 3,
          { "Frequency", "SPL", "Impedance", "Phase" } },
        { "text without digits in a column", "f;dB;note\n20;75.5;n/a\n40;76;1\n80;77;ok\n", "auto", Kind::semicolon, 3, 3,
          { "f", "dB", "note" } },
        { "thousands separators between tabs", "Freq\tSPL\n999.00\t83.20\n1,034.18\t83.40\n12,500.00\t80.00\n", "auto",
          Kind::tab, 2, 3, { "Freq", "SPL" } },
        { "rows with empty fields alone make no layout", "20.38, 53.09\n25.10, 54.60\n", ", ", Kind::typed, 0, 0, {} },
        { "blanks after the last field with a typed tab", "20\t75.5  \n40\t76 \n", "\\t", Kind::typed, 2, 2, {} },
        { "eight columns with names",
          "f\tL dB\tL deg\tR dB\tR deg\tC dB\tC deg\tcoh\n20\t1\t2\t3\t4\t5\t6\t1\n40\t1\t2\t3\t4\t5\t6\t1\n", "auto",
          Kind::tab, 8, 2, { "f", "L dB", "L deg", "R dB", "R deg", "C dB", "C deg", "coh" } },
        { "a header of another count names nothing", "f\tdB\n20\t1\t2\n40\t1\t2\n", "auto", Kind::tab, 3, 2, {} },
        { "a typed delimiter is used as typed", "20 1 2\n40 1 2\n", "\\t", Kind::typed, 0, 0, {} },
        { "typed comma", "20,1,2\n40,1,2\n", ",", Kind::typed, 3, 2, {} },
        { "no numbers", "Freq\tSPL\nabc\n", "auto", Kind::tab, 0, 0, {} },
        { "decimal commas are no numbers", "20,5 1,5\n40,5 2,5\n", "", Kind::tab, 0, 0, {} },
    };

    for (const auto& c : cases)
    {
        const auto layout = surveyText (c.text.data(), c.text.size(), juce::String (c.delimiter));
        EXPECT_EQ (layout.delimiter.kind(), c.kind) << c.what;
        EXPECT_EQ (layout.columns, c.columns) << c.what;
        EXPECT_EQ (layout.dataLines, c.dataLines) << c.what;
        EXPECT_EQ (layout.names, c.names) << c.what;
        EXPECT_EQ (layout.automatic, isAutomaticDelimiter (c.delimiter)) << c.what;
    }
}

// A header field that is not UTF-8 (a lone lead byte: a Latin-1 letter) is
// read as Latin-1, never past the end of its field.
TEST (TextLayout, HeaderBytesThatAreNotUtf8AreReadAsLatin1)
{
    for (const auto* bytes : { "Freq\t\xca\n20\t1\n40\t2\n", "Pegel\t\xc4nderung (\xb0)\n20\t1\n" })
    {
        // On the heap at its exact size, so that a read past it is seen.
        const std::string copy (bytes);
        std::vector<char> text (copy.begin(), copy.end());
        const auto layout = surveyText (text.data(), text.size(), juce::String ("auto"));
        ASSERT_EQ (layout.names.size(), 2) << bytes;
        for (const auto& name : layout.names)
            EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name.toRawUTF8(), (int) name.getNumBytesAsUTF8())) << bytes;
    }

    const std::string latin1 ("Freq\t\xca\n20\t1\n");
    EXPECT_EQ (surveyText (latin1.data(), latin1.size(), juce::String ("auto")).names,
               (juce::StringArray { "Freq", juce::String::charToString (0xca) }));
    const std::string utf8 ("Freq\tPhase (\xc2\xb0)\n20\t1\n");
    EXPECT_EQ (surveyText (utf8.data(), utf8.size(), juce::String ("auto")).names,
               (juce::StringArray { "Freq", juce::String::fromUTF8 ("Phase (\xc2\xb0)") }));
}

TEST (TextLayout, ColumnsAreDescribedWithTheirSeparatorAndNames)
{
    const std::string text ("Freq;SPL;Phase;Coherence\n20;1;2;1\n");
    const auto layout = surveyText (text.data(), text.size(), juce::String ("auto"));
    EXPECT_EQ (describeColumns (layout), "4 columns separated by semicolons");
    EXPECT_EQ (columnName (layout, 2), "2: SPL");
    EXPECT_EQ (columnName (layout, 5), "5");

    const std::string bare ("1 2\n");
    EXPECT_EQ (columnName (surveyText (bare.data(), bare.size(), juce::String ("auto")), 1), "1");
}

} // namespace
} // namespace kelvo
