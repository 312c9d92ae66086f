#include "dialogs/IirTableComponent.h"

#include "uikit/WidgetStyles.h"

#include <algorithm>

namespace kelvo
{

IirTableComponent::MyComboBoxComponent::MyComboBoxComponent (IirTableComponent& ownerTable) : owner (ownerTable)
{
    addAndMakeVisible (comboBox);
    comboBox.onChange = [this] { owner.setType (row, comboBox.getSelectedId()); };
}

void IirTableComponent::MyComboBoxComponent::resized()
{
    comboBox.setBoundsInset (juce::BorderSize<int> (2));
}

IirTableComponent::ComboBoxFilterTypeComponent::ComboBoxFilterTypeComponent (IirTableComponent& ownerTable)
    : MyComboBoxComponent (ownerTable)
{
    fillComboBox (comboBox, IirType::choices);
}

IirTableComponent::IirTableComponent()
{
    addColumn ("Filter Type", typeColumn);
    addColumn ("Freq [Hz]", freqColumn);
    addColumn ("Q/S", qColumn);
    addColumn ("Gain [dB]", gainColumn);
    table->getHeader().setSortColumnId (typeColumn, true);
    table->setMultipleSelectionEnabled (true);
}

IirTableComponent::~IirTableComponent() = default;

void IirTableComponent::setRows (const IndexMatrix& type, const Matrix& freq, const Matrix& q, const Matrix& gain,
                                 int count)
{
    const auto available = std::min ({ type.size(), freq.size(), q.size(), gain.size() });
    const auto n = std::min (static_cast<std::size_t> (std::max (count, 0)), available);

    rows.clearQuick();
    for (std::size_t i = 0; i < n; ++i)
        rows.add ({ static_cast<int> (type[i]), freq[i], q[i], gain[i] });
    numRows = rows.size();
}

void IirTableComponent::addRow()
{
    rows.add (IirSection {});
    numRows = rows.size();
    table->updateContent();
}

void IirTableComponent::deleteSelectedRow()
{
    const int r = table->getSelectedRow (0);
    if (r >= 0 && r < rows.size())
    {
        rows.remove (r);
        numRows = rows.size();
    }
    table->updateContent();
}

void IirTableComponent::setType (int rowNumber, int type)
{
    if (rowNumber < 0 || rowNumber >= rows.size())
        return;

    auto& row = rows.getReference (rowNumber);
    row.type = type;
    row.q = iirQRange (type).clamp (row.q);
    notifyListeners();
}

juce::String IirTableComponent::getText (int columnId, int rowNumber) const
{
    const auto row = rowNumber >= 0 && rowNumber < rows.size() ? rows[rowNumber] : IirSection {};
    switch (columnId)
    {
        case freqColumn: return juce::String (row.freq, 0);
        case qColumn:    return juce::String (row.q, 0);
        case gainColumn: return juce::String (row.gain, 0);
        default:         return juce::String (static_cast<double> (row.type), 0);
    }
}

void IirTableComponent::setCellValue (int rowNumber, int columnId, double value)
{
    if (rowNumber < 0 || rowNumber >= rows.size())
        return;

    auto& row = rows.getReference (rowNumber);
    const auto take = [&] (double& field, bool inRange)
    {
        if (inRange)
            field = value;
        else
            table->updateContent(); // the cell shows the value it had
    };

    switch (columnId)
    {
        case freqColumn: take (row.freq, isIirFrequencyInRange (value, sampleRate)); break;
        case qColumn:    take (row.q, iirQRange (row.type).contains (value)); break;
        case gainColumn: take (row.gain, IirLimits::gain.contains (value)); break;
        default: return;
    }
    notifyListeners();
}

juce::Component* IirTableComponent::refreshComponentForCell (int rowNumber, int columnId, bool,
                                                             juce::Component* existingComponentToUpdate)
{
    if (columnId >= freqColumn && columnId <= gainColumn)
        return refreshTextCell (rowNumber, columnId, existingComponentToUpdate);

    if (columnId == typeColumn)
    {
        auto* cell = dynamic_cast<ComboBoxFilterTypeComponent*> (existingComponentToUpdate);
        if (cell == nullptr)
        {
            delete existingComponentToUpdate;
            cell = new ComboBoxFilterTypeComponent (*this);
        }

        cell->row = rowNumber;
        cell->columnId = typeColumn;
        const int type = rowNumber >= 0 && rowNumber < rows.size() ? rows[rowNumber].type : IirType::highPass1;
        cell->comboBox.setSelectedId (type, juce::dontSendNotification);
        return cell;
    }

    delete existingComponentToUpdate;
    return nullptr;
}

void IirTableComponent::sortOrderChanged (int, bool)
{
    // The sections are applied in table order, which sorting leaves alone.
    table->updateContent();
}

} // namespace kelvo
