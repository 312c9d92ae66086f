#include "dialogs/DialogMeasurements.h"

#include "dialogs/NumberEntry.h"
#include "uikit/Modal.h"
#include "uikit/Palette.h"
#include "uikit/WidgetStyles.h"

#include <algorithm>

namespace kelvo
{

namespace
{
constexpr int margin = 12, rowHeight = 24, rowStep = 30, width = 440, tableRows = 6, weightWidth = 90;
const juce::String title ("Measurements");

juce::String fileNameOf (const juce::String& path)
{
    return juce::File::createFileWithoutCheckingPath (path).getFileName();
}
} // namespace

// The weight of a row, edited by a double click (or by typing once selected).
class DialogMeasurements::WeightCell final : public juce::Label
{
public:
    explicit WeightCell (DialogMeasurements& d) : dialog (d)
    {
        setEditable (false, true, false);
        setJustificationType (juce::Justification::centredRight);
        setFont (labelFont());
        addListener (&dialog);
    }

    void mouseDown (const juce::MouseEvent& event) override
    {
        dialog.table.selectRowsBasedOnModifierKeys (row, event.mods, false);
    }

    DialogMeasurements& dialog;
    int row = 0;
};

DialogMeasurements::DialogMeasurements (RoomCorrection& roomToEdit, const juce::String& mainFileName,
                                        AddMeasurement addMeasurement)
    : room (roomToEdit),
      mainName (mainFileName.isEmpty() ? juce::String ("No measurement") : fileNameOf (mainFileName)),
      add (std::move (addMeasurement))
{
    const auto addChild = [this] (juce::Component& child, const char* name)
    {
        child.setName (name);
        addAndMakeVisible (child);
    };

    addChild (labelMeasurements, "labelMeasurements");
    styleLabel (labelMeasurements, "Averaged measurements (double-click a weight to edit it)",
                juce::Justification::centredLeft);
    labelMeasurements.setMinimumHorizontalScale (0.8f);

    addChild (table, "table");
    table.setModel (this);
    table.setOutlineThickness (1);
    table.setRowHeight (rowHeight);
    auto& header = table.getHeader();
    const int flags = juce::TableHeaderComponent::visible;
    header.addColumn ("Measurement", nameColumn, width - 2 * margin - weightWidth - 4, 60, -1, flags);
    header.addColumn ("Weight", weightColumn, weightWidth, 60, -1, flags);

    addChild (textButtonAdd, "textButtonAdd");
    textButtonAdd.setButtonText ("Add...");
    addChild (textButtonRemove, "textButtonRemove");
    textButtonRemove.setButtonText ("Remove");

    addChild (labelAveraging, "labelAveraging");
    styleLabel (labelAveraging, "Average", juce::Justification::centredLeft);
    addChild (comboBoxAveraging, "comboBoxAveraging");
    fillComboBox (comboBoxAveraging, Averaging::choices);
    comboBoxAveraging.setSelectedId (room.averaging, juce::dontSendNotification);

    addChild (textButtonOk, "textButtonOk");
    textButtonOk.setButtonText ("OK");
    colourAsAccent (textButtonOk);
    addChild (textButtonCancel, "textButtonCancel");
    textButtonCancel.setButtonText ("Cancel");
    textButtonCancel.addShortcut (juce::KeyPress (juce::KeyPress::escapeKey));

    for (auto* button : { &textButtonAdd, &textButtonRemove, &textButtonOk, &textButtonCancel })
        button->addListener (this);
    comboBoxAveraging.addListener (this);

    const int rows = 1 + tableRows + 1 + 1 + 1;
    // The gap above OK and Cancel is one row's spacing.
    setSize (width, 2 * margin + rows * rowStep);
    showState();
}

DialogMeasurements::~DialogMeasurements()
{
    // The weight cells refer to this dialog; they go first.
    table.setModel (nullptr);
}

//==============================================================================
int DialogMeasurements::numMeasurements() const
{
    return 1 + static_cast<int> (room.additionalMeasurements.size());
}

juce::String DialogMeasurements::nameAt (int row) const
{
    if (row == 0)
        return mainName + " (main)";
    return fileNameOf (juce::String (room.additionalMeasurements[static_cast<std::size_t> (row - 1)].fileName));
}

juce::String DialogMeasurements::weightTextAt (int row) const
{
    return numberText (row == 0 ? room.weight : room.additionalMeasurements[static_cast<std::size_t> (row - 1)].weight);
}

double& DialogMeasurements::weightOf (int row)
{
    return row == 0 ? room.weight : room.additionalMeasurements[static_cast<std::size_t> (row - 1)].weight;
}

void DialogMeasurements::setWeight (int row, const juce::String& typed)
{
    if (row < 0 || row >= numMeasurements())
        return;

    if (const auto weight = parseNonNegative (typed))
        weightOf (row) = *weight;
    else
        modal().showMessage (title, "\"" + typed.trim() + "\" is no weight. Type a number of 0 or more.");

    // The cell shows the stored weight, also after a refusal.
    table.updateContent();
    table.repaint();
}

bool DialogMeasurements::weightsValid() const
{
    if (room.weight > 0.0)
        return true;
    return std::any_of (room.additionalMeasurements.begin(), room.additionalMeasurements.end(),
                        [] (const AdditionalMeasurement& m) { return m.weight > 0.0; });
}

void DialogMeasurements::showState()
{
    table.updateContent();
    table.repaint();
    textButtonRemove.setEnabled (table.getSelectedRow() > 0);
    const bool averaged = ! room.additionalMeasurements.empty();
    labelAveraging.setEnabled (averaged);
    comboBoxAveraging.setEnabled (averaged);
}

//==============================================================================
void DialogMeasurements::paint (juce::Graphics& g)
{
    paintDialogBackground (*this, g);
}

void DialogMeasurements::resized()
{
    const int inner = getWidth() - 2 * margin;
    int y = margin;
    const auto nextRow = [&y] (int rows = 1) { const int top = y; y += rows * rowStep; return top; };

    labelMeasurements.setBounds (margin, nextRow(), inner, rowHeight);
    table.setBounds (margin, nextRow (tableRows), inner, tableRows * rowStep - (rowStep - rowHeight));

    const int buttonWidth = 100;
    const int buttons = nextRow();
    textButtonAdd.setBounds (margin, buttons, buttonWidth, rowHeight);
    textButtonRemove.setBounds (margin + buttonWidth + 8, buttons, buttonWidth, rowHeight);

    const int averaging = nextRow();
    labelAveraging.setBounds (margin, averaging, 70, rowHeight);
    comboBoxAveraging.setBounds (margin + 76, averaging, buttonWidth + 8 + buttonWidth - 76, rowHeight);

    y += rowStep - rowHeight;
    const int bottom = nextRow();
    textButtonOk.setBounds (getWidth() - margin - buttonWidth, bottom, buttonWidth, rowHeight);
    textButtonCancel.setBounds (getWidth() - margin - 2 * buttonWidth - 8, bottom, buttonWidth, rowHeight);
}

//==============================================================================
int DialogMeasurements::getNumRows()
{
    return numMeasurements();
}

void DialogMeasurements::paintRowBackground (juce::Graphics& g, int, int, int, bool rowIsSelected)
{
    if (rowIsSelected)
        g.fillAll (juce::Colour (palette::panel));
}

void DialogMeasurements::paintCell (juce::Graphics& g, int rowNumber, int columnId, int w, int h, bool)
{
    // The weight is drawn by its cell component.
    if (columnId != nameColumn || rowNumber >= numMeasurements())
        return;
    g.setColour (getLookAndFeel().findColour (juce::Label::textColourId));
    g.setFont (labelFont());
    g.drawFittedText (nameAt (rowNumber), 4, 0, w - 8, h, juce::Justification::centredLeft, 1, 0.8f);
}

juce::Component* DialogMeasurements::refreshComponentForCell (int rowNumber, int columnId, bool,
                                                              juce::Component* existing)
{
    if (columnId != weightColumn || rowNumber >= numMeasurements())
    {
        delete existing;
        return nullptr;
    }

    auto* cell = dynamic_cast<WeightCell*> (existing);
    if (cell == nullptr)
    {
        delete existing;
        cell = new WeightCell (*this);
    }
    cell->row = rowNumber;
    cell->setText (weightTextAt (rowNumber), juce::dontSendNotification);
    return cell;
}

void DialogMeasurements::selectedRowsChanged (int)
{
    textButtonRemove.setEnabled (table.getSelectedRow() > 0);
}

//==============================================================================
void DialogMeasurements::buttonClicked (juce::Button* button)
{
    if (button == &textButtonAdd)
    {
        if (add != nullptr && add (room))
        {
            showState();
            table.selectRow (numMeasurements() - 1);
        }
    }
    else if (button == &textButtonRemove)
    {
        const int row = table.getSelectedRow();
        if (row <= 0 || row >= numMeasurements())
            return;
        room.additionalMeasurements.erase (room.additionalMeasurements.begin() + (row - 1));
        table.deselectAllRows();
        showState();
    }
    else if (button == &textButtonOk)
    {
        if (! weightsValid())
        {
            modal().showMessage (title, "Every measurement weighs 0. Give at least one of them a weight above 0.");
            return;
        }
        closeModalDialog (*this, 1);
    }
    else if (button == &textButtonCancel)
    {
        closeModalDialog (*this, 0);
    }
}

void DialogMeasurements::labelTextChanged (juce::Label* label)
{
    if (auto* cell = dynamic_cast<WeightCell*> (label))
        setWeight (cell->row, cell->getText());
}

void DialogMeasurements::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &comboBoxAveraging)
        if (const int id = shownChoice (comboBoxAveraging, Averaging::choices); id != 0)
            room.averaging = id;
}

} // namespace kelvo
