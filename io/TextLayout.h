// How a text file lays out its table: the delimiter that splits its data
// lines, the column count of most of them, and the names its header line
// gives the columns.
#pragma once

#include "io/LineGrammar.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <vector>

namespace kelvo
{

struct TextLayout
{
    Delimiter delimiter;
    bool automatic = false;        // the delimiter was found from the file
    std::size_t columns = 0;       // of most data lines; 0 when there is no data line
    std::size_t dataLines = 0;     // lines of that many columns (data lines and rows with empty or text fields)
    juce::StringArray names;       // one a column from the header line; empty without one
};

// Surveys a text (decoded as Utf8Text does) with the delimiter as typed
// (undecoded). The lines that count are data lines (readDataLine) and, beside
// data lines of their field count, rows of a table with empty or text fields
// (two or more numbers, the first field among them, the other fields empty or
// without digits), by their field count.
// With the automatic delimiter the separator that gives the most such lines
// of one column count wins; on a tie the first of tab, comma, semicolon and
// blanks. The column count is that of most such lines; on a tie the count
// met first. The header is the line just before the first of them, when it
// is none of them itself.
TextLayout surveyText (const char* text, std::size_t size, const juce::String& typedDelimiter);

// The column count of a line (valid UTF-8, without its line end) as a data
// line or a row with empty or text fields; 0 for any other line. values and
// bounds are scratch space.
std::size_t tableRowColumns (const char* begin, const char* end, const Delimiter& delimiter,
                             std::vector<double>& values, std::vector<const char*>& bounds);

// The same with one given delimiter.
TextLayout surveyText (const char* text, std::size_t size, const Delimiter& delimiter);

// "3 columns separated by tabs", "1 column", ...
juce::String describeColumns (const TextLayout& layout);

// The name of a column (1-based) as the user reads it: "2", or "2: SPL(dB)"
// when the header names it.
juce::String columnName (const TextLayout& layout, std::size_t column);

} // namespace kelvo
