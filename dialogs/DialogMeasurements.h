// The measurements averaged into the one the correction is computed against:
// the main measurement and the additional ones (other microphone positions),
// each with its weight, and how they are averaged. It edits the caller's copy
// of the room settings in place; "OK" ends its run with 1 once at least one
// weight is above 0, "Cancel" with 0.
#pragma once

#include "design/RoomCorrection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kelvo
{

class DialogMeasurements : public juce::Component,
                           public juce::TableListBoxModel,
                           public juce::Button::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Label::Listener
{
public:
    // Called by "Add...": appends one measurement to the room settings it is
    // given and returns true, or leaves them as they were (having told the
    // user why) and returns false.
    using AddMeasurement = std::function<bool (RoomCorrection&)>;

    // mainFileName: the main measurement's path, empty when there is none.
    DialogMeasurements (RoomCorrection& room, const juce::String& mainFileName, AddMeasurement addMeasurement);
    ~DialogMeasurements() override;

    // The table's rows: the main measurement first, then the additional ones.
    int numMeasurements() const;
    juce::String nameAt (int row) const;
    juce::String weightTextAt (int row) const;

    // Stores a weight typed for a row. A text that is not a number of 0 or
    // more is refused with a message and the row keeps its weight.
    void setWeight (int row, const juce::String& typed);

    static constexpr int nameColumn = 1, weightColumn = 2;

    juce::Label labelMeasurements;
    juce::TableListBox table;
    juce::TextButton textButtonAdd;
    juce::TextButton textButtonRemove;
    juce::Label labelAveraging;
    juce::ComboBox comboBoxAveraging;
    juce::TextButton textButtonOk;
    juce::TextButton textButtonCancel;

    // Component
    void paint (juce::Graphics&) override;
    void resized() override;

    // TableListBoxModel
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected,
                                              juce::Component* existing) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // Listeners
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void labelTextChanged (juce::Label*) override;   // a weight cell edited

private:
    class WeightCell;

    double& weightOf (int row);
    void showState();
    bool weightsValid() const;

    RoomCorrection& room;
    juce::String mainName;
    AddMeasurement add;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogMeasurements)
};

} // namespace kelvo
