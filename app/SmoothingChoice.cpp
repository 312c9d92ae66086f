#include "app/SmoothingChoice.h"

#include "uikit/WidgetStyles.h"

#include <algorithm>
#include <cstddef>

namespace kelvo
{

namespace
{
// Item IDs: 1 none, 2 .. 8 the fractions of octave, then variable and
// psychoacoustic.
constexpr int noneId = 1;
constexpr int firstFractionId = 2;
constexpr int variableId = firstFractionId + static_cast<int> (Smoothing::octaveFractions.size());
constexpr int psychoacousticId = variableId + 1;

juce::String fractionText (int n)
{
    return n == 1 ? juce::String ("1/1 Octave") : "1/" + juce::String (n) + " Octave";
}
} // namespace

void fillSmoothingChoice (juce::ComboBox& box)
{
    styleComboBox (box);
    box.clear (juce::dontSendNotification);
    box.addItem ("None", noneId);
    for (std::size_t i = 0; i < Smoothing::octaveFractions.size(); ++i)
        box.addItem (fractionText (Smoothing::octaveFractions[i]), firstFractionId + static_cast<int> (i));
    box.addItem ("Variable", variableId);
    box.addItem ("Psychoacoustic", psychoacousticId);
}

int smoothingChoiceId (const RoomCorrection& room)
{
    switch (room.smoothing)
    {
        case Smoothing::fractionalOctave:
        {
            const auto& f = Smoothing::octaveFractions;
            const auto at = std::find (f.begin(), f.end(), room.smoothingOctaves);
            return at == f.end() ? noneId : firstFractionId + static_cast<int> (at - f.begin());
        }
        case Smoothing::variable:       return variableId;
        case Smoothing::psychoacoustic: return psychoacousticId;
        default:                        return noneId;
    }
}

bool applySmoothingChoice (int id, RoomCorrection& room)
{
    const int fractions = static_cast<int> (Smoothing::octaveFractions.size());
    if (id == noneId)
        room.smoothing = Smoothing::none;
    else if (id >= firstFractionId && id < firstFractionId + fractions)
    {
        room.smoothing = Smoothing::fractionalOctave;
        room.smoothingOctaves = Smoothing::octaveFractions[static_cast<std::size_t> (id - firstFractionId)];
    }
    else if (id == variableId)
        room.smoothing = Smoothing::variable;
    else if (id == psychoacousticId)
        room.smoothing = Smoothing::psychoacoustic;
    else
        return false;
    return true;
}

} // namespace kelvo
