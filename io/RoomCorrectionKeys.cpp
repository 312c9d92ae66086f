#include "io/RoomCorrectionKeys.h"

#include "numeric/Operations.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace kelvo
{

namespace
{
Failure badValue (const juce::String& title, const char* key)
{
    return { title, "This is not a valid file: the value of \"" + juce::String (key) + "\" is not valid." };
}

// The number a key holds: its default when absent, nothing when the value is
// not a finite number.
std::optional<double> numberAt (const juce::var& object, const char* key, double absent)
{
    const auto* o = object.getDynamicObject();
    if (o == nullptr || ! o->hasProperty (key))
        return absent;
    const auto& v = object[key];
    if (! (v.isInt() || v.isInt64() || v.isDouble()))
        return std::nullopt;
    const auto x = static_cast<double> (v);
    return std::isfinite (x) ? std::optional<double> (x) : std::nullopt;
}

bool isWholeIn (double x, double lo, double hi)
{
    return x >= lo && x <= hi && x == std::floor (x);
}

Matrix rowOf (const juce::var& v)
{
    const auto* a = v.getArray();
    if (a == nullptr || a->isEmpty())
        return zeros (1, 1);
    Matrix m (1, static_cast<std::size_t> (a->size()));
    for (int i = 0; i < a->size(); ++i)
        m[static_cast<std::size_t> (i)] = static_cast<double> ((*a)[i]);
    return m;
}

int arraySize (const juce::var& v)
{
    return v.isArray() ? v.getArray()->size() : 0;
}

// One element of "additionalMeasurements"; nothing when it is not an object
// of points of equal counts with a valid weight.
std::optional<AdditionalMeasurement> measurementOf (const juce::var& element)
{
    if (element.getDynamicObject() == nullptr)
        return std::nullopt;
    const int points = arraySize (element["fi"]);
    if (arraySize (element["mag_i"]) != points || arraySize (element["phi_i"]) != points)
        return std::nullopt;
    const auto weight = numberAt (element, "weight", 1.0);
    if (! weight || *weight < 0.0)
        return std::nullopt;

    AdditionalMeasurement m;
    m.fileName = element["fileName"].toString().toStdString();
    m.minimumPhase = static_cast<bool> (element["minimumPhase"]);
    m.fi = rowOf (element["fi"]);
    m.mag_i = rowOf (element["mag_i"]);
    m.phi_i = rowOf (element["phi_i"]);
    m.weight = *weight;
    return m;
}
} // namespace

void writeRoomKeys (JsonWriter& w, const RoomCorrection& room)
{
    w.key ("smoothing"); w.value (room.smoothing);
    w.key ("smoothingOctaves"); w.value (room.smoothingOctaves);
    w.key ("fdwCycles"); w.value (room.fdwCycles);
    w.key ("fdwCyclesHigh"); w.value (room.fdwCyclesHigh);
    w.key ("averaging"); w.value (room.averaging);
    w.key ("weight"); w.value (room.weight);
    w.key ("additionalMeasurements");
    w.text += "[";
    for (std::size_t i = 0; i < room.additionalMeasurements.size(); ++i)
    {
        const auto& m = room.additionalMeasurements[i];
        if (i > 0)
            w.text += ", ";
        w.beginObject();
        w.key ("fileName"); w.value (m.fileName);
        w.key ("minimumPhase"); w.value (m.minimumPhase);
        w.key ("fi"); w.array (m.fi);
        w.key ("mag_i"); w.array (m.mag_i);
        w.key ("phi_i"); w.array (m.phi_i);
        w.key ("weight"); w.value (m.weight);
        w.endObject();
    }
    w.text += "]";
}

MaybeFailure readRoomKeys (const juce::var& group, RoomCorrection& room, const juce::String& title)
{
    RoomCorrection read;

    const auto smoothing = numberAt (group, "smoothing", Smoothing::none);
    if (! smoothing || ! isWholeIn (*smoothing, Smoothing::none, Smoothing::psychoacoustic))
        return badValue (title, "smoothing");
    read.smoothing = static_cast<int> (*smoothing);

    const auto octaves = numberAt (group, "smoothingOctaves", read.smoothingOctaves);
    const auto& fractions = Smoothing::octaveFractions;
    if (! octaves || std::find (fractions.begin(), fractions.end(), *octaves) == fractions.end())
        return badValue (title, "smoothingOctaves");
    read.smoothingOctaves = static_cast<int> (*octaves);

    for (auto [key, value] : { std::pair { "fdwCycles", &read.fdwCycles }, std::pair { "fdwCyclesHigh", &read.fdwCyclesHigh } })
    {
        const auto cycles = numberAt (group, key, 0.0);
        if (! cycles || *cycles < 0.0)
            return badValue (title, key);
        *value = *cycles;
    }

    const auto averaging = numberAt (group, "averaging", Averaging::rms);
    if (! averaging || ! isWholeIn (*averaging, Averaging::rms, Averaging::vector))
        return badValue (title, "averaging");
    read.averaging = static_cast<int> (*averaging);

    const auto weight = numberAt (group, "weight", 1.0);
    if (! weight || *weight < 0.0)
        return badValue (title, "weight");
    read.weight = *weight;

    double totalWeight = read.weight;
    if (const auto& list = group["additionalMeasurements"]; ! list.isVoid())
    {
        if (! list.isArray())
            return badValue (title, "additionalMeasurements");
        for (const auto& element : *list.getArray())
        {
            auto m = measurementOf (element);
            if (! m)
                return badValue (title, "additionalMeasurements");
            totalWeight += m->weight;
            read.additionalMeasurements.push_back (std::move (*m));
        }
    }

    if (! (totalWeight > 0.0))
        return Failure { title, "This is not a valid file: every measurement has the weight 0." };

    room = std::move (read);
    return std::nullopt;
}

} // namespace kelvo
