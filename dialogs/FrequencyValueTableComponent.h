// The table of user values: frequency, magnitude and phase per row.
#pragma once

#include "numeric/Matrix.h"
#include "userfilter/UserFilter.h"
#include "dialogs/ValueTableComponent.h"

namespace kelvo
{

class FrequencyValueTableComponent : public ValueTableComponent
{
public:
    enum ColumnIds
    {
        freqColumn = 1,
        magColumn = 2,
        phiColumn = 3
    };

    FrequencyValueTableComponent();
    ~FrequencyValueTableComponent() override;

    // Replaces the rows with the first count user values of the vectors; a
    // count beyond their lengths takes only the values they hold.
    void setRows (const Matrix& fi, const Matrix& mag, const Matrix& phi, int count);

    // Appends a row of 1000 Hz, 0 dB, 0 degrees.
    void addRow();

    // Removes the first selected row, if any.
    void deleteSelectedRow();

    // A copy of the rows by ascending frequency; the table keeps its order.
    juce::Array<FrequencyValue> getSortedRows() const;

    juce::String getText (int columnId, int rowNumber) const override;
    void setCellValue (int rowNumber, int columnId, double value) override;

    // TableListBoxModel
    juce::Component* refreshComponentForCell (int rowNumber, int columnId, bool isRowSelected,
                                              juce::Component* existingComponentToUpdate) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;

    juce::Array<FrequencyValue> rows;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyValueTableComponent)
};

} // namespace kelvo
