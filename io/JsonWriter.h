// Writes JSON text: objects with keys in order, numbers, strings, flags and
// arrays of a matrix's elements, two spaces of indent per level.
#pragma once

#include "numeric/Matrix.h"

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvo
{

// A JSON string of UTF-8 text. Characters are written as they are, in UTF-8:
// escaping those outside the 16-bit range would need surrogate pairs, which
// not every reader joins. Only the quote, the backslash and the control
// characters are escaped, and the file stays valid UTF-8 whatever the text
// held (a lone surrogate becomes U+FFFD).
inline void appendJsonString (std::string& out, const std::string& utf8)
{
    out += '"';
    const auto text = juce::String::fromUTF8 (utf8.data(), static_cast<int> (utf8.size()));
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        switch (c)
        {
            case '"':  out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f)
                {
                    char escaped[8];
                    std::snprintf (escaped, sizeof (escaped), "\\u%04x", static_cast<unsigned> (c));
                    out += escaped;
                    break;
                }
                if (c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff))
                    c = 0xfffd;
                char encoded[4];
                juce::CharPointer_UTF8 (encoded).write (c);
                out.append (encoded, juce::CharPointer_UTF8::getBytesRequiredFor (c));
                break;
        }
    }
    out += '"';
}

class JsonWriter
{
public:
    std::string text;

    void beginObject()
    {
        text += "{";
        ++depth;
        first = true;
    }

    void endObject()
    {
        --depth;
        newLine();
        text += "}";
        first = false;
    }

    // An array of objects: each element starts with element(), then its
    // beginObject() .. endObject().
    void beginArray()
    {
        text += "[";
        ++depth;
        first = true;
    }

    void endArray()
    {
        --depth;
        newLine();
        text += "]";
        first = false;
    }

    void element()
    {
        if (! first)
            text += ",";
        newLine();
        first = false;
    }

    void key (const char* name)
    {
        if (! first)
            text += ",";
        newLine();
        first = false;
        text += juce::JSON::toString (juce::var (juce::String (name))).toStdString();
        text += ": ";
    }

    void value (double v) { appendNumber (v); }
    void value (int v) { text += std::to_string (v); }
    void value (std::int64_t v) { text += std::to_string (v); }
    void value (std::uint64_t v) { text += std::to_string (v); }
    void value (bool v) { text += v ? "true" : "false"; }
    void value (const std::string& v) { appendJsonString (text, v); }

    template <typename T>
    void array (const MatrixOf<T>& m)
    {
        text += "[";
        for (std::size_t i = 0; i < m.size(); ++i)
        {
            if (i > 0)
                text += ", ";
            value (m[i]);
        }
        text += "]";
    }

private:
    int depth = 0;
    bool first = true;

    void newLine()
    {
        text += "\n";
        text.append (static_cast<std::size_t> (depth) * 2, ' ');
    }

    // The shortest text that reads back to the same double. JUCE's reader
    // keeps 18 significant digits and counts zeros after the decimal point
    // among them, so small values are written with an exponent instead.
    // JSON has no words for the values that are not finite.
    void appendNumber (double v)
    {
        if (! std::isfinite (v))
        {
            text += "null";
            return;
        }
        char buffer[32];
        const auto format = (v != 0.0 && std::abs (v) < 0.1) ? std::chars_format::scientific
                                                              : std::chars_format::general;
        const auto [end, error] = std::to_chars (buffer, buffer + sizeof (buffer), v, format);
        jassert (error == std::errc());
        text.append (buffer, end);
    }
};

} // namespace kelvo
