#include "io/JsonBounds.h"

#include <vector>

namespace kelvo
{

namespace
{
class JsonWalk
{
public:
    JsonWalk (const juce::String& text, const JsonBounds& limits) : p (text.getCharPointer()), bounds (limits) {}

    // Iterative, so the walk's own stack does not grow with the nesting.
    bool isWithinBounds()
    {
        skipBlanks();
        if (! open (read()))
            return false;

        bool atMember = true; // after an opening bracket or a comma
        while (! containers.empty())
        {
            skipBlanks();
            const auto c = read();

            if (c == closing())
            {
                containers.pop_back();
                atMember = false;
            }
            else if (! atMember)
            {
                if (c != ',')
                    return false;
                atMember = true;
            }
            else if (! member (c))
            {
                return false;
            }
            else
            {
                atMember = containers.back().length == 0; // a value opened a container
            }
        }
        return true;
    }

private:
    struct Container
    {
        bool object;
        std::size_t length; // elements so far; 0 right after opening
    };

    juce::String::CharPointerType p;
    const JsonBounds& bounds;
    std::vector<Container> containers;
    std::size_t keys = 0, values = 0;

    // The next character, without stepping past the end of the text.
    juce::juce_wchar read() { return p.isEmpty() ? 0 : p.getAndAdvance(); }

    void skipBlanks()
    {
        while (*p == ' ' || (*p >= 9 && *p <= 13))
            ++p;
    }

    juce::juce_wchar closing() const
    {
        if (containers.empty())
            return 0;
        return containers.back().object ? '}' : ']';
    }

    bool open (juce::juce_wchar c)
    {
        if (c != '{' && c != '[')
            return false;
        if (static_cast<int> (containers.size()) >= bounds.nesting)
            return false;
        containers.push_back ({ c == '{', 0 });
        return true;
    }

    // One element of the innermost container, its first character c already
    // read: a key and its value, or a value. A value that opens a container
    // leaves the walk inside it.
    bool member (juce::juce_wchar c)
    {
        auto& container = containers.back();
        if (++container.length > bounds.arrayLength || ++values > bounds.values)
            return false;

        if (container.object)
        {
            if (c != '"' || ! string ('"', true) || ++keys > bounds.keys)
                return false;
            skipBlanks();
            if (read() != ':')
                return false;
            skipBlanks();
            c = read();
        }

        if (c == '{' || c == '[')
            return open (c);
        return scalar (c);
    }

    bool scalar (juce::juce_wchar c)
    {
        switch (c)
        {
            case '"':
            case '\'':
                return string (c, false);
            case '-':
                skipBlanks();
                return number (read());
            case 't': return word ("rue");
            case 'f': return word ("alse");
            case 'n': return word ("ull");
            default:  return number (c);
        }
    }

    bool word (const char* rest)
    {
        for (; *rest != 0; ++rest)
            if (read() != static_cast<juce::juce_wchar> (*rest))
                return false;
        return true;
    }

    static bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

    void skipDigits()
    {
        while (isDigit (*p))
            ++p;
    }

    // A number whose first digit is c: digits, then what the parser's
    // reading of a double takes (a fraction, an exponent) when a point or an
    // exponent follows them.
    bool number (juce::juce_wchar c)
    {
        if (! isDigit (c))
            return false;

        skipDigits();
        if (*p == '.')
        {
            ++p;
            skipDigits();
        }
        if (*p == 'e' || *p == 'E')
        {
            ++p;
            if (*p == '-' || *p == '+')
                ++p;
            if (! isDigit (*p))
                return false;
            skipDigits();
        }
        return true;
    }

    // The rest of a string after its opening quote; a key may not be empty.
    bool string (juce::juce_wchar quote, bool isKey)
    {
        std::size_t length = 0;
        for (;;)
        {
            auto c = read();
            if (c == quote)
                return ! (isKey && length == 0);

            if (c == '\\')
            {
                c = read();
                if (c == 'u')
                {
                    c = 0;
                    for (int i = 0; i < 4; ++i)
                    {
                        const int digit = juce::CharacterFunctions::getHexDigitValue (read());
                        if (digit < 0)
                            return false;
                        c = (c << 4) + static_cast<juce::juce_wchar> (digit);
                    }
                }
            }

            // The parser ends a string at a character 0, escaped or not, as at
            // the end of the text.
            if (c == 0 || ++length > bounds.stringLength)
                return false;
        }
    }
};
} // namespace

bool isWithinJsonBounds (const juce::String& text, const JsonBounds& bounds)
{
    return JsonWalk (text, bounds).isWithinBounds();
}

} // namespace kelvo
