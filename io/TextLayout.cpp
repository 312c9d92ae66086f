#include "io/TextLayout.h"

#include <map>
#include <vector>

namespace kelvo
{

namespace
{
struct ColumnCount
{
    std::size_t lines = 0;
    int firstLine = 0;
    const char* headerBegin = nullptr;   // the text line just before the first one, when it is not data
    const char* headerEnd = nullptr;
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
        auto name = juce::String::fromUTF8 (bounds[i], static_cast<int> (bounds[i + 1] - bounds[i])).trim();
        if (name.length() >= 2 && name.startsWithChar ('"') && name.endsWithChar ('"'))
            name = name.substring (1, name.length() - 1).trim();
        if (name.isEmpty())
            return {};
        names.add (name);
    }
    return names;
}
} // namespace

TextLayout surveyText (const char* text, std::size_t size, const Delimiter& delimiter)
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
        if (data)
        {
            auto& count = counts[values.size()];
            if (count.lines++ == 0)
            {
                count.firstLine = lineNumber;
                if (lastBegin != nullptr && ! lastWasData)
                {
                    count.headerBegin = lastBegin;
                    count.headerEnd = lastEnd;
                }
            }
        }
        lastBegin = begin;
        lastEnd = end;
        lastWasData = data;
    });

    TextLayout layout;
    layout.delimiter = delimiter;

    const ColumnCount* best = nullptr;
    for (const auto& [columns, count] : counts)
    {
        if (best == nullptr || count.lines > best->lines || (count.lines == best->lines && count.firstLine < best->firstLine))
        {
            best = &count;
            layout.columns = columns;
            layout.dataLines = count.lines;
        }
    }

    if (best != nullptr && best->headerBegin != nullptr)
        layout.names = headerNames (best->headerBegin, best->headerEnd, delimiter, layout.columns);

    return layout;
}

TextLayout surveyText (const char* text, std::size_t size, const juce::String& typedDelimiter)
{
    if (! isAutomaticDelimiter (typedDelimiter))
        return surveyText (text, size, Delimiter::typed (decodeDelimiter (typedDelimiter)));

    TextLayout best;
    for (const auto kind : { Delimiter::Kind::tab, Delimiter::Kind::comma, Delimiter::Kind::semicolon, Delimiter::Kind::blanks })
    {
        auto layout = surveyText (text, size, Delimiter::of (kind));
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
