#include "io/TextLayout.h"

#include "io/TextDecoding.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kelvo
{

namespace
{
struct ColumnCount
{
    std::size_t dataLines = 0;   // every field a number
    std::size_t otherRows = 0;   // some fields empty or text
    int firstLine = 0;
    const char* headerBegin = nullptr;   // the text line just before the first one, when it is not data
    const char* headerEnd = nullptr;

    // Rows with empty or text fields count only beside data lines of their
    // column count: alone they would as often be lines split at the wrong
    // delimiter.
    std::size_t lines() const noexcept { return dataLines > 0 ? dataLines + otherRows : 0; }
};

bool isBlankLine (const char* begin, const char* end)
{
    for (; begin < end; ++begin)
        if (*begin != ' ' && *begin != '\t')
            return false;
    return true;
}

// The names of a header line split like the data lines: comment markers in
// front and quotes around a name dropped. Empty unless every column has one.
juce::StringArray headerNames (const char* begin, const char* end, const Delimiter& delimiter, std::size_t columns)
{
    while (begin < end && (*begin == '*' || *begin == '#' || *begin == '%' || *begin == '/' || *begin == ' '))
        ++begin;

    std::vector<const char*> bounds;
    if (! delimiter.split (begin, end, bounds) || bounds.size() != 2 * columns)
        return {};

    juce::StringArray names;
    for (std::size_t i = 0; i < bounds.size(); i += 2)
    {
        auto name = stringOf (bounds[i], bounds[i + 1]).trim();
        if (name.length() >= 2 && name.startsWithChar ('"') && name.endsWithChar ('"'))
            name = name.substring (1, name.length() - 1).trim();
        if (name.isEmpty())
            return {};
        names.add (name);
    }
    return names;
}


bool holdsDigits (const char* begin, const char* end)
{
    return std::any_of (begin, end, [] (char c) { return c >= '0' && c <= '9'; });
}

// A row of a table some of whose fields are not numbers: two or more fields
// that are numbers, the first among them, and every other one empty or a text
// without digits ("n/a"). Its field count; 0 for any other line.
std::size_t partialRowColumns (const char* begin, const char* end, const Delimiter& delimiter,
                               std::vector<const char*>& bounds)
{
    delimiter.fields (begin, end, bounds);
    const bool thousands = delimiter.groupsThousands();
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < bounds.size(); i += 2)
    {
        double value = 0.0;
        if (! isBlankField (bounds[i], bounds[i + 1]) && readNumber (bounds[i], bounds[i + 1], value, thousands))
            ++numbers;
        else if (i == 0 || holdsDigits (bounds[i], bounds[i + 1]))
            return 0;
    }
    return numbers >= 2 ? bounds.size() / 2 : 0;
}

} // namespace

std::size_t tableRowColumns (const char* begin, const char* end, const Delimiter& delimiter,
                             std::vector<double>& values, std::vector<const char*>& bounds)
{
    if (readDataLine (begin, end, delimiter, values, bounds))
        return values.size();
    return partialRowColumns (begin, end, delimiter, bounds);
}

namespace
{
// The survey of a text that is valid UTF-8.
TextLayout surveyUtf8 (const char* text, std::size_t size, const Delimiter& delimiter)
{
    std::map<std::size_t, ColumnCount> counts;
    std::vector<double> values;
    std::vector<const char*> bounds;
    const char *lastBegin = nullptr, *lastEnd = nullptr;
    bool lastWasData = false;

    forEachLine (text, size, [&] (int lineNumber, const char* begin, const char* end)
    {
        if (isBlankLine (begin, end))
            return;

        const bool data = readDataLine (begin, end, delimiter, values, bounds);
        const auto columns = data ? values.size() : partialRowColumns (begin, end, delimiter, bounds);

        if (columns > 0)
        {
            auto& count = counts[columns];
            if (count.dataLines + count.otherRows == 0)
            {
                count.firstLine = lineNumber;
                if (lastBegin != nullptr && ! lastWasData)
                {
                    count.headerBegin = lastBegin;
                    count.headerEnd = lastEnd;
                }
            }
            ++(data ? count.dataLines : count.otherRows);
        }
        lastBegin = begin;
        lastEnd = end;
        lastWasData = columns > 0;
    });

    TextLayout layout;
    layout.delimiter = delimiter;

    const ColumnCount* best = nullptr;
    for (const auto& [columns, count] : counts)
    {
        if (count.lines() == 0)
            continue;
        if (best == nullptr || count.lines() > best->lines() || (count.lines() == best->lines() && count.firstLine < best->firstLine))
        {
            best = &count;
            layout.columns = columns;
            layout.dataLines = count.lines();
        }
    }

    if (best != nullptr && best->headerBegin != nullptr)
        layout.names = headerNames (best->headerBegin, best->headerEnd, delimiter, layout.columns);

    return layout;
}
} // namespace

TextLayout surveyText (const char* text, std::size_t size, const Delimiter& delimiter)
{
    const Utf8Text utf8 (text, size);
    return surveyUtf8 (utf8.data(), utf8.size(), delimiter);
}

TextLayout surveyText (const char* text, std::size_t size, const juce::String& typedDelimiter)
{
    const Utf8Text utf8 (text, size);
    if (! isAutomaticDelimiter (typedDelimiter))
        return surveyUtf8 (utf8.data(), utf8.size(), Delimiter::typed (decodeDelimiter (typedDelimiter)));

    TextLayout best;
    for (const auto kind : { Delimiter::Kind::tab, Delimiter::Kind::comma, Delimiter::Kind::semicolon, Delimiter::Kind::blanks })
    {
        auto layout = surveyUtf8 (utf8.data(), utf8.size(), Delimiter::of (kind));
        if (layout.dataLines > best.dataLines)
            best = std::move (layout);
    }

    best.automatic = true;
    if (best.dataLines == 0)
        best.delimiter = Delimiter::of (Delimiter::Kind::tab);
    return best;
}

juce::String describeColumns (const TextLayout& layout)
{
    juce::String text;
    text << (int) layout.columns << (layout.columns == 1 ? " column" : " columns");
    if (layout.columns > 1)
        text << " separated by " << layout.delimiter.describe();
    return text;
}

juce::String columnName (const TextLayout& layout, std::size_t column)
{
    juce::String name ((int) column);
    if (column >= 1 && column <= (std::size_t) layout.names.size())
        name << ": " << layout.names[(int) column - 1];
    return name;
}

} // namespace kelvo
