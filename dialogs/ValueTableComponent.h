// The common base of the filter definition dialog's two tables: a
// TableListBox on a list of rows, cells edited through labels (and, in the
// sections table, combo boxes), and listeners told after every edit.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace kelvo
{

class ValueTableComponent : public juce::Component,
                            public juce::TableListBoxModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueTableChanged (ValueTableComponent* table) = 0;
    };

    // A cell label: edited by double click; a single click selects its row.
    class EditableTextCustomComponent : public juce::Label
    {
    public:
        explicit EditableTextCustomComponent (ValueTableComponent& ownerTable);

        void mouseDown (const juce::MouseEvent& event) override;
        void textWasEdited() override;

        ValueTableComponent& owner;
        int row = 0;
        int columnId = 0;
    };

    ValueTableComponent();
    ~ValueTableComponent() override;

    // A listener already registered is not added twice.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // The text a cell shows for a field of a row.
    virtual juce::String getText (int columnId, int rowNumber) const = 0;

    // Stores a value typed into a cell; rows that no longer exist are ignored.
    virtual void setCellValue (int rowNumber, int columnId, double value) = 0;

    // TableListBoxModel
    int getNumRows() override;
    void paintRowBackground (juce::Graphics&, int rowNumber, int width, int height, bool rowIsSelected) override;
    void paintCell (juce::Graphics&, int rowNumber, int columnId, int width, int height, bool rowIsSelected) override;
    int getColumnAutoSizeWidth (int columnId) override;

    // Component
    void resized() override;

    std::unique_ptr<juce::TableListBox> table;
    juce::Font font { 14.0f, juce::Font::plain };
    int numRows = 0;

protected:
    // 1, -1 or 0 as a is above, below or equal to b. Values that are not a
    // number (text such as "nan" typed into a cell) sort above every number
    // and equal to each other, so the order stays total and sorting defined.
    static int compareForSort (double a, double b) noexcept;

    // Adds a column with the tables' common width limits and flags.
    void addColumn (const juce::String& header, int columnId);

    // Calls valueTableChanged on the listeners, last registered first,
    // stopping if a listener deleted this table.
    void notifyListeners();

    // The label of a text cell, reused when JUCE hands one back.
    juce::Component* refreshTextCell (int rowNumber, int columnId, juce::Component* existing);

private:
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ValueTableComponent)
};

} // namespace kelvo
