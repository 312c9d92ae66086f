#include "io/ProjectFile.h"

#include "design/TargetSettingsCheck.h"
#include "io/FileAccess.h"
#include "io/JsonBounds.h"
#include "io/JsonWriter.h"
#include "io/RoomCorrectionKeys.h"
#include "io/ResampleMeasurement.h"
#include "io/SafeFileWrite.h"
#include "numeric/Operations.h"
#include "numeric/Parallel.h"
#include "numeric/Units.h"
#include "userfilter/IirSection.h"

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

// The shortest text that reads back as the value: 24000, 0.5, 1e+300.
juce::String shortest (double value)
{
    char buffer[32];
    const auto written = std::to_chars (buffer, buffer + sizeof (buffer), value);
    return juce::String (buffer, static_cast<std::size_t> (written.ptr - buffer));
}

juce::String rangeText (const ValueRange& range)
{
    return shortest (range.minimum) + " to " + shortest (range.maximum);
}

// The first IIR section holding a value the filter definition dialog does not
// take, named with its number (from 1) and its key.
MaybeFailure checkSections (const FilterResponse& f, double fs)
{
    for (std::size_t i = 0; i < static_cast<std::size_t> (std::max (f.numIIRs, 0)); ++i)
    {
        const auto refusal = [i] (const char* key, const juce::String& text)
        {
            return Failure { openTitle, "IIR section " + juce::String (i + 1) + ", \"" + key + "\": " + text };
        };

        if (f.type[i] > 9 || ! iirTypeExists (static_cast<int> (f.type[i])))
            return refusal ("type", juce::String (f.type[i]) + " names no section type.");

        const int type = static_cast<int> (f.type[i]);
        if (! isIirFrequencyInRange (f.freq[i], fs))
            return refusal ("freq", shortest (f.freq[i]) + " Hz is not above 0 Hz and below half the sample rate ("
                                        + shortest (fs / 2.0) + " Hz).");

        const auto qRange = iirQRange (type);
        if (iirTypeUsesQ (type) && ! qRange.contains (f.q[i]))
            return refusal ("q", shortest (f.q[i]) + " is outside " + rangeText (qRange) + ".");

        if (iirTypeUsesGain (type) && ! IirLimits::gain.contains (f.gain[i]))
            return refusal ("gain", shortest (f.gain[i]) + " dB is outside " + rangeText (IirLimits::gain) + " dB.");
    }
    return std::nullopt;
}

//==============================================================================
// The one table of the project file's keys: which key holds which setting, in
// the order the file lists them. The writer and the reader both walk it, each
// with a visitor that has one function per kind of value:
//   number   a double                    integer  an int (IDs, shifts, counts)
//   length   a sample count (unsigned)   text     a string
//   flag     a bool                      row      an array of doubles
//   curve    a user-defined curve        indices  an array of IDs
//   room     the room settings' keys (io/RoomCorrectionKeys.h)
// and group, which runs the keys of a nested object.
template <typename Design, typename Visitor>
void visitChannelGroups (Design& design, Visitor& v);

template <typename Design, typename Visitor>
void visitProjectKeys (Design& design, Visitor& v)
{
    v.number ("fs", design.fs);
    v.length ("NFFT", design.nfft);
    visitChannelGroups (design, v);
}

// The groups of one channel: the top level holds the first channel's, each
// entry of "Channels" another's.
template <typename Design, typename Visitor>
void visitChannelGroups (Design& design, Visitor& v)
{
    v.group ("Input Data", [&] {
        auto& in = design.inputData;
        v.number ("refLevel", in.refLevel);
        v.integer ("shift", in.shift);
        v.length ("windowLength", in.windowLength);
        v.integer ("windowType", in.windowType);
        v.text ("fileName", in.fileName);
        v.flag ("minimumPhase", in.minimumPhase);
        v.row ("fi", in.fi);
        v.row ("mag_i", in.mag_i);
        v.row ("phi_i", in.phi_i);
        v.room (in.room);
    });

    v.group ("TargetResponse", [&] {
        auto& t = design.targetResponse;
        v.integer ("targetMagnitude", t.targetMagnitude);
        v.integer ("targetPhase", t.targetPhase);
        v.number ("fminMagnitude", t.fminMagnitude);
        v.number ("fmaxMagnitude", t.fmaxMagnitude);
        v.number ("nominalTargetLevel", t.nominalTargetLevel);
        v.limits (t);
        v.number ("fminPhase", t.fminPhase);
        v.number ("fmaxPhase", t.fmaxPhase);
        v.curve ("userDefinedMagFreq", t.userDefinedMagFreq);
        v.curve ("userDefinedMag", t.userDefinedMag);
        v.curve ("userDefinedPhiFreq", t.userDefinedPhiFreq);
        v.curve ("userDefinedPhi", t.userDefinedPhi);
        visitTargetShapeKeys (t, v);
    });

    v.group ("FilterResponse", [&] {
        auto& f = design.filterResponse;
        v.integer ("filterType", f.filterType);
        v.integer ("windowShift", f.windowShift);
        v.length ("windowLength", f.windowLength);
        v.integer ("windowType", f.windowType);
        v.flag ("minimumPhase", f.minimumPhase);
        v.integer ("numUserValues", f.numUserValues);
        v.integer ("numIIRs", f.numIIRs);
        v.indices ("type", f.type);
        v.row ("gain", f.gain);
        v.row ("freq", f.freq);
        v.row ("q", f.q);
        v.row ("fi", f.fi);
        v.row ("mag", f.mag);
        v.row ("phi", f.phi);
    });
}

// The keys of the target's shapes and soft edges, each optional: a project
// without one keeps the shape off (its default).
template <typename Target, typename Visitor>
void visitTargetShapeKeys (Target& t, Visitor& v)
{
    auto& s = t.shapes;
    v.optionalNumber ("tiltDbPerOctave", s.tiltDbPerOctave);
    v.optionalNumber ("tiltPivotHz", s.tiltPivotHz);
    v.optionalNumber ("bassShelfDb", s.bassShelfDb);
    v.optionalNumber ("bassShelfHz", s.bassShelfHz);
    v.optionalNumber ("highPassHz", s.highPassHz);
    v.optionalInteger ("highPassOrder", s.highPassOrder);
    v.optionalNumber ("lowPassHz", s.lowPassHz);
    v.optionalInteger ("lowPassOrder", s.lowPassOrder);
    v.optionalInteger ("crossoverType", s.crossoverType);
    v.optionalNumber ("edgeOctaves", t.edgeOctaves);
}

// Writes each key with its value.
struct KeyWriter
{
    JsonWriter& w;

    void number (const char* k, double v) { w.key (k); w.value (v); }
    void integer (const char* k, int v) { w.key (k); w.value (v); }
    void length (const char* k, std::uint64_t v) { w.key (k); w.value (v); }
    void text (const char* k, const std::string& v) { w.key (k); w.value (v); }
    void flag (const char* k, bool v) { w.key (k); w.value (v); }
    void row (const char* k, const Matrix& m) { w.key (k); w.array (m); }
    void curve (const char* k, const Matrix& m) { w.key (k); w.array (m); }
    void indices (const char* k, const IndexMatrix& m) { w.key (k); w.array (m); }
    void optionalNumber (const char* k, double v) { number (k, v); }
    void optionalInteger (const char* k, int v) { integer (k, v); }

    // A project read with one limit keeps it (and the way it designs); any
    // other has the two.
    void limits (const TargetResponse& t)
    {
        if (t.singleLimit)
        {
            number ("limitBoostCut", t.limitBoostCut);
            return;
        }
        number ("limitBoost", t.limitBoost);
        number ("limitCut", t.limitCut);
    }
    void room (const RoomCorrection& r) { writeRoomKeys (w, r); }

    template <typename Keys>
    void group (const char* k, Keys&& keys)
    {
        w.key (k);
        w.beginObject();
        keys();
        w.endObject();
    }
};

// Reads each key of the current object into its setting; a missing key reads
// as JUCE's void value (0, false, empty).
struct KeyReader
{
    const juce::var* object;
    MaybeFailure failure;

    const juce::var& operator[] (const char* k) const { return (*object)[k]; }

    void number (const char* k, double& v) const { v = static_cast<double> ((*this)[k]); }
    void integer (const char* k, int& v) const { v = toInt ((*this)[k]); }
    void length (const char* k, std::uint64_t& v) const { v = toLength ((*this)[k]); }
    void text (const char* k, std::string& v) const { v = joinSurrogatePairs ((*this)[k].toString()).toStdString(); }
    void flag (const char* k, bool& v) const { v = static_cast<bool> ((*this)[k]); }
    void row (const char* k, Matrix& m) const { m = toRow ((*this)[k]); }
    void curve (const char* k, Matrix& m) const { m = toCurve ((*this)[k]); }
    void indices (const char* k, IndexMatrix& m) const { m = toIndexRow ((*this)[k]); }
    void room (RoomCorrection& r)
    {
        if (! failure)
            failure = readRoomKeys (*object, r, openTitle);
    }

    bool has (const char* k) const
    {
        const auto* o = object->getDynamicObject();
        return o != nullptr && o->hasProperty (k);
    }

    void optionalNumber (const char* k, double& v) const
    {
        if (has (k))
            number (k, v);
    }

    void optionalInteger (const char* k, int& v) const
    {
        if (has (k))
            integer (k, v);
    }

    // "limitBoost" and "limitCut" when the project has either (a missing one
    // keeps its default); else the one limit "limitBoostCut" of older
    // projects (0 when missing too), which stands for both.
    void limits (TargetResponse& t) const
    {
        t.singleLimit = ! has ("limitBoost") && ! has ("limitCut");
        if (t.singleLimit)
        {
            number ("limitBoostCut", t.limitBoostCut);
            t.limitBoost = t.limitCut = t.limitBoostCut;
            return;
        }
        optionalNumber ("limitBoost", t.limitBoost);
        optionalNumber ("limitCut", t.limitCut);
    }

    template <typename Keys>
    void group (const char* k, Keys&& keys)
    {
        const auto* outer = object;
        object = &(*outer)[k];
        keys();
        object = outer;
    }
};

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

const JsonBounds& projectBounds()
{
    static const JsonBounds bounds { ProjectFile::maximumNesting, ProjectFile::maximumKeys, ProjectFile::maximumListLength,
                                     ProjectFile::maximumValues, ProjectFile::maximumTextLength };
    return bounds;
}

// The text's root object, once its bounds, its form and its version are
// checked: at most newestVersion, or for a project of several channels at
// most the later of it and the version that brought channels.
Result<juce::var> parseProject (const juce::String& text, int newestVersion)
{
    if (! isWithinJsonBounds (text, projectBounds()))
        return notValid();

    auto root = juce::JSON::parse (text);
    auto* object = root.getDynamicObject();
    if (object == nullptr || root.isArray() || ! object->hasProperty ("Kelvo Version"))
        return notValid();

    const bool several = object->hasProperty ("Channels");
    if (ProjectFile::versionNumber (root["Kelvo Version"].toString())
        > (several ? std::max (newestVersion, ProjectFile::channelsVersionNumber) : newestVersion))
        return Failure { openTitle, "This file was made with a newer version. Please update your Kelvo app." };
    return root;
}

// Reads the design of one channel (fs, NFFT and the groups of object) into
// loaded, from its defaults, and brings it onto its grid unless told not to
// (fitToGrid, for the caller to run); loaded is left half read on a failure.
MaybeFailure readDesign (const juce::var& object, DesignDocument& loaded, bool fit = true)
{
    if (! isComputable (object))
        return notValid();

    loaded.setDefaults();

    KeyReader reader { &object, std::nullopt };
    visitProjectKeys (loaded, reader);
    if (reader.failure)
        return reader.failure;
    if (auto failure = checkSections (loaded.filterResponse, loaded.fs))
        return failure;

    loaded.rebuildGrid();

    if (const auto problem = targetSettingsProblem (loaded.targetResponse, loaded.fs); ! problem.empty())
        return Failure { openTitle, juce::String::fromUTF8 (problem.c_str()) };

    auto& in = loaded.inputData;
    if (in.windowType <= 0)
        in.windowType = WindowType::none;

    if (fit)
        fitToGrid (loaded);
    return std::nullopt;
}

// The text of a design, or of a project whose first channel it is.
juce::String projectText (const DesignDocument& first, const Project* project)
{
    const bool several = project != nullptr && project->isMultiChannel();
    const int programVersion = ProjectFile::versionNumber (ProjectFile::version);

    JsonWriter w;
    w.beginObject();
    w.key ("Kelvo Version");
    w.value (std::string (several && programVersion < ProjectFile::channelsVersionNumber ? ProjectFile::channelsVersion
                                                                                          : ProjectFile::version));
    KeyWriter writer { w };
    if (project != nullptr && (several || project->channels.front().name != Project::firstChannelName))
        writer.text ("channelName", project->channels.front().name);

    visitProjectKeys (first, writer);

    if (several)
    {
        writer.flag ("alignChannels", project->alignChannels);
        w.key ("Channels");
        w.beginArray();
        for (std::size_t i = 1; i < project->channels.size(); ++i)
        {
            w.element();
            w.beginObject();
            writer.text ("name", project->channels[i].name);
            visitChannelGroups (project->channels[i].design, writer);
            w.endObject();
        }
        w.endArray();
    }

    w.endObject();
    w.text += "\n";
    return juce::String::fromUTF8 (w.text.data(), static_cast<int> (w.text.size()));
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
    return projectText (design, nullptr);
}

juce::String ProjectFile::toText (const Project& project)
{
    return projectText (project.channels.front().design, &project);
}

MaybeFailure ProjectFile::read (DesignDocument& design, const juce::String& text, const juce::String& path)
{
    const auto root = parseProject (text, design.versionNumber);
    if (! root)
        return root.failure();

    if (const auto count = arraySize (root.value()["Channels"]); count > 0)
        return Failure { openTitle, "This project holds " + juce::String (count + 1)
                                        + " channels, and only projects of one channel are opened here." };

    DesignDocument loaded = design;
    if (auto failure = readDesign (root.value(), loaded))
        return failure;

    loaded.projectFile = path.toStdString();
    design = std::move (loaded);
    return std::nullopt;
}

MaybeFailure ProjectFile::read (Project& project, const juce::String& text, const juce::String& path)
{
    const auto parsed = parseProject (text, DesignDocument::currentVersionNumber);
    if (! parsed)
        return parsed.failure();
    const auto& root = parsed.value();

    const auto& entries = root["Channels"];
    const bool hasChannels = root.getDynamicObject()->hasProperty ("Channels");
    if (hasChannels && (! entries.isArray() || entries.getArray()->isEmpty()))
        return notValid();
    if (arraySize (entries) + 1 > Project::maximumChannels)
        return Failure { openTitle, "This project holds " + juce::String (arraySize (entries) + 1)
                                        + " channels; a project holds at most "
                                        + juce::String (Project::maximumChannels) + "." };

    Project loaded;
    loaded.channels.clear();
    loaded.alignChannels = ! root.getDynamicObject()->hasProperty ("alignChannels")
                           || static_cast<bool> (root["alignChannels"]);

    const auto channelFailure = [] (const juce::String& name, const Failure& failure)
    {
        return Failure { failure.title, "Channel \"" + name + "\": " + failure.text };
    };

    const auto firstName = root.getDynamicObject()->hasProperty ("channelName")
                               ? joinSurrogatePairs (root["channelName"].toString())
                               : juce::String (Project::firstChannelName);

    for (int i = -1; i < static_cast<int> (arraySize (entries)); ++i)
    {
        const auto& entry = i < 0 ? root : entries[i];
        const auto position = juce::String (i + 2);
        auto* object = entry.getDynamicObject();
        if (object == nullptr || entry.isArray())
            return Failure { openTitle, "Channel " + position + " is not a channel: an entry of \"Channels\" holds "
                                            "\"name\", \"Input Data\", \"TargetResponse\" and \"FilterResponse\"." };

        const auto name = i < 0 ? firstName : joinSurrogatePairs (entry["name"].toString());
        if (i >= 0 && ! object->hasProperty ("name"))
            return Failure { openTitle, "Channel " + position + " has no \"name\"." };

        if (const auto problem = channelNameProblem (loaded, name.toStdString(), loaded.channels.size()); ! problem.empty())
            return Failure { openTitle, "Channel " + juce::String (loaded.channels.size() + 1) + ": "
                                            + juce::String::fromUTF8 (problem.c_str()) };

        // The channel's groups at the project's sample rate and IR length.
        juce::var design = entry;
        if (i >= 0)
        {
            for (auto* group : { "Input Data", "TargetResponse", "FilterResponse" })
                if (! object->hasProperty (group) || entry[group].getDynamicObject() == nullptr || entry[group].isArray())
                    return channelFailure (name, { openTitle, "The channel has no \"" + juce::String (group) + "\" group." });

            auto* keys = new juce::DynamicObject();
            design = juce::var (keys);
            keys->setProperty ("fs", root["fs"]);
            keys->setProperty ("NFFT", root["NFFT"]);
            for (auto* group : { "Input Data", "TargetResponse", "FilterResponse" })
                keys->setProperty (group, entry[group]);
        }

        ProjectChannel channel { name.toStdString(), DesignDocument() };
        if (auto failure = readDesign (design, channel.design, false))
            return channelFailure (name, *failure);

        channel.design.projectFile = path.toStdString();
        loaded.channels.push_back (std::move (channel));
    }

    // The channels' measurements are resampled side by side.
    parallelFor (loaded.channels.size(), [&loaded] (std::size_t i) { fitToGrid (loaded.channels[i].design); });

    loaded.projectFile = path.toStdString();
    project = std::move (loaded);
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

MaybeFailure ProjectFile::load (Project& project, const juce::File& file)
{
    auto content = readWholeFile (file, openTitle, maximumFileSize, notValid().text);
    if (! content)
        return content.failure();

    const auto& bytes = content.value();
    return read (project, juce::String::createStringFromData (bytes.getData(), static_cast<int> (bytes.getSize())),
                 file.getFullPathName());
}

MaybeFailure ProjectFile::save (const Project& project, const juce::File& file)
{
    const auto text = toText (project);
    const auto size = text.getNumBytesAsUTF8();

    // One channel stays within the reader's bounds by construction (see
    // longestWrittenText); several may hold more than a file holds.
    if (project.isMultiChannel()
        && (size > static_cast<std::size_t> (maximumFileSize) || ! isWithinJsonBounds (text, projectBounds())))
        return Failure { "Saving File", "The channels together hold more than a project file holds "
                                        "(too many points or keys): remove a channel or import shorter measurements." };

    return replaceFileContent (file, text.toRawUTF8(), size, "Saving File");
}

MaybeFailure ProjectFile::save (const DesignDocument& design, const juce::File& file)
{
    const auto text = toText (design);
    return replaceFileContent (file, text.toRawUTF8(), text.getNumBytesAsUTF8(), "Saving File");
}

} // namespace kelvo
