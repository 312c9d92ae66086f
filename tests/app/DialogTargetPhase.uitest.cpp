// The target phase dialog: live write-through of the range, the zero
// crossings that bracket the range ends, and the snap to the nearer one.
#include "app/DialogTargetPhase.h"
#include "support/ScriptedModal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <functional>

namespace kelvo
{
namespace
{

// The default design grid: 2049 bins from 0 to 24000 Hz, 11.71875 Hz apart.
constexpr double binWidth = 24000.0 / 2048.0;
double gridAt (int k) { return k * binWidth; }

// A phase on the default grid given as a function of the bin index.
Matrix phaseOnGrid (const DesignDocument& doc, const std::function<double (std::size_t)>& phaseOfBin)
{
    Matrix p (1, doc.frequencyGrid.size());
    for (std::size_t k = 0; k < p.size(); ++k)
        p[k] = phaseOfBin (k);
    return p;
}

// +1 or -1 with the sign flipping after each of the given bins.
Matrix alternatingSigns (const DesignDocument& doc, std::initializer_list<std::size_t> lastBinsOfRuns)
{
    return phaseOnGrid (doc, [&] (std::size_t k)
    {
        double sign = 1.0;
        for (auto last : lastBinsOfRuns)
            if (k > last)
                sign = -sign;
        return sign;
    });
}

class DialogTargetPhaseTest : public ::testing::Test
{
protected:
    DesignDocument doc;
    DialogTargetPhase dialog;

    // What the opener does, with the sliders set silently so that the design's
    // range is taken as it is.
    void open (const Matrix& phase, double fmin, double fmax)
    {
        doc.targetResponse.fminPhase = fmin;
        doc.targetResponse.fmaxPhase = fmax;
        dialog.targetResponse = &doc.targetResponse;
        dialog.sliderFMin->setValue (fmin, juce::dontSendNotification);
        dialog.sliderFMax->setValue (fmax, juce::dontSendNotification);
        dialog.frequencies = doc.frequencyGrid;
        dialog.inputPhase = phase;
        dialog.updateZeroCrossings();
        dialog.setSize (DialogTargetPhase::openingWidth, DialogTargetPhase::openingHeight);
    }

    std::array<juce::String, 4> shown() const
    {
        return { dialog.labelF1->getText(), dialog.labelF2->getText(), dialog.labelF3->getText(),
                 dialog.labelF4->getText() };
    }
};

TEST_F (DialogTargetPhaseTest, LabelsShowPlaceholderUntilFirstComputation)
{
    EXPECT_EQ (dialog.labelF1->getText(), "0.0");
    EXPECT_EQ (dialog.labelF4->getText(), "0.0");
}

TEST_F (DialogTargetPhaseTest, MovingASliderWritesTheRangeAndUpdatesTheLabelsAtOnce)
{
    // Positive up to 500 Hz, negative above.
    const auto phase = phaseOnGrid (doc, [&] (std::size_t k) { return gridAt ((int) k) <= 500.0 ? 0.5 : -0.5; });
    open (phase, 93.75, 24000.0);
    EXPECT_EQ (dialog.labelF1->getText(), "0.00");

    dialog.sliderFMin->setValue (1000.0, juce::sendNotificationSync);
    dialog.sliderFMax->setValue (20000.0, juce::sendNotificationSync);

    EXPECT_DOUBLE_EQ (doc.targetResponse.fminPhase, 1000.0);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fmaxPhase, 20000.0);
    // F1 is the upper neighbour of the sign change: the first bin above 500 Hz.
    EXPECT_EQ (dialog.labelF1->getText(), juce::String (gridAt (43), 2));
    EXPECT_DOUBLE_EQ (dialog.f1, gridAt (43));

    // Cancel ends with 0 and keeps what the sliders wrote.
    dialog.buttonClicked (dialog.textButtonCancel.get());
    EXPECT_EQ (requestedDialogResult (dialog), 0);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fminPhase, 1000.0);
}

// "+" and "-" step the range by 1 Hz; a typed value keeps its decimals, and
// so does a crossing the sliders snap to.
TEST_F (DialogTargetPhaseTest, ButtonsStepByOneHertzAndValuesKeepTheirDecimals)
{
    open (alternatingSigns (doc, { 127, 256, 639, 896 }), 2000.0, 8000.0);
    const auto press = [] (juce::Slider& slider, bool up)
    {
        std::vector<juce::Button*> buttons;
        for (auto* child : slider.getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                buttons.push_back (button);
        ASSERT_EQ (buttons.size(), 2u);
        std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
        buttons[up ? 1 : 0]->onClick();
    };

    press (*dialog.sliderFMin, true);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fminPhase, 2001.0);
    press (*dialog.sliderFMax, false);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fmaxPhase, 7999.0);

    dialog.sliderFMin->setValue (gridAt (3), juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fminPhase, gridAt (3));
    EXPECT_EQ (dialog.sliderFMin->getTextFromValue (dialog.sliderFMin->getValue()), "35.16");
    EXPECT_EQ (dialog.sliderFMax->getTextFromValue (dialog.sliderFMax->getValue()), "7999");
}

// Each row of crossings names the range end it belongs to and its unit; the
// heading says what they are. Nothing overlaps and every text fits.
TEST_F (DialogTargetPhaseTest, CrossingsHaveTheirNamesAndUnit)
{
    open (alternatingSigns (doc, { 127, 256, 639, 896 }), 2000.0, 8000.0);
    EXPECT_EQ (dialog.labelFrequencyRange->getText(), "Frequency Range [Hz]");
    EXPECT_EQ (dialog.labelZeroCrossings->getText(), "Phase zero crossings around");

    struct Row { juce::Label* name; juce::Label* below; juce::Label* above; juce::Label* unit; const char* text; };
    for (const auto& row : { Row { dialog.labelLowerEnd.get(), dialog.labelF1.get(), dialog.labelF2.get(),
                                   dialog.labelLowerUnit.get(), "the lower end" },
                             Row { dialog.labelUpperEnd.get(), dialog.labelF3.get(), dialog.labelF4.get(),
                                   dialog.labelUpperUnit.get(), "the upper end" } })
    {
        EXPECT_EQ (row.name->getText(), row.text);
        EXPECT_EQ (row.unit->getText(), "Hz");
        for (auto* label : { row.name, row.below, row.above, row.unit })
        {
            EXPECT_TRUE (label->isVisible()) << label->getName();
            EXPECT_EQ (label->getY(), row.name->getY()) << label->getName();
        }
        EXPECT_LT (row.name->getRight(), row.below->getX() + 1);
        EXPECT_LT (row.below->getRight(), row.above->getX() + 1);
        EXPECT_LT (row.above->getRight(), row.unit->getX() + 1);
    }

    for (auto* child : dialog.getChildren())
    {
        EXPECT_TRUE (dialog.getLocalBounds().contains (child->getBounds())) << child->getName();
        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            EXPECT_LE (label->getFont().getStringWidthFloat (label->getText()),
                       (float) (label->getWidth() - label->getBorderSize().getLeftAndRight()))
                << label->getName();
        }
        for (auto* other : dialog.getChildren())
        {
            if (other != child)
            {
                EXPECT_FALSE (child->getBounds().intersects (other->getBounds()))
                    << child->getName() << " overlaps " << other->getName();
            }
        }
    }
}

// Names parameterised cases after their "what".
template <typename Case>
std::string caseName (const ::testing::TestParamInfo<Case>& param)
{
    return param.param.what;
}

struct CrossingCase
{
    const char* what;
    std::function<Matrix (const DesignDocument&)> phase;
    double fmin, fmax;
    double f1, f2, f3, f4;
};

class ZeroCrossings : public DialogTargetPhaseTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P (ZeroCrossings, BracketTheRangeEnds)
{
    const auto& c = GetParam();
    open (c.phase (doc), c.fmin, c.fmax);

    EXPECT_DOUBLE_EQ (dialog.f1, c.f1);
    EXPECT_DOUBLE_EQ (dialog.f2, c.f2);
    EXPECT_DOUBLE_EQ (dialog.f3, c.f3);
    EXPECT_DOUBLE_EQ (dialog.f4, c.f4);
    const std::array<juce::String, 4> expected { juce::String (c.f1, 2), juce::String (c.f2, 2),
                                                 juce::String (c.f3, 2), juce::String (c.f4, 2) };
    EXPECT_EQ (shown(), expected);
}

// A phase rising by 2 pi every 8000 Hz from 0.1 rad, wrapped to (-pi, pi]:
// it jumps from +pi to -pi near 3872.7 and 11872.7 Hz and passes zero
// upwards near 7872.7 Hz.
Matrix risingWrappedPhase (const DesignDocument& doc)
{
    return phaseOnGrid (doc, [&] (std::size_t k)
    {
        const double theta = 0.1 + 2.0 * juce::MathConstants<double>::pi * doc.frequencyGrid[k] / 8000.0;
        return std::arg (std::polar (1.0, theta));
    });
}

INSTANTIATE_TEST_SUITE_P (
    DialogTargetPhase, ZeroCrossings,
    ::testing::Values (
        // F1 and F3 take the upper neighbour of a change, F2 and F4 the lower.
        CrossingCase { "wrap", risingWrappedPhase, 5000.0, 10000.0,
                       gridAt (331), gridAt (671), gridAt (672), gridAt (1013) },
        CrossingCase { "oneChangeBelowTheRange",
                       [] (const DesignDocument& d) { return alternatingSigns (d, { 42 }); },
                       1000.0, 20000.0, gridAt (43), gridAt (1707), gridAt (43), 24000.0 },
        // Bin 128 (1500 Hz) is exactly zero and is the range's lower end.
        CrossingCase { "exactZero",
                       [] (const DesignDocument& d)
                       { return phaseOnGrid (d, [] (std::size_t k) { return ((int) k - 128) / 1000.0; }); },
                       1500.0, 3000.0, 1500.0, 1500.0, 1500.0, 24000.0 },
        // A zero just below the range end's bin is found by the downward searches.
        CrossingCase { "zeroBelowTheBin",
                       [] (const DesignDocument& d)
                       { return phaseOnGrid (d, [] (std::size_t k) { return k == 100 ? 0.0 : 1.0; }); },
                       gridAt (101), gridAt (200), gridAt (100), gridAt (200), gridAt (100), 24000.0 },
        CrossingCase { "noChangeAnywhere",
                       [] (const DesignDocument& d) { return phaseOnGrid (d, [] (std::size_t) { return 1.0; }); },
                       1000.0, 12000.0, 0.0, gridAt (1024), 0.0, 24000.0 }),
    caseName<CrossingCase>);

struct SnapCase
{
    const char* what;
    double fmin, fmax;
    double snappedMin, snappedMax;
};

class Snap : public DialogTargetPhaseTest, public ::testing::WithParamInterface<SnapCase> {};

// Sign changes after bins 127, 256, 639 and 896, so that the crossings are
// F1 = 1500 and F2 = 3000 around a lower end between them, and F3 = 7500 and
// F4 = 10500 around an upper end between them.
TEST_P (Snap, MovesTheSlidersToTheNearerCrossingWithoutTouchingTheDesign)
{
    const auto& c = GetParam();
    open (alternatingSigns (doc, { 127, 256, 639, 896 }), c.fmin, c.fmax);
    ASSERT_EQ (shown(), (std::array<juce::String, 4> { "1500.00", "3000.00", "7500.00", "10500.00" }));

    dialog.buttonClicked (dialog.textButtonSnap.get());

    EXPECT_DOUBLE_EQ (dialog.sliderFMin->getValue(), c.snappedMin);
    EXPECT_DOUBLE_EQ (dialog.sliderFMax->getValue(), c.snappedMax);
    EXPECT_EQ (doc.targetResponse.fminPhase, c.fmin);
    EXPECT_EQ (doc.targetResponse.fmaxPhase, c.fmax);
    EXPECT_EQ (dialog.labelF1->getText(), "1500.00");

    // OK stores the snapped range.
    dialog.buttonClicked (dialog.textButtonOk.get());
    EXPECT_EQ (requestedDialogResult (dialog), 1);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fminPhase, c.snappedMin);
    EXPECT_DOUBLE_EQ (doc.targetResponse.fmaxPhase, c.snappedMax);
}

INSTANTIATE_TEST_SUITE_P (
    DialogTargetPhase, Snap,
    ::testing::Values (SnapCase { "nearerBelow", 2000.0, 8000.0, 1500.0, 7500.0 },
                       SnapCase { "nearerAbove", 2700.0, 10000.0, 3000.0, 10500.0 },
                       // Equal distances go to the upper crossing.
                       SnapCase { "tie", 2250.0, 9000.0, 3000.0, 10500.0 }),
    caseName<SnapCase>);

TEST_F (DialogTargetPhaseTest, ShorterPhaseThanGridIsNotReadPastItsEnd)
{
    // A phase vector that does not cover the grid (no measurement spectrum
    // on this grid yet) limits the search to the bins it has.
    Matrix phase = alternatingSigns (doc, { 10 });
    Matrix shortPhase (1, 100);
    std::copy (phase.begin(), phase.begin() + 100, shortPhase.begin());

    open (shortPhase, 1000.0, 20000.0);

    EXPECT_DOUBLE_EQ (dialog.f3, gridAt (11));
    EXPECT_DOUBLE_EQ (dialog.f4, gridAt (99));
}

} // namespace
} // namespace kelvo
