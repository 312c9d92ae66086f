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

bool readNumber (const char* begin, const char* end, double& value)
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

    bool digits = false, point = false;
    for (; p < end; ++p)
    {
        if (isDigit (*p))
            digits = true;
        else if (*p == '.' && ! point)
            point = true;
        else
            break;
    }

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

    return p == end && valueOf (start, end, value);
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

Delimiter::Delimiter (const juce::String& decoded)
{
    for (auto c : decoded)
        breaks.push_back (c);
}

bool Delimiter::isBreak (juce::juce_wchar c) const noexcept
{
    for (auto b : breaks)
        if (b == c)
            return true;
    return false;
}

bool readDataLine (const char* begin, const char* end, const Delimiter& delimiter, DataLine& values)
{
    if (begin == end)
        return false;

    const char* tokenStart[3] = { begin, nullptr, nullptr };
    const char* tokenEnd[3] = { end, end, end };
    int tokens = 1;

    for (const char* p = begin; p < end;)
    {
        const char* const here = p;
        if (delimiter.isBreak (nextCharacter (p, end)))
        {
            if (tokens == 3)
                return false;
            tokenEnd[tokens - 1] = here;
            tokenStart[tokens++] = p;
        }
    }

    if (tokens != 3)
        return false;

    for (int i = 0; i < 3; ++i)
        if (! readNumber (tokenStart[i], tokenEnd[i], values[(std::size_t) i]))
            return false;

    return true;
}

} // namespace kelvo
