// The history of a design: every change of its settings as one undoable step,
// and whether the design differs from the one last saved or opened.
//
// A change is seen after each recalculation of the design panel. A drag of
// one of the panel's sliders is one step, and so is a spin of its value (the
// clicks and repeats of its arrows, or typed values, following each other
// with pauses shorter than spinPauseMs). Undo and redo put the settings back
// exactly and recalculate once.
#pragma once

#include "app/DesignSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <string>

namespace kelvo
{

class DesignComponent;

class DesignHistory : private juce::Slider::Listener
{
public:
    explicit DesignHistory (DesignComponent& panel);
    ~DesignHistory() override;

    bool canUndo() const;
    bool canRedo() const;
    bool undo();
    bool redo();

    // The design as it is now is the one in its file (saved or opened) or a
    // new one: the mark of unsaved changes goes. Settings changed without a
    // recalculation (the edits of a cancelled dialog) become a step first.
    void markSaved();

    // Whether the design differs from its project file as last saved or
    // opened (a design without a file: from the last new one). Undo and redo
    // across New or Open compare with the file of the design they restore.
    bool hasUnsavedChanges() const;

    // Called after every step, undo, redo and markSaved.
    std::function<void()> onChange;

    // Milliseconds, for the spin rule; tests replace it.
    std::function<double()> clock = [] { return juce::Time::getMillisecondCounterHiRes(); };
    static constexpr double spinPauseMs = 1000.0;

    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

private:
    class Step;

    void designRecalculated();
    void record (const DesignSnapshot& next, bool joinLastStep);
    void apply (const DesignSnapshot& snapshot, bool withProjectFile);
    void changed();

    void sliderValueChanged (juce::Slider*) override {}
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    DesignComponent& panel;
    juce::UndoManager undoManager;
    DesignSnapshot current;
    // The settings of each project file as last saved or opened; "" is the
    // design without a file, as it was last made new.
    std::map<std::string, ProjectSettings> savedSettings;
    bool restoring = false;

    // The slider gesture under way, and the slider whose gesture made the
    // last step (null when the last step came from anywhere else).
    juce::Slider* gestureSlider = nullptr;
    bool gestureJoins = false;
    int stepsInGesture = 0;
    juce::Slider* lastStepSlider = nullptr;
    double lastGestureEnd = 0.0;

    JUCE_DECLARE_NON_COPYABLE (DesignHistory)
};

} // namespace kelvo
