// Text files as UTF-8. A file's bytes are taken as they are when they are
// valid UTF-8 and read as Latin-1 otherwise (every byte one character), so no
// string operation ever meets a malformed sequence.
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

namespace kelvo
{

// True when the bytes are valid UTF-8: no stray continuation byte, no
// sequence cut short, overlong or beyond U+10FFFF, no surrogate.
bool isValidUtf8 (const char* data, std::size_t size) noexcept;

// The bytes of a text as valid UTF-8: a view of the bytes themselves when
// they are valid UTF-8, else their Latin-1 reading, held by this object.
class Utf8Text
{
public:
    Utf8Text (const char* data, std::size_t size);

    Utf8Text (const Utf8Text&) = delete;
    Utf8Text& operator= (const Utf8Text&) = delete;

    const char* data() const noexcept { return begin; }
    std::size_t size() const noexcept { return length; }

private:
    std::string converted;
    const char* begin;
    std::size_t length;
};

// A piece of text as a string, decoded as Utf8Text decodes a file.
juce::String stringOf (const char* begin, const char* end);

} // namespace kelvo
