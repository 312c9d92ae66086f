#include "io/LineGrammar.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>
#include <string>

namespace kelvo
{

namespace
{
bool isBlank (char c) noexcept
{
    return c == ' ' || (c >= 9 && c <= 13);
}

bool isDigit (char c) noexcept
{
    return c >= '0' && c <= '9';
}

// One character of UTF-8 text, never reading at or past end. A malformed
// sequence yields what its bytes spell; it is never a digit or a blank.
juce::juce_wchar nextCharacter (const char*& p, const char* end) noexcept
{
    const auto lead = static_cast<unsigned char> (*p++);
    if (lead < 0x80)
        return lead;

    std::uint32_t n = lead, mask = 0x7f, bit = 0x40;
    int extra = 0;
    while ((n & bit) != 0 && bit > 0x8)
    {
        mask >>= 1;
        bit >>= 1;
        ++extra;
    }
    n &= mask;

    for (int i = 0; i < extra && p < end; ++i)
    {
        const auto next = static_cast<unsigned char> (*p);
        if ((next & 0xc0) != 0x80)
            break;
        ++p;
        n = (n << 6) | (next & 0x3f);
    }
    return static_cast<juce::juce_wchar> (n);
}

// The value of a token whose syntax has been checked; false when it lies
// beyond the range of a double.
bool valueOf (const char* begin, const char* end, double& value)
{
    if (*begin == '+')
        ++begin;

    const auto [stop, error] = std::from_chars (begin, end, value);
    if (error == std::errc() && stop == end)
        return std::isfinite (value);

    if (error != std::errc::result_out_of_range)
        return false;

    // Too large or too small for a double: the C library tells which.
    static const locale_t cLocale = newlocale (LC_ALL_MASK, "C", nullptr);
    const std::string text (begin, end);
    value = strtod_l (text.c_str(), nullptr, cLocale);
    return std::isfinite (value);
}
} // namespace

namespace
{
// Steps over groups of a comma and three digits; false when a comma is
// followed by anything else.
bool skipThousandsGroups (const char*& p, const char* end)
{
    while (p < end && *p == ',')
    {
        if (end - p < 4 || ! isDigit (p[1]) || ! isDigit (p[2]) || ! isDigit (p[3]) || (end - p > 4 && isDigit (p[4])))
            return false;
        p += 4;
    }
    return true;
}

// The value of a number whose digits are grouped by commas.
bool valueWithoutCommas (const char* begin, const char* end, double& value)
{
    std::string digits;
    digits.reserve (static_cast<std::size_t> (end - begin));
    for (const char* p = begin; p < end; ++p)
        if (*p != ',')
            digits.push_back (*p);
    return valueOf (digits.data(), digits.data() + digits.size(), value);
}
} // namespace

bool readNumber (const char* begin, const char* end, double& value, bool thousands)
{
    const char* p = begin;
    while (p < end && isBlank (*p))
        ++p;

    if (p == end)
    {
        value = 0.0;
        return true;
    }

    const char* const start = p;
    if (*p == '-' || *p == '+')
        ++p;

    const char* const integerStart = p;
    while (p < end && isDigit (*p))
        ++p;
    bool digits = p != integerStart;

    const bool grouped = thousands && p < end && *p == ',' && p - integerStart <= 3 && digits && *integerStart != '0';
    if (grouped && ! skipThousandsGroups (p, end))
        return false;

    if (p < end && *p == '.')
        for (++p; p < end && isDigit (*p); ++p)
            digits = true;

    if (! digits)
        return false;

    if (p < end && (*p == 'e' || *p == 'E'))
    {
        const char* q = p + 1;
        if (q < end && (*q == '-' || *q == '+'))
            ++q;
        const char* const exponentDigits = q;
        while (q < end && isDigit (*q))
            ++q;
        if (q != exponentDigits)
            p = q;
    }

    if (p != end)
        return false;
    return grouped ? valueWithoutCommas (start, end, value) : valueOf (start, end, value);
}

bool isNumber (const juce::String& text)
{
    const auto* utf8 = text.toRawUTF8();
    double value = 0.0;
    return readNumber (utf8, utf8 + text.getNumBytesAsUTF8(), value);
}

juce::String decodeDelimiter (const juce::String& delimiter)
{
    if (delimiter == "\\t")
        return "\t";
    if (delimiter == "\\n")
        return "\n";
    if (delimiter == "\\r")
        return "\r";
    return delimiter;
}

bool isAutomaticDelimiter (const juce::String& typed)
{
    return typed.isEmpty() || typed.equalsIgnoreCase (automaticDelimiter);
}

Delimiter Delimiter::typed (const juce::String& decoded)
{
    Delimiter d;
    d.separator = Kind::typed;
    for (auto c : decoded)
        d.breaks.push_back (c);
    return d;
}

Delimiter Delimiter::of (Kind kind)
{
    Delimiter d;
    d.separator = kind;
    switch (kind)
    {
        case Kind::tab:       d.breaks = { '\t' }; break;
        case Kind::blanks:    d.breaks = { ' ', '\t' }; break;
        case Kind::comma:     d.breaks = { ',' }; break;
        case Kind::semicolon: d.breaks = { ';' }; break;
        case Kind::typed:     break;
    }
    return d;
}

bool Delimiter::isBreak (juce::juce_wchar c) const noexcept
{
    for (auto b : breaks)
        if (b == c)
            return true;
    return false;
}

bool Delimiter::groupsThousands() const noexcept
{
    return ! isBreak (',');
}

juce::String Delimiter::describe() const
{
    switch (separator)
    {
        case Kind::tab:       return "tabs";
        case Kind::blanks:    return "spaces";
        case Kind::comma:     return "commas";
        case Kind::semicolon: return "semicolons";
        case Kind::typed:     break;
    }

    juce::String shown;
    for (auto c : breaks)
    {
        if (c == '\t')
            shown << "\\t";
        else if (c == '\n')
            shown << "\\n";
        else if (c == '\r')
            shown << "\\r";
        else
            shown << juce::String::charToString (c);
    }
    return "\"" + shown + "\"";
}

bool isBlankField (const char* begin, const char* end) noexcept
{
    for (; begin < end; ++begin)
        if (! isBlank (*begin))
            return false;
    return true;
}

namespace
{
// Every field of a line split at single break characters, without the blanks
// around it.
void splitAtBreaks (const char* begin, const char* end, const Delimiter& delimiter, std::vector<const char*>& bounds)
{
    const auto addField = [&] (const char* from, const char* to)
    {
        while (from < to && isBlank (*from))
            ++from;
        while (to > from && isBlank (to[-1]))
            --to;
        bounds.push_back (from);
        bounds.push_back (to);
    };

    const char* fieldStart = begin;
    for (const char* p = begin; p < end;)
    {
        const char* const here = p;
        if (delimiter.isBreak (nextCharacter (p, end)))
        {
            addField (fieldStart, here);
            fieldStart = p;
        }
    }
    addField (fieldStart, end);
}

// Every run of characters between runs of blanks.
void splitAtBlanks (const char* begin, const char* end, std::vector<const char*>& bounds)
{
    const char* p = begin;
    while (p < end)
    {
        while (p < end && isBlank (*p))
            ++p;
        if (p == end)
            break;
        const char* const start = p;
        while (p < end && ! isBlank (*p))
            ++p;
        bounds.push_back (start);
        bounds.push_back (p);
    }
}

bool lastFieldIsBlank (const std::vector<const char*>& bounds)
{
    return bounds.size() >= 4 && isBlankField (bounds[bounds.size() - 2], bounds.back());
}
} // namespace

void Delimiter::fields (const char* begin, const char* end, std::vector<const char*>& bounds) const
{
    bounds.clear();
    if (separator == Kind::blanks)
        splitAtBlanks (begin, end, bounds);
    else
        splitAtBreaks (begin, end, *this, bounds);
}

bool Delimiter::split (const char* begin, const char* end, std::vector<const char*>& bounds) const
{
    fields (begin, end, bounds);

    // One delimiter at the end of the line is ignored.
    if (lastFieldIsBlank (bounds))
        bounds.resize (bounds.size() - 2);

    for (std::size_t i = 0; i < bounds.size(); i += 2)
        if (isBlankField (bounds[i], bounds[i + 1]))
            return false;
    return true;
}

bool splitRow (const char* begin, const char* end, const Delimiter& delimiter, std::size_t columns,
               std::vector<const char*>& bounds)
{
    delimiter.fields (begin, end, bounds);
    if (bounds.size() == 2 * columns + 2 && lastFieldIsBlank (bounds))
        bounds.resize (bounds.size() - 2);
    return bounds.size() == 2 * columns;
}

bool readDataLine (const char* begin, const char* end, const Delimiter& delimiter,
                   std::vector<double>& values, std::vector<const char*>& bounds)
{
    values.clear();
    if (begin == end || ! delimiter.split (begin, end, bounds) || bounds.size() < 4)
        return false;

    const bool thousands = delimiter.groupsThousands();
    for (std::size_t i = 0; i < bounds.size(); i += 2)
    {
        double value = 0.0;
        if (! readNumber (bounds[i], bounds[i + 1], value, thousands))
            return false;
        values.push_back (value);
    }
    return true;
}

} // namespace kelvo
