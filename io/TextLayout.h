// How a text file lays out its table: the delimiter that splits its data
// lines, the column count of most of them, and the names its header line
// gives the columns.
#pragma once

#include "io/LineGrammar.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace kelvo
{

struct TextLayout
{
    Delimiter delimiter;
    bool automatic = false;        // the delimiter was found from the file
    std::size_t columns = 0;       // of most data lines; 0 when there is no data line
    std::size_t dataLines = 0;     // data lines of that many columns
    juce::StringArray names;       // one a column from the header line; empty without one
};

// Surveys a text with the delimiter as typed (undecoded). With the automatic
// delimiter the separator that gives the most data lines of one column count
// wins; on a tie the first of tab, comma, semicolon and blanks. The column
// count is that of most data lines; on a tie the count met first.
TextLayout surveyText (const char* text, std::size_t size, const juce::String& typedDelimiter);

// The same with one given delimiter.
TextLayout surveyText (const char* text, std::size_t size, const Delimiter& delimiter);

// "3 columns separated by tabs", "1 column", ...
juce::String describeColumns (const TextLayout& layout);

// The name of a column (1-based) as the user reads it: "2", or "2: SPL(dB)"
// when the header names it.
juce::String columnName (const TextLayout& layout, std::size_t column);

} // namespace kelvo
