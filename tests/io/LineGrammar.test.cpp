/*
 * Pins down the grammar of text data lines. It covers which tokens are numbers and what they read
 * as, how thousands separators are accepted, and how typed delimiters are decoded and described.
 * It also covers how readDataLine splits a line with a typed or an automatic delimiter, how
 * splitRow keeps empty fields, and how forEachDataLine breaks a text into numbered lines. Most
 * tests are tables of cases run through one loop, each failure labelled with its token, line or
 * case name.
 */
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
    // Leading blanks are allowed but trailing ones are not, and an empty or all-blank token counts
    // as a number that reads as 0. 1e-400 underflows to a finite 0 and is accepted, while 1e400
    // overflows and is refused like inf and nan.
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
        // Set to -99 first, so a read that leaves value alone is caught.
        double value = -99.0;
        const std::string text (token);
        ASSERT_TRUE (readNumber (text.data(), text.data() + text.size(), value)) << token;
        // Compared exactly: "0.1" and the 24-digit integer must round to the same doubles as the
        // compiler's literals.
        EXPECT_EQ (value, expected) << token;
    }
}

// The group rule these cases show: a first group of one to three digits not starting with 0, then
// groups of exactly three, all before the point, with an exponent allowed after. "0,500",
// "1234,567" and "1.034,5" are refused.
TEST (ReadNumber, ThousandsSeparatorsGroupThreeDigitsBeforeThePoint)
{
    const struct
    {
        const char* token;
        bool number;
        double value;
    } cases[] = {
        { "1,034.18", true, 1034.18 },   { "-12,500", true, -12500 },    { "+1,000,000.5", true, 1000000.5 },
        { "999,999e3", true, 999999e3 }, { "1,000.", true, 1000 },       { "  2,000", true, 2000 },
        { "1234.5", true, 1234.5 },      { "1,5", false, 0 },            { "1,0345", false, 0 },
        { "1,034,", false, 0 },          { "1,,034", false, 0 },         { ",034", false, 0 },
        { "1234,567", false, 0 },        { "0,500", false, 0 },          { "1.034,5", false, 0 },
        { "1,034 ", false, 0 },          { "1, 034", false, 0 },         { "-,100", false, 0 },
    };
    for (const auto& c : cases)
    {
        const std::string text (c.token);
        double value = -99.0;
        EXPECT_EQ (readNumber (text.data(), text.data() + text.size(), value, true), c.number) << c.token;
        if (c.number)
        {
            // Refused tokens have no value to check.
            EXPECT_EQ (value, c.value) << c.token;
        }

        // Without thousands a comma is never part of a number.
        if (text.find (',') != std::string::npos)
        {
            // Every case holding a comma is read again with thousands off and must then be
            // refused, whatever the first read gave.
            EXPECT_FALSE (readNumber (text.data(), text.data() + text.size(), value, false)) << c.token;
        }
    }
}

TEST (DecodeDelimiter, TurnsTheThreeEscapesIntoCharacters)
{
    // Only a typed text that is exactly one of \t, \n and \r is decoded. Anything else is kept as
    // typed: a lone backslash, two escapes in a row, or an escape followed by more.
    const std::pair<const char*, const char*> cases[] = {
        { "\\t", "\t" }, { "\\n", "\n" }, { "\\r", "\r" }, { ",", "," }, { ", ", ", " },
        { "\\", "\\" }, { "\\x", "\\x" }, { "\\t\\t", "\\t\\t" }, { "\\tx", "\\tx" }, { "", "" },
    };
    for (const auto& [typed, decoded] : cases)
        EXPECT_EQ (decodeDelimiter (typed), juce::String (decoded)) << typed;
}

struct LineCase
{
    const char* what;
    const char* line;
    bool accepted;
    // The numbers readDataLine must produce; empty for lines it must refuse.
    std::vector<double> values;
};

// Reads every case's line with the delimiter and checks the outcome.
void expectLines (const Delimiter& delimiter, std::initializer_list<LineCase> cases, const char* kind)
{
    // values is reset to five entries of -1 for each case, so an accepted line shows that
    // readDataLine replaces the contents rather than appending to them; scratch is handed back
    // each call as working storage.
    std::vector<double> values;
    std::vector<const char*> scratch;
    for (const auto& c : cases)
    {
        const std::string line (c.line);
        values.assign (5, -1.0);
        const bool accepted = readDataLine (line.data(), line.data() + line.size(), delimiter, values, scratch);
        EXPECT_EQ (accepted, c.accepted) << kind << ": " << c.what;
        // Values are compared only when both sides accept, so a wrong acceptance is reported once,
        // by the check above.
        if (accepted && c.accepted)
        {
            EXPECT_EQ (values, c.values) << kind << ": " << c.what;
        }
    }
}

TEST (DataLine, ATypedDelimiterSplitsAtEveryOneOfItsCharacters)
{
    // The typed text is taken as UTF-8, so the degree sign below is a single character.
    const auto typed = [] (const char* text) { return Delimiter::typed (juce::String::fromUTF8 (text)); };

    // With a typed delimiter, each of its characters is a separator. Blanks around a field are
    // trimmed, and one trailing delimiter is dropped, even with blanks after it. An empty or blank
    // field refuses the line rather than reading as 0. A line needs at least two numbers, and
    // thousands separators are read here since the delimiter is no comma.
    expectLines (typed ("\t"), {
        { "tab", "1000\t80\t90", true, { 1000, 80, 90 } },
        { "leading blank", " 1000\t80\t90", true, { 1000, 80, 90 } },
        { "blanks around a field are not part of it", "1000 \t 80 \t90  ", true, { 1000, 80, 90 } },
        { "one delimiter at the end is ignored", "1000\t80\t90\t", true, { 1000, 80, 90 } },
        { "so is one followed by blanks", "1000\t80\t ", true, { 1000, 80 } },
        { "two at the end make an empty field", "1000\t80\t90\t\t", false, {} },
        { "doubled delimiter", "1000\t\t80\t90", false, {} },
        { "delimiter in front", "\t1000\t80", false, {} },
        { "empty fields are never read as 0", "\t\t", false, {} },
        { "a field of blanks is empty", "1000\t \t90", false, {} },
        { "two columns and a trailing tab", "20\t-0.5\t", true, { 20, -0.5 } },
        { "two columns", "1000\t80", true, { 1000, 80 } },
        { "four columns", "1000\t80\t90\t1", true, { 1000, 80, 90, 1 } },
        { "one number is no data line", "1000", false, {} },
        { "header", "Freq(Hz)\tSPL(dB)\tPhase(degrees)", false, {} },
        { "comment", "* Smoothing: none", false, {} },
        { "empty line", "", false, {} },
        { "decimal comma", "1000\t80,5\t90", false, {} },
        { "thousands separators", "1,034.18\t-12,500\t1,000,000", true, { 1034.18, -12500, 1000000 } },
        { "not a number", "1000\t80\tnan", false, {} },
        { "other delimiter", "1000;80;90", false, {} },
    }, "tab");

    expectLines (typed (","), {
        { "comma", "1000,80,90", true, { 1000, 80, 90 } },
        { "blanks after the commas", "1000, 80, 90", true, { 1000, 80, 90 } },
        { "blank before a comma", "1000 ,80,90", true, { 1000, 80, 90 } },
    }, "comma");

    // ", " splits at the comma and at the blank, so "1000, 80, 90" holds an empty field after each
    // comma and is refused, while commas alone still split.
    expectLines (typed (", "), {
        { "comma plus blank splits at both", "1000, 80, 90", false, {} },
        { "two columns with comma and blank never shift", "20.38, 53.09", false, {} },
        { "commas only", "1000,80,90", true, { 1000, 80, 90 } },
    }, "comma and blank");

    // With a comma as delimiter, "1,034.18" splits at the comma: 1, then "034.18", which reads as
    // 34.18.
    expectLines (typed (","), {
        { "no thousands separators where a comma separates", "1,034.18,83.40", true, { 1, 34.18, 83.4 } },
    }, "comma, thousands");

    expectLines (typed (";"), { { "semicolon", "1000;-80.5;-1e2", true, { 1000, -80.5, -100 } } }, "semicolon");
    // The degree sign is two bytes in UTF-8; splitting at each byte would leave empty fields, so
    // acceptance shows that the line is split by characters.
    expectLines (typed ("\xc2\xb0"), { { "non-ASCII delimiter", "1000\xc2\xb0" "80\xc2\xb0" "90", true, { 1000, 80, 90 } } }, "degree sign");
    // An empty typed delimiter never splits, so no line reaches two fields.
    expectLines (typed (""), { { "no delimiter at all", "1000\t80\t90", false, {} } }, "nothing");
}

TEST (DataLine, TheAutomaticSeparatorsIgnoreTheBlanksAroundThem)
{
    // The automatic tab kind splits at tabs only and trims blanks; a line of space-separated
    // numbers stays one field and is refused.
    expectLines (Delimiter::of (Delimiter::Kind::tab), {
        { "tab", "1000\t80\t90", true, { 1000, 80, 90 } },
        { "blanks around the tabs", " 1000 \t 80\t90  ", true, { 1000, 80, 90 } },
        { "two columns and a trailing tab", "20\t-0.5\t", true, { 20, -0.5 } },
        { "empty field", "1000\t\t90", false, {} },
        { "blanks only", "1000 80 90", false, {} },
    }, "tab");

    // The blanks kind treats any run of spaces and tabs as one separator and ignores runs at
    // either end; a decimal comma is no number.
    expectLines (Delimiter::of (Delimiter::Kind::blanks), {
        { "padded columns", "   20.000     85.120    -12.300   ", true, { 20, 85.12, -12.3 } },
        { "single spaces", "20 85.1 -12.3", true, { 20, 85.1, -12.3 } },
        { "spaces and tabs", "20\t  85.1 \t -12.3\t", true, { 20, 85.1, -12.3 } },
        { "decimal comma", "20,5 3", false, {} },
        { "blank line", "   \t ", false, {} },
    }, "blanks");

    // The comma kind trims blanks on both sides of each comma. As with typed delimiters, one
    // trailing comma is dropped, while two, or an empty or blank field, refuse the line.
    expectLines (Delimiter::of (Delimiter::Kind::comma), {
        { "comma and blank", "20.38, 53.09", true, { 20.38, 53.09 } },
        { "blanks on both sides", "100 ,3 , 0", true, { 100, 3, 0 } },
        { "one comma at the end", "1,2,", true, { 1, 2 } },
        { "two commas at the end", "1,2,,", false, {} },
        { "empty field", "1,,3", false, {} },
        { "blank field", "1, ,3", false, {} },
        { "semicolons", "1;2", false, {} },
    }, "comma");

    expectLines (Delimiter::of (Delimiter::Kind::semicolon), {
        { "semicolon and blanks", "1000; -80.5 ;90", true, { 1000, -80.5, 90 } },
        { "one at the end", "1;2;", true, { 1, 2 } },
        { "empty field", "1;;2", false, {} },
    }, "semicolon");
}

TEST (DataLine, DelimitersAreDescribedAsTheUserKnowsThem)
{
    EXPECT_EQ (Delimiter::of (Delimiter::Kind::tab).describe(), "tabs");
    EXPECT_EQ (Delimiter::of (Delimiter::Kind::blanks).describe(), "spaces");
    EXPECT_EQ (Delimiter::of (Delimiter::Kind::comma).describe(), "commas");
    EXPECT_EQ (Delimiter::of (Delimiter::Kind::semicolon).describe(), "semicolons");
    // Typed delimiters are quoted, and control characters show as their escapes, so a decoded tab
    // is described as "\t".
    EXPECT_EQ (Delimiter::typed (", ").describe(), "\", \"");
    EXPECT_EQ (Delimiter::typed (decodeDelimiter ("\\t")).describe(), "\"\\t\"");

    // "auto" in any case and the empty text are automatic; nothing is trimmed, so "auto " and a
    // single blank count as typed.
    for (const auto* automatic : { "auto", "AUTO", "" })
        EXPECT_TRUE (isAutomaticDelimiter (automatic)) << automatic;
    for (const auto* typed : { " ", "\\t", "auto ", "a" })
        EXPECT_FALSE (isAutomaticDelimiter (typed)) << typed;
}

TEST (DataLine, ARowKeepsItsEmptyFieldsAndOneDelimiterAtItsEnd)
{
    // columns is the count splitRow is asked for, row whether the line fits it, and fields how
    // many begin and end pointer pairs it leaves in bounds.
    const struct
    {
        const char* line;
        std::size_t columns;
        bool row;
        std::size_t fields;
    } cases[] = {
        { "20.00,75.5,,", 4, true, 4 },   { "20.00,75.5,,,", 4, true, 4 }, { "20,75.5,6.4,1", 4, true, 4 },
        { "20,75.5,,,,", 4, false, 6 },   { "20,75.5", 4, false, 2 },       { "1,2,", 2, true, 2 },
        { "1,2,", 3, true, 3 },           { " , ", 2, true, 2 },
    };
    std::vector<const char*> bounds;
    for (const auto& c : cases)
    {
        const std::string line (c.line);
        // Empty fields are kept, and one trailing delimiter beyond the count is dropped:
        // "20.00,75.5,,," gives 4. A trailing delimiter within the count makes an empty last
        // field: "1,2," with 3 gives 3. Too many or too few fields refuse the row.
        EXPECT_EQ (splitRow (line.data(), line.data() + line.size(), Delimiter::of (Delimiter::Kind::comma), c.columns, bounds), c.row) << c.line;
        // bounds holds a begin and an end for each field and is reused across cases, so splitRow
        // must start it afresh each time.
        EXPECT_EQ (bounds.size() / 2, c.fields) << c.line;
    }
}

TEST (DataLine, LineEndsNeverReachTheTokens)
{
    // CR LF, a lone CR, LF, a zero byte, and a last line without an end.
    const std::string text ("Freq\tdB\tdeg\r\n1\t2\t3\r\n4\t5\t6\r7\t8\t9\n\n10\t11\t12\r\r");
    // The length 17 keeps the zero byte inside the string: 8 characters, the zero, then 8 more
    // with no line end.
    const std::string withZero = text + std::string ("13\t14\t15\0" "16\t17\t18", 17);

    std::vector<std::vector<double>> lines;
    std::vector<int> numbers;
    // The callback gets each accepted line's number, counting from 1, and its values; the header
    // and the blank lines never reach it.
    forEachDataLine (withZero.data(), withZero.size(), Delimiter::typed ("\t"), 3, [&] (int number, const std::vector<double>& l)
    {
        numbers.push_back (number);
        lines.push_back (l);
    });

    const std::vector<std::vector<double>> expected { { 1, 2, 3 }, { 4, 5, 6 }, { 7, 8, 9 }, { 10, 11, 12 }, { 13, 14, 15 }, { 16, 17, 18 } };
    EXPECT_EQ (lines, expected);
    // Numbered as an editor numbers them: CR LF is one line end.
    EXPECT_EQ (numbers, (std::vector<int> { 2, 3, 4, 6, 8, 9 }));
}

} // namespace
} // namespace kelvo
