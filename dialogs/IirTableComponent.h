// The table of IIR sections: type, frequency, Q/S and gain per row. The type
// is chosen in a combo box inside the cell.
#pragma once

#include "numeric/Matrix.h"
#include "userfilter/IirSection.h"
#include "dialogs/ValueTableComponent.h"

namespace kelvo
{

class IirTableComponent : public ValueTableComponent
{
public:
    enum ColumnIds
    {
        typeColumn = 1,
        freqColumn = 2,
        qColumn = 3,
        gainColumn = 4
    };

    // A cell holding a combo box, 2 pixels inside the cell; a choice is
    // stored in the row's type.
    class MyComboBoxComponent : public juce::Component
    {
    public:
        explicit MyComboBoxComponent (IirTableComponent& ownerTable);
        void resized() override;

        IirTableComponent& owner;
        int row = 0;
        int columnId = typeColumn;
        juce::ComboBox comboBox;
    };

    // The type cell, offering the eight section types.
    class ComboBoxFilterTypeComponent : public MyComboBoxComponent
    {
    public:
        explicit ComboBoxFilterTypeComponent (IirTableComponent& ownerTable);
    };

    IirTableComponent();
    ~IirTableComponent() override;

    // Replaces the rows with the first count sections of the vectors; a count
    // beyond their lengths takes only the sections they hold.
    void setRows (const IndexMatrix& type, const Matrix& freq, const Matrix& q, const Matrix& gain, int count);

    // Appends a "High Pass 1st Order" row at 1000 Hz, Q/S 0.707, 0 dB.
    void addRow();

    // Removes the first selected row, if any.
    void deleteSelectedRow();

    // Stores a section type chosen in a type cell; the row's Q/S is brought
    // into the new type's range (IirLimits).
    void setType (int rowNumber, int type);

    juce::String getText (int columnId, int rowNumber) const override;

    // A value outside its range (IirLimits, the frequency below half of
    // sampleRate) is not taken: the cell shows the value it had.
    void setCellValue (int rowNumber, int columnId, double value) override;

    // TableListBoxModel
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected,
                                              juce::Component* existingComponentToUpdate) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;

    juce::Array<IirSection> rows;

    // The design's sample rate, which bounds the frequencies, in Hz.
    double sampleRate = 48000.0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IirTableComponent)
};

} // namespace kelvo
