#include "dialogs/FrequencyValueTableComponent.h"

#include <algorithm>

namespace kelvo
{

namespace
{
double field (const FrequencyValue& row, int columnId)
{
    switch (columnId)
    {
        case FrequencyValueTableComponent::freqColumn: return row.freq;
        case FrequencyValueTableComponent::magColumn:  return row.mag;
        case FrequencyValueTableComponent::phiColumn:  return row.phi;
        default: return 0.0;
    }
}
} // namespace

FrequencyValueTableComponent::FrequencyValueTableComponent()
{
    addColumn ("Freq [Hz]", freqColumn);
    addColumn ("Mag [dB]", magColumn);
    addColumn ("Phase [deg]", phiColumn);
    table->getHeader().setSortColumnId (freqColumn, true);
    table->setMultipleSelectionEnabled (true);
}

FrequencyValueTableComponent::~FrequencyValueTableComponent() = default;

void FrequencyValueTableComponent::setRows (const Matrix& fi, const Matrix& mag, const Matrix& phi, int count)
{
    const auto available = std::min ({ fi.size(), mag.size(), phi.size() });
    const auto n = std::min (static_cast<std::size_t> (std::max (count, 0)), available);

    rows.clearQuick();
    for (std::size_t i = 0; i < n; ++i)
        rows.add ({ fi[i], mag[i], phi[i] });
    numRows = rows.size();
}

void FrequencyValueTableComponent::addRow()
{
    rows.add (FrequencyValue {});
    numRows = rows.size();
    table->updateContent();
}

void FrequencyValueTableComponent::deleteSelectedRow()
{
    const int r = table->getSelectedRow (0);
    if (r >= 0 && r < rows.size())
    {
        rows.remove (r);
        numRows = rows.size();
    }
    table->updateContent();
}

juce::Array<FrequencyValue> FrequencyValueTableComponent::getSortedRows() const
{
    auto sorted = rows;
    std::stable_sort (sorted.begin(), sorted.end(), [] (const FrequencyValue& a, const FrequencyValue& b)
                      { return compareForSort (a.freq, b.freq) < 0; });
    return sorted;
}

juce::String FrequencyValueTableComponent::getText (int columnId, int rowNumber) const
{
    if (rowNumber < 0 || rowNumber >= rows.size())
        return juce::String (0.0, 0);
    return juce::String (field (rows.getReference (rowNumber), columnId), 0);
}

void FrequencyValueTableComponent::setCellValue (int rowNumber, int columnId, double value)
{
    if (rowNumber < 0 || rowNumber >= rows.size())
        return;

    auto& row = rows.getReference (rowNumber);
    switch (columnId)
    {
        case freqColumn: row.freq = value; break;
        case magColumn:  row.mag = value; break;
        case phiColumn:  row.phi = value; break;
        default: return;
    }
    notifyListeners();
}

juce::Component* FrequencyValueTableComponent::refreshComponentForCell (int rowNumber, int columnId, bool,
                                                                        juce::Component* existingComponentToUpdate)
{
    if (columnId >= freqColumn && columnId <= phiColumn)
        return refreshTextCell (rowNumber, columnId, existingComponentToUpdate);

    delete existingComponentToUpdate;
    return nullptr;
}

void FrequencyValueTableComponent::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    if (newSortColumnId != 0 && rows.size() >= 2)
    {
        const int direction = isForwards ? 1 : -1;
        std::stable_sort (rows.begin(), rows.end(), [=] (const FrequencyValue& a, const FrequencyValue& b)
                          { return compareForSort (field (a, newSortColumnId), field (b, newSortColumnId)) * direction < 0; });
        table->updateContent();
    }
}

} // namespace kelvo
