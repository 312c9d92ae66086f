// The line grammar shared by the measurement import and the CSV import: a
// data line splits at the delimiter into two or more fields, each of them a
// number; every other line is skipped.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

namespace kelvo
{

// The delimiter text that asks for the separator to be found from the file.
// An empty delimiter text asks for the same.
inline constexpr const char* automaticDelimiter = "auto";

// True when the delimiter as typed asks for the separator to be found from
// the file: "auto" in any case, or nothing at all.
bool isAutomaticDelimiter (const juce::String& typed);

// True when the whole text reads as one number: leading white space, an
// optional sign, digits with at most one decimal point, an optional exponent.
// An empty or all-blank text is a number (0). Trailing blanks, a decimal
// comma, "inf", "nan" and values beyond the range of a double are not.
bool isNumber (const juce::String& text);

// Reads a number token in full (the rule of isNumber) and gives its value.
// With thousands, the digits before the point may also be grouped by commas:
// one to three digits (the first not 0), then groups of exactly three after
// each comma ("1,034.18", "-12,500").
bool readNumber (const char* begin, const char* end, double& value, bool thousands = false);

// Turns the typed escapes "\t", "\n" and "\r" (backslash and letter, the whole
// text) into a tab, a line feed and a carriage return; any other text is kept.
juce::String decodeDelimiter (const juce::String& delimiter);

// How the fields of a line are separated.
//
// A typed delimiter: every character of the decoded text is a break character
// on its own.
//
// The separators the automatic delimiter chooses from: a tab, runs of blanks
// (spaces and tabs, leading and trailing blanks ignored), a comma, a
// semicolon.
//
// In every kind the blanks around a field are not part of it, one delimiter
// at the end of a line is ignored, and a line with an empty field anywhere
// else is not a data line: an empty field is never read as a number. Unless
// a comma separates the fields, a comma inside a number groups its digits by
// thousands (see readNumber).
class Delimiter
{
public:
    enum class Kind
    {
        typed,
        tab,
        blanks,
        comma,
        semicolon
    };

    Delimiter() = default;

    // The decoded text of a delimiter the user typed.
    static Delimiter typed (const juce::String& decoded);

    // One of the separators of the automatic delimiter (not Kind::typed).
    static Delimiter of (Kind kind);

    Kind kind() const noexcept { return separator; }
    bool isBreak (juce::juce_wchar c) const noexcept;

    // The delimiter as a user reads it: "tabs", "spaces", "commas",
    // "semicolons", or the typed text in quotes with its escapes shown.
    juce::String describe() const;

    // True when the numbers of a line may group their digits by thousands
    // with commas: the delimiter has no comma.
    bool groupsThousands() const noexcept;

    // Splits one line (without its line end, UTF-8 bytes) into its fields,
    // as [begin, end) pairs, with the blanks around each removed. False
    // when the line holds an empty field other than one at its end.
    bool split (const char* begin, const char* end, std::vector<const char*>& bounds) const;

    // Every field of a line as split gives them, the empty ones included and
    // one at the end of the line kept.
    void fields (const char* begin, const char* end, std::vector<const char*>& bounds) const;

private:
    Kind separator = Kind::typed;
    std::vector<juce::juce_wchar> breaks;
};

// Reads one line (without its line end, UTF-8 bytes) as a data line: at least
// two fields, each a number (the rule of readNumber with the delimiter's
// thousands, but never empty). The values are replaced by those of the
// fields; bounds is scratch space kept from line to line.
bool readDataLine (const char* begin, const char* end, const Delimiter& delimiter,
                   std::vector<double>& values, std::vector<const char*>& bounds);

// Splits one line as a row of a table of `columns` columns: its fields must
// be that many, or one more of which the last is empty (a delimiter at the
// end of the line). False otherwise; the bounds then hold every field.
bool splitRow (const char* begin, const char* end, const Delimiter& delimiter, std::size_t columns,
               std::vector<const char*>& bounds);

// True when a field holds nothing but blanks.
bool isBlankField (const char* begin, const char* end) noexcept;

// Calls fn (int lineNumber, const char* begin, const char* end) for every line
// of a text in memory, in order, numbered from 1. Lines end at a line feed, a
// carriage return, a carriage return followed by a line feed, or a zero byte.
template <typename Fn>
void forEachLine (const char* data, std::size_t size, Fn&& fn)
{
    const char* p = data;
    const char* const end = data + size;
    int lineNumber = 0;

    while (p < end)
    {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r' && *lineEnd != 0)
            ++lineEnd;

        fn (++lineNumber, p, lineEnd);

        p = lineEnd;
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    }
}

// Calls fn (int lineNumber, const std::vector<double>& values) for every data
// line of a text in memory that has exactly `columns` fields, in order.
template <typename Fn>
void forEachDataLine (const char* data, std::size_t size, const Delimiter& delimiter, std::size_t columns, Fn&& fn)
{
    std::vector<double> values;
    std::vector<const char*> bounds;

    forEachLine (data, size, [&] (int lineNumber, const char* begin, const char* end)
    {
        if (readDataLine (begin, end, delimiter, values, bounds) && values.size() == columns)
            fn (lineNumber, static_cast<const std::vector<double>&> (values));
    });
}

} // namespace kelvo
