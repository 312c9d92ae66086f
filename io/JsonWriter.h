// Writes JSON text: objects with keys in order, numbers, strings, flags and
// arrays of a matrix's elements, two spaces of indent per level.
#pragma once

#include "numeric/Matrix.h"

#include <juce_core/juce_core.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace kelvo
{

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
    void value (const std::string& v) { text += juce::JSON::toString (juce::var (juce::String (v))).toStdString(); }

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
