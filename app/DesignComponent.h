// The design panel: owns the design document and the controls that edit it,
// and runs the recalculation after every change.
#pragma once

#include "app/ProjectSettings.h"
#include "design/ChannelAlignment.h"
#include "design/Channels.h"
#include "design/DesignDocument.h"
#include "design/FilterSummary.h"
#include "uikit/EndOfTextLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kelvo
{

class DesignComponent : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ComboBox::Listener,
                        public juce::Label::Listener,
                        public juce::Slider::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void designChanged (DesignComponent* source) = 0;
    };

    DesignComponent();
    ~DesignComponent() override;

    // The narrowest width at which no two controls overlap, and the height
    // that shows every control; the window scrolls a shorter panel.
    static constexpr int minimumWidth = 336;
    static constexpr int minimumHeight = 730;

    // The design document: the selected channel's design. While a channel is
    // selected, its slot in `project` holds an empty placeholder; the design
    // moves back into its slot when another channel is selected (with its
    // stage cache and recalculation memo, so nothing is recalculated when it
    // is shown again).
    DesignDocument design;

    // The channels of the project (DesignComponentChannels.cpp). Use
    // withProject to see them all with the design in its slot.
    const Project& channels() const noexcept { return project; }
    std::size_t selectedChannel() const noexcept { return selected; }
    const std::string& selectedChannelName() const { return project.channels[selected].name; }

    // Runs f on the whole project (the design in its slot, every channel on
    // the design's fs and IR length) and returns what f returns.
    template <typename F>
    decltype (auto) withProject (F&& f)
    {
        syncChannelGrids();
        struct Slot
        {
            DesignComponent& panel;
            explicit Slot (DesignComponent& p) : panel (p) { std::swap (panel.design, panel.project.channels[panel.selected].design); }
            ~Slot() { std::swap (panel.design, panel.project.channels[panel.selected].design); }
        } slot (*this);
        return f (project);
    }

    // The project file's text of the whole project.
    juce::String projectText();

    // The project's settings (app/ProjectSettings.h), each channel written
    // anew, or with `previous` only the shown channel where the others
    // cannot have changed since previous was taken (the same channel shown
    // and channelsRevision).
    ProjectSettings projectSettings (const ProjectSettings* previous = nullptr);

    // Counts the changes of anything but the shown channel's design: the
    // other channels, their names and order, the alignment, the selection.
    std::uint64_t channelsRevision() const noexcept { return othersRevision; }

    // Replaces the project and shows its channel `index`, recalculating it.
    void setProject (Project replacement, std::size_t index);

    // Shows channel index in the panel and the plots; the channel's curves
    // are recalculated only if its settings changed since they were computed.
    void selectChannel (std::size_t index);

    // The channel edits of the channel bar. Each is one change of the project
    // (recompute, so the history records it). A name refused by
    // channelNameProblem is shown through the modal seam and changes nothing;
    // so is the removal of the last channel. True when something changed.
    bool addChannel (const juce::String& name);        // settings of the first channel, nothing measured
    bool duplicateChannel (const juce::String& name);  // a copy of the selected channel
    bool renameChannel (const juce::String& name);     // the selected channel
    bool removeChannel();                              // the selected channel
    // The selected channel's target, windows and filter settings into every
    // other channel; each keeps its measurements, level and arrival shift.
    bool copySettingsToAllChannels();

    // Turns the alignment of the channels in time on or off: one change of
    // the project. False when it already was so.
    bool setAlignChannels (bool align);

    // Every channel recalculated (each one's memo makes this free where it
    // was), then each one's alignment delay (design/ChannelAlignment.h).
    std::vector<ChannelDelay> channelDelays();

    // Called after the channels or the selection changed (the bar rebuilds).
    std::function<void()> onChannelsChanged;

    // Set by the IR-length and sample-rate handlers; read by the plot update.
    bool gridChanged = false;

    // The filter's gain and largest coefficient after the last recalculation,
    // shown beside the view toggles.
    FilterSummary filterSummary;

    // Runs the pipeline when recalculate is true, then notifies the listeners,
    // last registered first, stopping if a listener deleted this panel.
    void recompute (bool recalculate);

    // Resets the document, refreshes every control and recalculates.
    void newDesign();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Called after every recalculation, before the listeners hear of it: the
    // design's settings may have changed (the undo history watches this).
    std::function<void()> onRecalculated;

    // Asked before a measurement is imported over the design; false cancels
    // the import (the owner offers to save a changed design first).
    std::function<bool()> mayImport;

    // File operations. Failures are shown through the modal seam and leave
    // the design as it was (loadProject then returns false). The import
    // setup dialog offers the automatic delimiter for every measurement; its
    // Cancel leaves the design as it was.
    void importMeasurement (const juce::String& path);
    void resampleMeasurement();
    bool loadProject (const juce::File& file);
    bool saveProject (const juce::File& file);
    // Reads a user-defined magnitude curve into `into` (the target magnitude
    // dialog's copy of the target); true when one was read.
    bool readTargetMagnitudeCsv (TargetResponse& into);
    void readTargetPhaseCsv();
    // The filter's coefficients to a chosen file, at the design's rate or at
    // several. A project of several channels exports them together
    // (io/ChannelExport.h): in one file, a file each or the shown one alone,
    // aligned, with one gain.
    void exportCoefficients();
    void exportForSeveralSampleRates();

    // The Measurements dialog: the additional measurements, their weights
    // and the average. OK applies its edits as one change; Cancel leaves the
    // design as it was.
    void editMeasurements();

    // The design's curves as a CSV file (io/CurvesExport.h), to a file chosen
    // with a name suggested from the project's.
    void exportCurves();

    // Shows the document's settings in the controls, without notifications.
    void updateControls();

    // Component
    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // Listeners
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;
    void sliderValueChanged (juce::Slider*) override;

    // The panel's children, in the order they are created (each one's
    // component name is its member name). The plot update reads the three
    // view toggles.
    juce::GroupComponent groupInputData;
    juce::GroupComponent groupTargetResponse;
    juce::GroupComponent groupFilterResponse;
    juce::TextButton textButtonDefineFilter;
    juce::ComboBox comboBoxFilter;
    juce::TextButton textButtonLoad;
    EndOfTextLabel labelInputFile;
    juce::Label labelShift;
    juce::Slider sliderShift;
    juce::Label labelWindow;
    juce::ComboBox comboBoxWindow;
    juce::Label labelWindowLength;
    juce::Slider sliderWindowLength;
    juce::Label labelShiftTime;
    juce::Label labelWindowLengthTime;
    juce::Label labelSmoothing;
    juce::ComboBox comboBoxSmoothing;
    juce::Label labelFdw;
    juce::Label labelFdwCycles;       // cycles of the frequency-dependent window, 0: off
    juce::Label labelFdwHigh;
    juce::Label labelFdwCyclesHigh;   // cycles at 20 kHz, 0: as many as at 20 Hz
    juce::TextButton textButtonMeasurements;
    juce::ComboBox comboBoxTargetMagnitude;
    juce::ComboBox comboBoxTargetPhase;
    juce::TextButton textButtonDefineTargetMagnitude;
    juce::TextButton textButtonDefineTargetPhase;
    juce::ToggleButton toggleShowMagnitude;
    juce::ToggleButton toggleShowPhases;
    juce::Label labelWindowFilter;
    juce::ComboBox comboBoxWindowFilter;
    juce::Label labelShiftFilter;
    juce::Slider sliderWindowShiftFilter;
    juce::Label labelWindowShiftTimeFilter;
    juce::Label labelWindowLengthFilter;
    juce::Slider sliderWindowLengthFilter;
    juce::Label labelWindowLengthTimeFilter;
    juce::TextButton textButtonMaxWindowLengthFilter;
    juce::TextButton textButtonMaxWindowShiftFilter;
    juce::ToggleButton toggleMinimumPhase;
    juce::TextButton textButtonExport;
    juce::Label labelNFFT;
    juce::Label labelSampleRate;
    juce::Label labelNfftTime;
    juce::Label labelHz;
    juce::ToggleButton toggleButtonUnwarp;
    juce::ComboBox comboBoxNfft;
    juce::Label labelFs;
    juce::Label labelPeakGain;
    juce::Label labelPeakFrequency;
    juce::Label labelLargestCoefficient;
    juce::Label labelFilterNote;      // beside Export: the window's warning, else the latency
    juce::Label labelLimits;          // the boost and cut limits in force

private:
    juce::ListenerList<Listener> listeners;

    Project project;
    std::size_t selected = 0;
    std::uint64_t othersRevision = 0;
    void syncChannelGrids();
    void channelsChanged();
    void showAddedChannel (ProjectChannel channel);
    void exportChannels (const juce::String& title, bool severalRates);

    // Construction (DesignComponentControls.cpp).
    void createChildren();
    void addChild (juce::Component& child, const char* name);
    void createGroups();
    void createFilterTypeChildren();
    void createInputDataChildren();
    void createTargetChildren();
    void createFilterWindowChildren();
    void createGridChildren();
    void setPaletteColours();

    // Shared pieces of the handlers and the control refreshes.
    void showTime (juce::Label& label, double samples);
    void showGrid();
    void enableInputWindowControls (bool enabled);
    void enableFilterWindowControls (bool enabled);
    void showInputWindow();
    void showFilterWindow();
    void setSliderRanges();
    void showFilterSummary();
    void styleFilterNote (bool warning);
    void showLimits();
    void showRoomCorrection();

    // Handlers (DesignComponentHandlers.cpp).
    void windowLengthChanged (juce::Slider& slider, std::uint64_t& stored, juce::Label& timeLabel);
    void nfftChanged();
    void sampleRateChanged();
    void loadClicked();
    void maxWindowShiftClicked();
    void fdwCyclesChanged (juce::Label& field, double& stored);

    // Reads a measurement file chosen by the user, through the import setup,
    // into room as one more measurement (DesignComponentFiles.cpp); false,
    // with the reason shown, leaves room as it was.
    bool addMeasurementTo (RoomCorrection& room);

    // The three "Define" buttons (DesignComponentDefine.cpp).
    void defineFilter();
    void defineTargetMagnitude();
    void defineTargetPhase();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DesignComponent)
};

} // namespace kelvo
