#include "io/LineGrammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvo
{
namespace
{

TEST (IsNumber, AcceptsWholeTokensOnly)
{
    struct Case
    {
        const char* token;
        bool number;
    };
    const Case cases[] = {
        { "1000", true },        { "  1000", true },     { "\t7", true },       { "-1.5e3", true },
        { "+2", true },          { "1.", true },         { ".5", true },        { "-.5E-2", true },
        { "", true },            { "   ", true },        { "1e-400", true },    { "007", true },
        { "1000 ", false },      { ".", false },         { "-", false },        { "1e", false },
        { "1e+", false },        { "1,5", false },       { "1.2.3", false },    { "12abc", false },
        { "0x10", false },       { "--1", false },       { "e5", false },
        // Not finite: accepting these would turn the whole design into NaN.
        { "inf", false },        { "-Inf", false },      { "nan", false },      { "NaN", false },
        { "infinity", false },   { "1e400", false },     { "-1e999", false },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isNumber (c.token), c.number) << '"' << c.token << '"';
}

TEST (IsNumber, ReadsTheValueOfTheToken)
{
    const std::pair<const char*, double> cases[] = {
        { " -1.5e3", -1500.0 }, { "+2", 2.0 }, { ".5", 0.5 }, { "", 0.0 }, { "1e-400", 0.0 },
        { "0.1", 0.1 }, { "123456789012345678901234", 123456789012345678901234.0 },
    };
    for (const auto& [token, expected] : cases)
    {
        double value = -99.0;
        const std::string text (token);
        ASSERT_TRUE (readNumber (text.data(), text.data() + text.size(), value)) << token;
        EXPECT_EQ (value, expected) << token;
    }
}

TEST (DecodeDelimiter, TurnsTheThreeEscapesIntoCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        { "\\t", "\t" }, { "\\n", "\n" }, { "\\r", "\r" }, { ",", "," }, { ", ", ", " },
        { "\\", "\\" }, { "\\x", "\\x" }, { "\\t\\t", "\\t\\t" }, { "\\tx", "\\tx" }, { "", "" },
    };
    for (const auto& [typed, decoded] : cases)
        EXPECT_EQ (decodeDelimiter (typed), juce::String (decoded)) << typed;
}

TEST (DataLine, SplitsAtEveryBreakCharacterIntoExactlyThreeNumbers)
{
    struct Case
    {
        const char* what;
        const char* line;
        const char* delimiter;
        bool accepted;
        DataLine values;
    };
    const Case cases[] = {
        { "tab", "1000\t80\t90", "\t", true, { 1000, 80, 90 } },
        { "comma", "1000,80,90", ",", true, { 1000, 80, 90 } },
        { "blanks after the commas", "1000, 80, 90", ",", true, { 1000, 80, 90 } },
        { "blank before a comma", "1000 ,80,90", ",", false, {} },
        { "comma plus blank splits at both", "1000, 80, 90", ", ", false, {} },
        { "comma plus blank, commas only", "1000,80,90", ", ", true, { 1000, 80, 90 } },
        { "trailing delimiter", "1000\t80\t90\t", "\t", false, {} },
        { "doubled delimiter", "1000\t\t80\t90", "\t", false, {} },
        { "leading blank", " 1000\t80\t90", "\t", true, { 1000, 80, 90 } },
        { "blank before the tab", "1000 \t80\t90", "\t", false, {} },
        { "header", "Freq(Hz)\tSPL(dB)\tPhase(degrees)", "\t", false, {} },
        { "comment", "* Smoothing: none", "\t", false, {} },
        { "two columns", "1000\t80", "\t", false, {} },
        { "four columns", "1000\t80\t90\t1", "\t", false, {} },
        { "empty line", "", "\t", false, {} },
        { "decimal comma", "1000\t80,5\t90", "\t", false, {} },
        { "not a number", "1000\t80\tnan", "\t", false, {} },
        { "other delimiter", "1000;80;90", "\t", false, {} },
        { "semicolon", "1000;-80.5;-1e2", ";", true, { 1000, -80.5, -100 } },
        { "non-ASCII delimiter", "1000\xc2\xb0" "80\xc2\xb0" "90", "\xc2\xb0", true, { 1000, 80, 90 } },
        { "empty tokens read as 0", "\t\t", "\t", true, { 0, 0, 0 } },
        { "no delimiter at all", "1000\t80\t90", "", false, {} },
    };

    for (const auto& c : cases)
    {
        const std::string line (c.line);
        DataLine values { -1, -1, -1 };
        const bool accepted = readDataLine (line.data(), line.data() + line.size(),
                                            Delimiter (juce::String::fromUTF8 (c.delimiter)), values);
        EXPECT_EQ (accepted, c.accepted) << c.what;
        if (accepted && c.accepted)
        {
            EXPECT_EQ (values, c.values) << c.what;
        }
    }
}

TEST (DataLine, LineEndsNeverReachTheTokens)
{
    // CR LF, a lone CR, LF, a zero byte, and a last line without an end.
    const std::string text ("Freq\tdB\tdeg\r\n1\t2\t3\r\n4\t5\t6\r7\t8\t9\n\n10\t11\t12\r\r");
    const std::string withZero = text + std::string ("13\t14\t15\0" "16\t17\t18", 17);

    std::vector<DataLine> lines;
    forEachDataLine (withZero.data(), withZero.size(), Delimiter ("\t"), [&] (const DataLine& l) { lines.push_back (l); });

    const std::vector<DataLine> expected { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10, 11, 12 }, { 13, 14, 15 }, { 16, 17, 18 } };
    EXPECT_EQ (lines, expected);
}

} // namespace
} // namespace kelvo
