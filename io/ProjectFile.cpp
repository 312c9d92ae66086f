#include "io/ProjectFile.h"

#include "io/FileAccess.h"
#include "io/ResampleMeasurement.h"
#include "io/SafeFileWrite.h"
#include "numeric/Operations.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace kelvo
{

namespace
{
const juce::String openTitle { "Opening File" };

Failure notValid()
{
    return { openTitle, "This is not a valid file." };
}

//==============================================================================
// Writing

// A JSON string of UTF-8 text. Characters are written as they are, in UTF-8:
// escaping those outside the 16-bit range would need surrogate pairs, which
// not every reader joins. Only the quote, the backslash and the control
// characters are escaped, and the file stays valid UTF-8 whatever the text
// held (a lone surrogate becomes U+FFFD).
void appendJsonString (std::string& out, const std::string& utf8)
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

//==============================================================================
// Reading: the conversions of a JSON value, without undefined conversions of
// out-of-range numbers.

template <typename Int>
Int saturate (double v)
{
    if (std::isnan (v))
        return 0;
    if (v <= static_cast<double> (std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    if (v >= static_cast<double> (std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    return static_cast<Int> (v);
}

int toInt (const juce::var& v)
{
    if (v.isInt() || v.isBool())
        return static_cast<int> (v);
    if (v.isInt64())
        return static_cast<int> (std::clamp<juce::int64> (static_cast<juce::int64> (v),
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    if (v.isDouble())
        return saturate<int> (static_cast<double> (v));
    if (v.isString())
        return static_cast<int> (std::clamp<juce::int64> (v.toString().getLargeIntValue(),
                                                          std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max()));
    return 0;
}

// A count of samples read as an integer and stored unsigned: negative values
// wrap, as the integer conversion does; the clamps after loading bound them.
std::uint64_t toLength (const juce::var& v)
{
    return static_cast<std::uint64_t> (static_cast<std::int64_t> (toInt (v)));
}

std::size_t arraySize (const juce::var& v)
{
    if (auto* a = v.getArray())
        return static_cast<std::size_t> (a->size());
    return 0;
}

// A 1 x n row of the array's elements as doubles; an absent or empty array
// gives the 1 x 1 zero.
Matrix toRow (const juce::var& v)
{
    const auto n = arraySize (v);
    auto m = zeros (1, n);
    for (std::size_t i = 0; i < n; ++i)
        m[i] = static_cast<double> ((*v.getArray())[static_cast<int> (i)]);
    return m;
}

IndexMatrix toIndexRow (const juce::var& v)
{
    const auto n = arraySize (v);
    IndexMatrix m (1, std::max<std::size_t> (n, 1));
    for (std::size_t i = 0; i < n; ++i)
        m[i] = saturate<std::uint64_t> (static_cast<double> ((*v.getArray())[static_cast<int> (i)]));
    return m;
}

// A user-defined curve keeps the empty placeholder unless the key holds at
// least one element.
Matrix toCurve (const juce::var& v)
{
    return arraySize (v) > 0 ? toRow (v) : Matrix();
}

// JUCE's JSON parser recurses once per level of nesting; a text nested deeper
// than any project file would exhaust the stack.
bool nestsTooDeep (const juce::String& text, int limit)
{
    int depth = 0;
    juce::juce_wchar quote = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (quote != 0)
        {
            if (c == '\\')
            {
                // The escaped character is skipped the checked way: a
                // malformed lead byte must not carry the walk past the end.
                if (p.isEmpty())
                    break;
                p.getAndAdvance();
            }
            else if (c == quote)
            {
                quote = 0;
            }
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > limit)
                return true;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }
    return false;
}

// The JSON reader turns each escaped half of a surrogate pair into a
// character of its own. Pairs become the one character they encode; a half
// without its other half becomes U+FFFD, so the text is valid UTF-8.
juce::String joinSurrogatePairs (const juce::String& text)
{
    const auto isHigh = [] (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; };
    const auto isLow = [] (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; };

    juce::String joined;
    joined.preallocateBytes (text.getNumBytesAsUTF8());
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = p.getAndAdvance();
        if (isHigh (c) && isLow (*p))
            c = 0x10000 + ((c - 0xd800) << 10) + (p.getAndAdvance() - 0xdc00);
        else if (isHigh (c) || isLow (c))
            c = 0xfffd;
        joined += juce::String::charToString (c);
    }
    return joined;
}

bool isPowerOfTwoLength (std::uint64_t n)
{
    return n >= 32 && n <= 65536 && (n & (n - 1)) == 0;
}

// What a file that passes the version check must hold for the design to be
// computed: every count and array length the recalculation relies on.
bool isComputable (const juce::var& root)
{
    const double fs = static_cast<double> (root["fs"]);
    if (! (std::isfinite (fs) && fs > 0.0))
        return false;

    const int nfft = toInt (root["NFFT"]);
    if (nfft < 0 || ! isPowerOfTwoLength (static_cast<std::uint64_t> (nfft)))
        return false;

    const auto& in = root["Input Data"];
    const auto measured = arraySize (in["fi"]);
    if (arraySize (in["mag_i"]) != measured || arraySize (in["phi_i"]) != measured)
        return false;

    const auto& target = root["TargetResponse"];
    if (arraySize (target["userDefinedMagFreq"]) != arraySize (target["userDefinedMag"])
        || arraySize (target["userDefinedPhiFreq"]) != arraySize (target["userDefinedPhi"]))
        return false;

    const auto& filter = root["FilterResponse"];
    const int numIIRs = toInt (filter["numIIRs"]);
    const int numUserValues = toInt (filter["numUserValues"]);
    if (numIIRs < 0 || numUserValues < 0)
        return false;

    const auto holds = [&filter] (int count, std::initializer_list<const char*> keys)
    {
        if (count == 0)
            return true;
        for (auto* k : keys)
            if (arraySize (filter[k]) != static_cast<std::size_t> (count))
                return false;
        return true;
    };

    return holds (numIIRs, { "type", "gain", "freq", "q" }) && holds (numUserValues, { "fi", "mag", "phi" });
}

int atoiOf (const juce::String& token)
{
    const auto* p = token.toRawUTF8();
    while (*p == ' ' || (*p >= 9 && *p <= 13))
        ++p;

    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    // Digits wrap in 32 bits, the way the version arithmetic does.
    std::uint32_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        v = v * 10u + static_cast<std::uint32_t> (*p - '0');

    return static_cast<int> (negative ? 0u - v : v);
}
} // namespace

//==============================================================================
int ProjectFile::versionNumber (const juce::String& versionText)
{
    const auto tokens = juce::StringArray::fromTokens (versionText.replaceCharacter ('.', ' '), true);
    const auto part = [&tokens] (int i) { return static_cast<std::uint32_t> (atoiOf (tokens[i])); };
    return static_cast<int> ((part (0) * 100u + part (1)) * 100u + part (2));
}

juce::String ProjectFile::toText (const DesignDocument& design)
{
    JsonWriter w;
    w.beginObject();
    w.key ("Kelvo Version"); w.value (std::string (version));
    w.key ("fs"); w.value (design.fs);
    w.key ("NFFT"); w.value (design.nfft);

    const auto& in = design.inputData;
    w.key ("Input Data");
    w.beginObject();
    w.key ("refLevel"); w.value (in.refLevel);
    w.key ("shift"); w.value (static_cast<int> (in.shift));
    w.key ("windowLength"); w.value (in.windowLength);
    w.key ("windowType"); w.value (in.windowType);
    w.key ("fileName"); w.value (in.fileName);
    w.key ("minimumPhase"); w.value (in.minimumPhase);
    w.key ("fi"); w.array (in.fi);
    w.key ("mag_i"); w.array (in.mag_i);
    w.key ("phi_i"); w.array (in.phi_i);
    w.endObject();

    const auto& t = design.targetResponse;
    w.key ("TargetResponse");
    w.beginObject();
    w.key ("targetMagnitude"); w.value (t.targetMagnitude);
    w.key ("targetPhase"); w.value (t.targetPhase);
    w.key ("fminMagnitude"); w.value (t.fminMagnitude);
    w.key ("fmaxMagnitude"); w.value (t.fmaxMagnitude);
    w.key ("nominalTargetLevel"); w.value (t.nominalTargetLevel);
    w.key ("limitBoostCut"); w.value (t.limitBoostCut);
    w.key ("fminPhase"); w.value (t.fminPhase);
    w.key ("fmaxPhase"); w.value (t.fmaxPhase);
    w.key ("userDefinedMagFreq"); w.array (t.userDefinedMagFreq);
    w.key ("userDefinedMag"); w.array (t.userDefinedMag);
    w.key ("userDefinedPhiFreq"); w.array (t.userDefinedPhiFreq);
    w.key ("userDefinedPhi"); w.array (t.userDefinedPhi);
    w.endObject();

    const auto& f = design.filterResponse;
    w.key ("FilterResponse");
    w.beginObject();
    w.key ("filterType"); w.value (f.filterType);
    w.key ("windowShift"); w.value (static_cast<int> (f.windowShift));
    w.key ("windowLength"); w.value (f.windowLength);
    w.key ("windowType"); w.value (f.windowType);
    w.key ("minimumPhase"); w.value (f.minimumPhase);
    w.key ("numUserValues"); w.value (f.numUserValues);
    w.key ("numIIRs"); w.value (f.numIIRs);
    w.key ("type"); w.array (f.type);
    w.key ("gain"); w.array (f.gain);
    w.key ("freq"); w.array (f.freq);
    w.key ("q"); w.array (f.q);
    w.key ("fi"); w.array (f.fi);
    w.key ("mag"); w.array (f.mag);
    w.key ("phi"); w.array (f.phi);
    w.endObject();

    w.endObject();
    w.text += "\n";
    return juce::String::fromUTF8 (w.text.data(), static_cast<int> (w.text.size()));
}

MaybeFailure ProjectFile::read (DesignDocument& design, const juce::String& text, const juce::String& path)
{
    if (nestsTooDeep (text, maximumNesting))
        return notValid();

    const auto root = juce::JSON::parse (text);
    auto* object = root.getDynamicObject();
    if (object == nullptr || root.isArray() || ! object->hasProperty ("Kelvo Version"))
        return notValid();

    if (versionNumber (root["Kelvo Version"].toString()) > design.versionNumber)
        return Failure { openTitle, "This file was made with a newer version. Please update your Kelvo app." };

    if (! isComputable (root))
        return notValid();

    DesignDocument loaded = design;
    loaded.setDefaults();

    loaded.fs = static_cast<double> (root["fs"]);
    loaded.nfft = static_cast<std::uint64_t> (toInt (root["NFFT"]));
    loaded.rebuildGrid();

    const auto& inVar = root["Input Data"];
    auto& in = loaded.inputData;
    in.refLevel = static_cast<double> (inVar["refLevel"]);
    in.shift = toInt (inVar["shift"]);
    in.windowLength = toLength (inVar["windowLength"]);
    in.windowType = toInt (inVar["windowType"]);
    in.fileName = joinSurrogatePairs (inVar["fileName"].toString()).toStdString();
    in.minimumPhase = static_cast<bool> (inVar["minimumPhase"]);
    in.fi = toRow (inVar["fi"]);
    in.mag_i = toRow (inVar["mag_i"]);
    in.phi_i = toRow (inVar["phi_i"]);

    const auto& targetVar = root["TargetResponse"];
    auto& target = loaded.targetResponse;
    target.targetMagnitude = toInt (targetVar["targetMagnitude"]);
    target.targetPhase = toInt (targetVar["targetPhase"]);
    target.fminMagnitude = static_cast<double> (targetVar["fminMagnitude"]);
    target.fmaxMagnitude = static_cast<double> (targetVar["fmaxMagnitude"]);
    target.nominalTargetLevel = static_cast<double> (targetVar["nominalTargetLevel"]);
    target.limitBoostCut = static_cast<double> (targetVar["limitBoostCut"]);
    target.fminPhase = static_cast<double> (targetVar["fminPhase"]);
    target.fmaxPhase = static_cast<double> (targetVar["fmaxPhase"]);
    target.userDefinedMagFreq = toCurve (targetVar["userDefinedMagFreq"]);
    target.userDefinedMag = toCurve (targetVar["userDefinedMag"]);
    target.userDefinedPhiFreq = toCurve (targetVar["userDefinedPhiFreq"]);
    target.userDefinedPhi = toCurve (targetVar["userDefinedPhi"]);

    const auto& filterVar = root["FilterResponse"];
    auto& filter = loaded.filterResponse;
    filter.filterType = toInt (filterVar["filterType"]);
    filter.windowShift = toInt (filterVar["windowShift"]);
    filter.windowLength = toLength (filterVar["windowLength"]);
    filter.windowType = toInt (filterVar["windowType"]);
    filter.minimumPhase = static_cast<bool> (filterVar["minimumPhase"]);
    filter.numUserValues = toInt (filterVar["numUserValues"]);
    filter.numIIRs = toInt (filterVar["numIIRs"]);
    filter.type = toIndexRow (filterVar["type"]);
    filter.gain = toRow (filterVar["gain"]);
    filter.freq = toRow (filterVar["freq"]);
    filter.q = toRow (filterVar["q"]);
    filter.fi = toRow (filterVar["fi"]);
    filter.mag = toRow (filterVar["mag"]);
    filter.phi = toRow (filterVar["phi"]);

    if (in.windowType <= 0)
        in.windowType = 1;

    fitToGrid (loaded);

    loaded.projectFile = path.toStdString();
    design = std::move (loaded);
    return std::nullopt;
}

MaybeFailure ProjectFile::load (DesignDocument& design, const juce::File& file)
{
    auto content = readWholeFile (file, openTitle, maximumFileSize, notValid().text);
    if (! content)
        return content.failure();

    const auto& bytes = content.value();
    return read (design, juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize())),
                 file.getFullPathName());
}

MaybeFailure ProjectFile::save (const DesignDocument& design, const juce::File& file)
{
    const auto text = toText (design);
    return replaceFileContent (file, text.toRawUTF8(), text.getNumBytesAsUTF8(), "Saving File");
}

} // namespace kelvo
