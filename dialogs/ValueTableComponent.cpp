#include "dialogs/ValueTableComponent.h"

#include "uikit/Palette.h"

#include <cmath>

namespace kelvo
{

ValueTableComponent::EditableTextCustomComponent::EditableTextCustomComponent (ValueTableComponent& ownerTable)
    : owner (ownerTable)
{
    setEditable (false, true, false);
}

void ValueTableComponent::EditableTextCustomComponent::mouseDown (const juce::MouseEvent& event)
{
    owner.table->selectRowsBasedOnModifierKeys (row, event.mods, false);
}

void ValueTableComponent::EditableTextCustomComponent::textWasEdited()
{
    // Text that is no number gives 0.
    owner.setCellValue (row, columnId, getText().getDoubleValue());
}

ValueTableComponent::ValueTableComponent()
{
    table = std::make_unique<juce::TableListBox> (juce::String(), this);
    addAndMakeVisible (table.get());

    table->setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    table->setOutlineThickness (1);
}

ValueTableComponent::~ValueTableComponent()
{
    // The cell components refer to this table; let them go first.
    table.reset();
}

void ValueTableComponent::addListener (Listener* listener)
{
    listeners.add (listener);
}

void ValueTableComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void ValueTableComponent::notifyListeners()
{
    juce::Component::BailOutChecker checker (this);
    listeners.callChecked (checker, [this] (Listener& l) { l.valueTableChanged (this); });
}

int ValueTableComponent::compareForSort (double a, double b) noexcept
{
    const bool aNaN = std::isnan (a), bNaN = std::isnan (b);
    if (aNaN || bNaN)
        return aNaN == bNaN ? 0 : (aNaN ? 1 : -1);
    return a > b ? 1 : (a < b ? -1 : 0);
}

int ValueTableComponent::getNumRows()
{
    return numRows;
}

void ValueTableComponent::paintRowBackground (juce::Graphics& g, int, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (palette::panel));
}

void ValueTableComponent::paintCell (juce::Graphics& g, int, int, int width, int height, bool)
{
    // The text is drawn by the cell component; this is the separator.
    g.setFont (font);
    g.setColour (getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    g.fillRect (width - 1, 0, 1, height);
}

int ValueTableComponent::getColumnAutoSizeWidth (int)
{
    return 40;
}

void ValueTableComponent::resized()
{
    table->setBoundsInset (juce::BorderSize<int> (8));
}

void ValueTableComponent::addColumn (const juce::String& header, int columnId)
{
    table->getHeader().addColumn (header, columnId, 100, 50, 400);
}

juce::Component* ValueTableComponent::refreshTextCell (int rowNumber, int columnId, juce::Component* existing)
{
    auto* label = dynamic_cast<EditableTextCustomComponent*> (existing);
    if (label == nullptr)
    {
        delete existing;
        label = new EditableTextCustomComponent (*this);
    }

    label->row = rowNumber;
    label->columnId = columnId;
    label->setText (getText (columnId, rowNumber), juce::dontSendNotification);
    return label;
}

} // namespace kelvo
