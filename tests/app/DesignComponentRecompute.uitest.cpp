// The recompute driver: with or without the pipeline, and the walk over the
// listeners, last registered first, safe against a listener that deletes the
// panel.
#include "DesignComponentFixture.h"

#include <memory>
#include <string>

namespace kelvo::test
{
namespace
{

TEST_F (DesignPanelTest, RecomputeWithoutRecalculationLeavesEveryDerivedCurve)
{
    panel.recompute (true);
    const DesignDocument before = panel.design;

    panel.design.inputData.shift = 100;
    panel.design.filterResponse.minimumPhase = true;
    panel.design.targetResponse.targetMagnitude = 2;
    panel.recompute (false);

    const auto& d = panel.design;
    EXPECT_EQ (d.inputData.shiftedImpulseResponse, before.inputData.shiftedImpulseResponse);
    EXPECT_EQ (d.inputData.window, before.inputData.window);
    EXPECT_EQ (d.inputData.spectrum, before.inputData.spectrum);
    EXPECT_EQ (d.targetResponse.target, before.targetResponse.target);
    EXPECT_EQ (d.filterResponse.correction, before.filterResponse.correction);
    EXPECT_EQ (d.filterResponse.response, before.filterResponse.response);
    EXPECT_EQ (d.filterResponse.impulseResponse, before.filterResponse.impulseResponse);
    EXPECT_EQ (d.filterResponse.coefficients, before.filterResponse.coefficients);
    EXPECT_EQ (d.filterResponse.windowedResponse, before.filterResponse.windowedResponse);

    panel.recompute (true);
    EXPECT_NE (d.inputData.shiftedImpulseResponse, before.inputData.shiftedImpulseResponse);
}

TEST_F (DesignPanelTest, RecomputeNotifiesOnceEitherWay)
{
    startRecording();
    panel.recompute (false);
    EXPECT_EQ (notifications(), std::vector<bool> { false });

    panel.recompute (true);
    EXPECT_EQ (notifications(), (std::vector<bool> { false, true }));
}

TEST_F (DesignPanelTest, FilterGainIsShownAfterEveryRecalculation)
{
    // The panel at its narrowest.
    panel.setSize (DesignComponent::minimumWidth, DesignComponent::minimumHeight);
    EXPECT_EQ (panel.labelPeakGain.getText(), "");
    EXPECT_EQ (panel.labelLargestCoefficient.getText(), "");

    // The neutral design: a unit impulse in the middle of 4096 taps at 48 kHz,
    // 0 dB everywhere (the first bin wins), its latency and group delay 2048
    // samples.
    panel.recompute (true);
    EXPECT_EQ (panel.labelPeakGain.getText(), "Peak Gain +0.00 dB");
    EXPECT_EQ (panel.labelPeakFrequency.getText(), "at 0 Hz");
    EXPECT_EQ (panel.labelLargestCoefficient.getText(), "Largest Coeff. 1.0000");
    EXPECT_EQ (panel.labelFilterNote.getText(), "Latency 42.67 ms");
    EXPECT_EQ (panel.labelLargestCoefficient.getTooltip(),
               "Latency: 2048 samples (42.67 ms), the largest coefficient's position. Group delay at 1 kHz: 42.67 ms.");
    EXPECT_EQ (panel.labelFilterNote.getTooltip(), panel.labelLargestCoefficient.getTooltip());

    // A +6 dB bell at 1 kHz of the user filter.
    auto& filter = panel.design.filterResponse;
    filter.filterType = 2;
    filter.numIIRs = 1;
    filter.type = IndexMatrix { 6 };
    filter.gain = Matrix { 6.0 };
    filter.freq = Matrix { 1000.0 };
    filter.q = Matrix { 1.0 };
    panel.recompute (false);
    EXPECT_EQ (panel.labelPeakGain.getText(), "Peak Gain +0.00 dB");

    panel.recompute (true);
    EXPECT_EQ (panel.labelPeakGain.getText(), "Peak Gain +6.00 dB");
    const auto hz = panel.labelPeakFrequency.getText().fromFirstOccurrenceOf ("at ", false, false).getIntValue();
    EXPECT_NEAR (hz, 1000, 6);
    EXPECT_EQ (panel.labelLargestCoefficient.getText(),
               "Largest Coeff. " + juce::String (panel.filterSummary.maxAbsCoefficient, 4));
    EXPECT_EQ (panel.labelFilterNote.getText(), "Latency " + juce::String (panel.filterSummary.peakMs, 2) + " ms");
    EXPECT_GT (panel.filterSummary.maxAbsCoefficient, 1.0);

    // Every number is seen whole at the panel's narrowest.
    for (auto* label : { &panel.labelPeakGain, &panel.labelPeakFrequency, &panel.labelLargestCoefficient, &panel.labelFilterNote })
        EXPECT_LE (label->getFont().getStringWidthFloat (label->getText()),
                   static_cast<float> (label->getWidth() - label->getBorderSize().getLeftAndRight()))
            << label->getText();

    // A filter window of one sample gives no numbers.
    filter.windowType = 2;
    filter.windowLength = 1;
    panel.recompute (true);
    EXPECT_EQ (panel.labelPeakGain.getText(), "Peak Gain NaN");
    EXPECT_EQ (panel.labelPeakFrequency.getText(), "");
}

struct NamedListener final : DesignComponent::Listener
{
    NamedListener (std::string n, std::string& log) : name (std::move (n)), calls (log) {}

    void designChanged (DesignComponent*) override { calls += name; }

    std::string name;
    std::string& calls;
};

TEST (DesignPanelListeners, AreCalledLastRegisteredFirstAndOnlyOnce)
{
    ScriptedModal scripted;
    DesignComponent panel;
    std::string calls;
    NamedListener a ("a", calls), b ("b", calls), c ("c", calls);

    panel.addListener (&a);
    panel.addListener (&b);
    panel.addListener (&c);
    panel.addListener (&a); // already registered
    panel.recompute (false);
    EXPECT_EQ (calls, "cba");

    calls.clear();
    panel.removeListener (&b);
    panel.recompute (false);
    EXPECT_EQ (calls, "ca");
}

// Deletes the panel it is told about, as an owner closing the window might.
struct DeletingListener final : DesignComponent::Listener
{
    std::unique_ptr<DesignComponent>& owner;
    int calls = 0;

    explicit DeletingListener (std::unique_ptr<DesignComponent>& o) : owner (o) {}

    void designChanged (DesignComponent* source) override
    {
        ++calls;
        EXPECT_EQ (source, owner.get());
        owner.reset();
    }
};

struct CountingListener final : DesignComponent::Listener
{
    int calls = 0;
    void designChanged (DesignComponent*) override { ++calls; }
};

TEST (DesignPanelListeners, ListenerThatDeletesThePanelEndsTheWalk)
{
    // Under the address sanitizer, any touch of the freed panel after the
    // deleting listener returns fails this test.
    ScriptedModal scripted;
    auto panel = std::make_unique<DesignComponent>();
    CountingListener first, second;
    DeletingListener deleting (panel);

    panel->addListener (&first);
    panel->addListener (&second);
    panel->addListener (&deleting);
    panel->recompute (true);

    EXPECT_EQ (panel, nullptr);
    EXPECT_EQ (deleting.calls, 1);
    EXPECT_EQ (second.calls, 0);
    EXPECT_EQ (first.calls, 0);
}

// Removes the listener registered before it while the walk is running.
struct RemovingListener final : DesignComponent::Listener
{
    DesignComponent& panel;
    DesignComponent::Listener& toRemove;

    RemovingListener (DesignComponent& p, DesignComponent::Listener& l) : panel (p), toRemove (l) {}
    void designChanged (DesignComponent*) override { panel.removeListener (&toRemove); }
};

TEST (DesignPanelListeners, ListenerRemovedDuringTheWalkIsNotCalled)
{
    ScriptedModal scripted;
    DesignComponent panel;
    CountingListener first, second;
    RemovingListener removing (panel, second);

    panel.addListener (&first);
    panel.addListener (&second);
    panel.addListener (&removing);
    panel.recompute (false);

    EXPECT_EQ (second.calls, 0);
    EXPECT_EQ (first.calls, 1);
}

} // namespace
} // namespace kelvo::test
