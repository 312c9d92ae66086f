/*
 * Checks bytes for strict UTF-8 and, when they fail, reads them as Latin-1 instead. Utf8Text
 * points at the caller's bytes when they are valid and otherwise at its own converted copy, so
 * data() and size() always give UTF-8. stringOf runs a byte range through the same path into a
 * juce::String.
 */
#include "io/TextDecoding.h"

namespace kelvo
{

namespace
{
bool isContinuation (unsigned char c) noexcept
{
    // Continuation bytes have 10 as their top two bits, which is the range 0x80 to 0xbf.
    return (c & 0xc0) == 0x80;
}

// The length of the valid UTF-8 sequence at p, 0 when there is none.
std::size_t sequenceLength (const unsigned char* p, const unsigned char* end) noexcept
{
    const auto lead = p[0];
    if (lead < 0x80)
        return 1;

    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;   // the range of the byte after the lead
    // Leads 0x80 to 0xc1 are refused: they are continuations, or 0xc0 and 0xc1, which only start
    // overlong forms; leads from 0xf5 up cannot start a valid sequence.
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        // E0 80 80 would spell U+0000 in three bytes; raising the low bound to 0xa0 refuses it.
        if (lead == 0xe0) low = 0xa0;        // overlong
        if (lead == 0xed) high = 0x9f;       // surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        if (lead == 0xf0) low = 0x90;        // overlong
        if (lead == 0xf4) high = 0x8f;       // beyond U+10FFFF
    }
    else
        return 0;

    // The length check comes first, so a sequence cut off by the end is refused without reading
    // past it.
    if (static_cast<std::size_t> (end - p) < length || p[1] < low || p[1] > high)
        return 0;
    // Only the second byte has a narrowed range; the rest need only be continuations.
    for (std::size_t i = 2; i < length; ++i)
        if (! isContinuation (p[i]))
            return 0;
    return length;
}
} // namespace

bool isValidUtf8 (const char* data, std::size_t size) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (data);
    const auto* const end = p + size;
    while (p < end)
    {
        const auto length = sequenceLength (p, end);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

Utf8Text::Utf8Text (const char* data, std::size_t size)
    : begin (data), length (size)
{
    if (isValidUtf8 (data, size))
        return;

    // Each byte from 0x80 up becomes two bytes, so the output is between size and 2 x size; the
    // reservation is only an estimate in between.
    converted.reserve (size + size / 2);
    for (std::size_t i = 0; i < size; ++i)
    {
        const auto c = static_cast<unsigned char> (data[i]);
        if (c < 0x80)
        {
            converted.push_back (static_cast<char> (c));
        }
        else
        {
            // Latin-1 byte 0xE9 becomes 0xC3 0xA9, which is U+00E9 in UTF-8.
            converted.push_back (static_cast<char> (0xc0 | (c >> 6)));
            converted.push_back (static_cast<char> (0x80 | (c & 0x3f)));
        }
    }
    begin = converted.data();
    length = converted.size();
}

juce::String stringOf (const char* begin, const char* end)
{
    const Utf8Text text (begin, static_cast<std::size_t> (end - begin));
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

} // namespace kelvo
