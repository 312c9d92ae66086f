// The line grammar shared by the measurement import and the CSV import: a data
// line splits at the delimiter into exactly three tokens, each of them a
// number; every other line is skipped.
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cstddef>
#include <vector>

namespace kelvo
{

// True when the whole text reads as one number: leading white space, an
// optional sign, digits with at most one decimal point, an optional exponent.
// An empty or all-blank text is a number (0). Trailing blanks, a decimal
// comma, "inf", "nan" and values beyond the range of a double are not.
bool isNumber (const juce::String& text);

// Turns the typed escapes "\t", "\n" and "\r" (backslash and letter, the whole
// text) into a tab, a line feed and a carriage return; any other text is kept.
juce::String decodeDelimiter (const juce::String& delimiter);

// The column separator of a decoded delimiter text: every one of its
// characters is a break character on its own.
class Delimiter
{
public:
    explicit Delimiter (const juce::String& decoded);

    bool isBreak (juce::juce_wchar c) const noexcept;

private:
    std::vector<juce::juce_wchar> breaks;
};

using DataLine = std::array<double, 3>;

// Reads one line (without its line end, UTF-8 bytes) as a data line. Two
// adjacent break characters enclose an empty token and a break character at
// the end adds an empty last token, so either fails the count of three.
bool readDataLine (const char* begin, const char* end, const Delimiter& delimiter, DataLine& values);

// Reads a number token in full (the rule of isNumber) and gives its value.
bool readNumber (const char* begin, const char* end, double& value);

// Calls fn (const DataLine&) for every data line of a text in memory, in
// order. Lines end at a line feed, a carriage return, a carriage return
// followed by a line feed, or a zero byte.
template <typename Fn>
void forEachDataLine (const char* data, std::size_t size, const Delimiter& delimiter, Fn&& fn)
{
    const char* p = data;
    const char* const end = data + size;
    DataLine values {};

    while (p < end)
    {
        const char* lineEnd = p;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r' && *lineEnd != 0)
            ++lineEnd;

        if (readDataLine (p, lineEnd, delimiter, values))
            fn (static_cast<const DataLine&> (values));

        p = lineEnd;
        if (p < end)
            p += (*p == '\r' && p + 1 < end && p[1] == '\n') ? 2 : 1;
    }
}

} // namespace kelvo
