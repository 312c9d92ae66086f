#include "app/DesignHistory.h"

#include "app/DesignComponent.h"

namespace kelvo
{

// One step: the settings before and after it. The change itself has already
// happened when the step is recorded, so its first perform does nothing.
class DesignHistory::Step final : public juce::UndoableAction
{
public:
    Step (DesignHistory& h, DesignSnapshot b, DesignSnapshot a)
        : history (h), before (std::move (b)), after (std::move (a))
    {
    }

    bool perform() override
    {
        if (done)
            history.apply (after, changesProjectFile());
        done = true;
        return true;
    }

    bool undo() override
    {
        history.apply (before, changesProjectFile());
        return true;
    }

    int getSizeInUnits() override
    {
        return 1 + static_cast<int> ((before.settings.characters() + after.settings.characters()) / 1024);
    }

    // Steps of one gesture become one: from the first one's start to the
    // last one's end.
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction* next) override
    {
        if (auto* step = dynamic_cast<Step*> (next))
        {
            auto* joined = new Step (history, before, step->after);
            joined->done = true;
            return joined;
        }
        return nullptr;
    }

private:
    // Open and New change the project the design belongs to; other steps
    // leave it to whatever Save As has made of it since.
    bool changesProjectFile() const { return before.projectFile != after.projectFile; }

    DesignHistory& history;
    DesignSnapshot before, after;
    bool done = false;
};

//==============================================================================
DesignHistory::DesignHistory (DesignComponent& p)
    : panel (p), undoManager (30000, 100), current (DesignSnapshot::of (p))
{
    savedSettings[current.projectFile] = current.settings;
    panel.onRecalculated = [this] { designRecalculated(); };
    for (auto* slider : { &panel.sliderShift, &panel.sliderWindowLength,
                          &panel.sliderWindowShiftFilter, &panel.sliderWindowLengthFilter })
        slider->addListener (this);
}

DesignHistory::~DesignHistory()
{
    panel.onRecalculated = nullptr;
    for (auto* slider : { &panel.sliderShift, &panel.sliderWindowLength,
                          &panel.sliderWindowShiftFilter, &panel.sliderWindowLengthFilter })
        slider->removeListener (this);
}

bool DesignHistory::canUndo() const
{
    return undoManager.canUndo();
}

bool DesignHistory::canRedo() const
{
    return undoManager.canRedo();
}

bool DesignHistory::undo()
{
    lastStepSlider = nullptr;
    const bool done = undoManager.undo();
    changed();
    return done;
}

bool DesignHistory::redo()
{
    lastStepSlider = nullptr;
    const bool done = undoManager.redo();
    changed();
    return done;
}

void DesignHistory::markSaved()
{
    lastStepSlider = nullptr;
    const auto now = DesignSnapshot::of (panel, &current);
    if (! now.sameSettings (current))
        record ({ now.settings, current.projectFile, now.channel }, false);

    // Save As gives the design another file without changing it.
    current.projectFile = now.projectFile;
    savedSettings[current.projectFile] = current.settings;
    changed();
}

bool DesignHistory::hasUnsavedChanges() const
{
    const auto saved = savedSettings.find (current.projectFile);
    return saved == savedSettings.end() || saved->second != current.settings;
}

//==============================================================================
void DesignHistory::designRecalculated()
{
    if (restoring)
        return;

    auto now = DesignSnapshot::of (panel, &current);
    if (now == current)
    {
        // Showing another channel changes nothing to undo; an undo puts back
        // the channel shown when its step was made.
        current.channel = now.channel;
        return;
    }

    const bool join = gestureSlider != nullptr && (stepsInGesture > 0 || gestureJoins);
    record (now, join);
    if (gestureSlider != nullptr)
        ++stepsInGesture;
    lastStepSlider = gestureSlider;
    changed();
}

void DesignHistory::record (const DesignSnapshot& next, bool joinLastStep)
{
    if (! joinLastStep)
        undoManager.beginNewTransaction();
    undoManager.perform (new Step (*this, current, next));
    current = next;
}

void DesignHistory::apply (const DesignSnapshot& snapshot, bool withProjectFile)
{
    const juce::ScopedValueSetter<bool> guard (restoring, true);
    if (restore (panel, snapshot, withProjectFile))
    {
        // The panel holds what the snapshot says; it is where the next
        // snapshot takes the channels not shown from.
        current = DesignSnapshot { snapshot.settings, panel.design.projectFile, panel.selectedChannel() };
        current.settings.revision = panel.channelsRevision();
        current.settings.shown = panel.selectedChannel();
    }
}

void DesignHistory::changed()
{
    if (onChange != nullptr)
        onChange();
}

//==============================================================================
void DesignHistory::sliderDragStarted (juce::Slider* slider)
{
    const auto now = clock();
    gestureJoins = slider == lastStepSlider && now - lastGestureEnd < spinPauseMs;
    gestureSlider = slider;
    stepsInGesture = 0;
}

void DesignHistory::sliderDragEnded (juce::Slider* slider)
{
    if (slider != gestureSlider)
        return;
    gestureSlider = nullptr;
    lastGestureEnd = clock();
}

} // namespace kelvo
