// A design panel under test, with a listener that records every notification
// and whether the design was recalculated before it.
#pragma once

#include "app/DesignComponent.h"
#include "support/ScriptedModal.h"
#include "uikit/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kelvo::test
{

// A value no stage of the pipeline produces: a 1 x 1 coefficient vector of
// -7. A recalculation replaces the coefficients with nfft new ones. The
// marker is written behind the stages' back, so the document forgets what
// they last ran from: the next recalculation runs every stage, even when no
// setting changed.
inline void markDerivedCurves (DesignDocument& design)
{
    design.filterResponse.coefficients = Matrix { -7.0 };
    design.recalculationMemo.forget();
}

inline bool derivedCurvesMarked (const DesignDocument& design)
{
    return design.filterResponse.coefficients == Matrix { -7.0 };
}

// Puts every palette entry back as it was when the snapshot was taken, so a
// test that switches schemes leaves the start values to the next one.
class PaletteSnapshot
{
public:
    PaletteSnapshot()
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            saved[i] = *entries[i];
    }

    ~PaletteSnapshot()
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
            *entries[i] = saved[i];
    }

    PaletteSnapshot (const PaletteSnapshot&) = delete;
    PaletteSnapshot& operator= (const PaletteSnapshot&) = delete;

private:
    const std::array<std::uint32_t*, 21> entries {
        &palette::transparent, &palette::background, &palette::text, &palette::outline, &palette::accent,
        &palette::accentText, &palette::panel, &palette::blue3, &palette::blue6, &palette::red3,
        &palette::red6, &palette::orange3, &palette::orange6, &palette::grey1, &palette::grey3,
        &palette::grey4, &palette::grey5, &palette::grey8, &palette::grey14, &palette::grey16, &palette::warning
    };
    std::array<std::uint32_t, 21> saved {};
};

struct NotificationRecorder final : DesignComponent::Listener
{
    // One entry per notification: true when the design had been recalculated.
    std::vector<bool> recalculated;

    void designChanged (DesignComponent* source) override
    {
        recalculated.push_back (! derivedCurvesMarked (source->design));
    }
};

class DesignPanelTest : public ::testing::Test
{
protected:
    DesignPanelTest()
    {
        panel.addListener (&recorder);
        panel.setSize (320, 740);
    }

    // Starts counting afresh and marks the derived curves, so that the next
    // notifications tell whether the pipeline ran.
    void startRecording()
    {
        recorder.recalculated.clear();
        markDerivedCurves (panel.design);
    }

    // The notifications since startRecording, as "recalculated" flags.
    const std::vector<bool>& notifications() const { return recorder.recalculated; }

    // Types text into a slider's text box and presses return.
    static void typeInto (juce::Slider& slider, const juce::String& text)
    {
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
            {
                box->setText (text, juce::sendNotificationSync);
                return;
            }
        ADD_FAILURE() << "slider without a text box";
    }

    // Presses the "+" (up) or "-" button of an IncDecButtons slider.
    static void pressIncDec (juce::Slider& slider, bool up)
    {
        // The slider's two buttons, "-" left of "+".
        std::vector<juce::Button*> buttons;
        for (auto* child : slider.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                buttons.push_back (button);
        ASSERT_EQ (buttons.size(), 2u) << "slider without its two buttons";
        std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        auto* button = buttons[up ? 1 : 0];
        ASSERT_TRUE (button->onClick != nullptr);
        button->onClick();
    }

    ScriptedModal scripted;
    NotificationRecorder recorder;
    DesignComponent panel;
};

} // namespace kelvo::test
