// The filter definition dialog on a design document: what it writes into the
// document on opening and after every edit, its buttons, the cell editors,
// the sort on open and the preview plot.
#include "support/ScriptedModal.h"
#include "uikit/Palette.h"
#include "dialogs/FilterComponent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvo
{
namespace
{

// Flattens a Matrix or IndexMatrix into a vector, so EXPECT_EQ can compare and print it.
std::vector<double> valuesOf (const Matrix& m) { return m.values(); }
std::vector<std::uint64_t> valuesOf (const IndexMatrix& m) { return m.values(); }

class FilterDialog : public ::testing::Test
{
protected:
    // doc owns the FilterResponse the dialog edits; filter refers to it, so the checks read what
    // the dialog wrote.
    DesignDocument doc;
    std::unique_ptr<FilterComponent> dialog;
    FilterResponse& filter = doc.filterResponse;

    // The dialog gets the filter and the sample rate; opening writes its tables into the document
    // at once, and calling open again replaces the previous dialog.
    void open (double fs = 48000.0) { dialog = std::make_unique<FilterComponent> (&filter, fs); }

    void storeUserValues (std::vector<double> fi, std::vector<double> mag, std::vector<double> phi)
    {
        // The count follows the size of fi; tests that need a count that differs set it
        // afterwards.
        filter.numUserValues = (int) fi.size();
        filter.fi = Matrix::row (std::move (fi));
        filter.mag = Matrix::row (std::move (mag));
        filter.phi = Matrix::row (std::move (phi));
    }

    // Types text into a cell: the label takes the editor's text and reports
    // the edit, as it does when its editor closes after a double click. (The
    // editor itself needs a component on screen to take the keyboard focus.)
    void typeInto (ValueTableComponent& table, int columnId, int row, const juce::String& text)
    {
        // getCellComponent returns the live cell; a failed cast means the column has no text cell
        // there, as in the type column.
        auto* cell = dynamic_cast<ValueTableComponent::EditableTextCustomComponent*> (
            table.table->getCellComponent (columnId, row));
        ASSERT_NE (cell, nullptr) << "no text cell at column " << columnId << ", row " << row;
        ASSERT_TRUE (cell->isEditableOnDoubleClick());
        ASSERT_FALSE (cell->isEditableOnSingleClick());
        // Setting the text without notification and then calling textWasEdited runs the table's
        // edit handling once, as when an editor closes.
        cell->setText (text, juce::dontSendNotification);
        cell->textWasEdited();
    }

    // The type column holds a ComboBox cell; choosing an id with notification acts like a user
    // choice.
    juce::ComboBox& typeComboAt (int row)
    {
        auto* cell = dynamic_cast<IirTableComponent::ComboBoxFilterTypeComponent*> (
            dialog->iirTable->table->getCellComponent (IirTableComponent::typeColumn, row));
        EXPECT_NE (cell, nullptr);
        return cell->comboBox;
    }

    // The figure's curves in drawing order.
    std::vector<const Curve*> curves() const
    {
        std::vector<const Curve*> list;
        // Curves are linked through next, so walking the list gives them in drawing order.
        for (auto* c = dialog->figFrequencyResponse->curves.get(); c != nullptr; c = c->next.get())
            list.push_back (c);
        return list;
    }

    // The value of a curve at the preview frequency nearest to f.
    double curveAt (const Curve& curve, double f) const
    {
        // Nearest-neighbour search: with 2048 points from 0 to 24000 Hz at 48 kHz, neighbouring
        // points are about 11.7 Hz apart.
        const auto& x = dialog->previewFrequencies;
        std::size_t best = 0;
        for (std::size_t i = 1; i < x.size(); ++i)
            if (std::abs (x[i] - f) < std::abs (x[best] - f))
                best = i;
        return curve.y[best];
    }
};

TEST_F (FilterDialog, OpeningAnEmptyFilterShowsFlatCurvesAndKeepsBothCountsZero)
{
    open();

    EXPECT_EQ (dialog->frequencyValueTable->getNumRows(), 0);
    EXPECT_EQ (dialog->iirTable->getNumRows(), 0);
    EXPECT_EQ (filter.numUserValues, 0);
    EXPECT_EQ (filter.numIIRs, 0);
    EXPECT_TRUE (filter.fi.empty());
    EXPECT_TRUE (filter.type.empty());
    // With no sections, gain is still written as a single 0, while fi and type stay empty.
    EXPECT_EQ (valuesOf (filter.gain), std::vector<double> { 0.0 });

    // Phases of sections, user values and total, then their magnitudes.
    const auto list = curves();
    // Phases go on axis 1 and magnitudes on axis 0, each curve in its own palette colour.
    ASSERT_EQ (list.size(), 6u);
    const std::vector<std::uint32_t> colours { palette::red3, palette::orange3, palette::blue3,
                                               palette::red6, palette::orange6, palette::blue6 };
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ (list[i]->colour.getARGB(), colours[i]);
        EXPECT_EQ (list[i]->axis, i < 3 ? 1 : 0);
        EXPECT_EQ (list[i]->x.size(), 2048u);
        for (double v : list[i]->y.values())
            ASSERT_EQ (v, 0.0);
    }
    // The preview runs to half the sample rate: 24000 Hz at the default 48 kHz.
    EXPECT_EQ (dialog->previewFrequencies[2047], 24000.0);
}

TEST_F (FilterDialog, OpeningWritesTheUserValuesSortedAndTheHeaderSortOrdersTheTable)
{
    // Unsorted as given; opening writes the values into the document sorted by frequency, with
    // magnitude and phase moving along.
    storeUserValues ({ 1000.0, 100.0, 500.0 }, { 10.0, 0.0, 5.0 }, { 90.0, 0.0, 45.0 });
    open();

    EXPECT_EQ (valuesOf (filter.fi), (std::vector<double> { 100.0, 500.0, 1000.0 }));
    EXPECT_EQ (valuesOf (filter.mag), (std::vector<double> { 0.0, 5.0, 10.0 }));
    EXPECT_EQ (valuesOf (filter.phi), (std::vector<double> { 0.0, 45.0, 90.0 }));
    EXPECT_EQ (filter.numUserValues, 3);

    // The header reports its initial sort column once the message loop runs.
    EXPECT_EQ (dialog->frequencyValueTable->getText (1, 0), "1000");
    // Until the loop runs, the table still lists rows in stored order (1000 first); the header's
    // sort callback arrives through the message loop, and 50 ms lets it reorder the rows.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    auto& table = *dialog->frequencyValueTable;
    EXPECT_EQ (table.getText (1, 0), "100");
    EXPECT_EQ (table.getText (1, 1), "500");
    EXPECT_EQ (table.getText (1, 2), "1000");
    // Column 3 is the phase; row 2, at 1000 Hz, carries 90.
    EXPECT_EQ (table.getText (3, 2), "90");
}

TEST_F (FilterDialog, AddingASectionWritesAHighPassAndPlotsItsResponse)
{
    open();
    // Add appends a section with defaults: type 3, which the combo box shows as "High Pass 1st
    // Order", at 1000 Hz with Q 0.707 and 0 dB.
    dialog->buttonClicked (dialog->textButtonAddIir.get());

    ASSERT_EQ (dialog->iirTable->getNumRows(), 1);
    EXPECT_EQ (typeComboAt (0).getText(), "High Pass 1st Order");
    EXPECT_EQ (filter.numIIRs, 1);
    EXPECT_EQ (valuesOf (filter.type), std::vector<std::uint64_t> { 3 });
    EXPECT_EQ (valuesOf (filter.freq), std::vector<double> { 1000.0 });
    EXPECT_EQ (valuesOf (filter.q), std::vector<double> { 0.707 });
    EXPECT_EQ (valuesOf (filter.gain), std::vector<double> { 0.0 });

    const auto list = curves();
    ASSERT_EQ (list.size(), 6u);
    // After the three phase curves, index 3 is the first magnitude curve, that of the sections.
    const auto& sectionMagnitude = *list[3];
    // No gain at 0 Hz: minus infinity dB, drawn at -120.
    EXPECT_EQ (sectionMagnitude.y[0], -120.0);
    // At the preview point nearest 1000 Hz, this section gives about -3.55 dB.
    EXPECT_NEAR (curveAt (sectionMagnitude, 1000.0), -3.55, 0.05);
    // The last point, 24000 Hz, has a gain of 0.9351, about -0.58 dB.
    EXPECT_NEAR (sectionMagnitude.y[2047], 20.0 * std::log10 (0.9351), 0.01);
    // The total is the section alone.
    EXPECT_NEAR (curveAt (*list[5], 1000.0), curveAt (sectionMagnitude, 1000.0), 1e-9);
}

TEST_F (FilterDialog, ChoosingAllpassInTheTypeCellGivesFlatMagnitudeAndMinus180DegreesAtItsFrequency)
{
    open();
    dialog->buttonClicked (dialog->textButtonAddIir.get());
    // Id 9 is the all-pass type this test is about.
    typeComboAt (0).setSelectedId (9, juce::sendNotificationSync);

    EXPECT_EQ (dialog->iirTable->rows[0].type, 9);
    EXPECT_EQ (valuesOf (filter.type), std::vector<std::uint64_t> { 9 });

    const auto list = curves();
    ASSERT_EQ (list.size(), 6u);
    // Every preview point of the sections' magnitude is 0 dB.
    for (double v : list[3]->y.values())
        ASSERT_NEAR (v, 0.0, 1e-9);
    // The section phase runs from 0 down through -180 at 1000 Hz, so it sits
    // near +/-180 there.
    EXPECT_NEAR (std::abs (curveAt (*list[0], 1000.0)), 180.0, 2.0);
    EXPECT_NEAR (curveAt (*list[0], 20.0), 0.0, 5.0);
}

// The text typed into a cell and the number it must be stored as.
struct CellEdit
{
    const char* text;
    double stored;
};

class CellText : public FilterDialog, public ::testing::WithParamInterface<CellEdit> {};

TEST_P (CellText, IsStoredAsItsNumberInBothTables)
{
    const auto& c = GetParam();
    open();
    dialog->buttonClicked (dialog->textButtonAddFr.get());
    dialog->buttonClicked (dialog->textButtonAddIir.get());

    typeInto (*dialog->frequencyValueTable, FrequencyValueTableComponent::magColumn, 0, c.text);
    typeInto (*dialog->iirTable, IirTableComponent::gainColumn, 0, c.text);

    EXPECT_EQ (dialog->frequencyValueTable->rows[0].mag, c.stored);
    EXPECT_EQ (valuesOf (filter.mag), std::vector<double> { c.stored });
    EXPECT_EQ (dialog->iirTable->rows[0].gain, c.stored);
    EXPECT_EQ (valuesOf (filter.gain), std::vector<double> { c.stored });
}

// Text that is no number, and empty text, store 0; leading numbers are read, so "12 dB" gives 12
// and "1e1" gives 10.
INSTANTIATE_TEST_SUITE_P (FilterDialog, CellText,
                          ::testing::Values (CellEdit { "abc", 0.0 }, CellEdit { "", 0.0 },
                                             CellEdit { "-3.5", -3.5 }, CellEdit { "1e1", 10.0 },
                                             CellEdit { "12 dB", 12.0 }));

// A section value outside the range the project reader takes is not taken:
// the cell shows the value it had, and the document keeps it.
TEST_F (FilterDialog, SectionValuesStayWithinTheReadersRanges)
{
    // Each case types one value into a new section at 44.1 kHz; a rejected value leaves the
    // default of 1000 Hz, Q 0.707 or 0 dB.
    const struct
    {
        int column;
        const char* text;
        double stored;
    } cases[] = {
        { IirTableComponent::freqColumn, "22050", 1000.0 },   // half of 44100 Hz
        { IirTableComponent::freqColumn, "0", 1000.0 },
        { IirTableComponent::freqColumn, "abc", 1000.0 },
        { IirTableComponent::freqColumn, "22049.5", 22049.5 },
        { IirTableComponent::qColumn, "0.05", 0.707 },
        { IirTableComponent::qColumn, "150", 0.707 },
        { IirTableComponent::qColumn, "100", 100.0 },
        { IirTableComponent::gainColumn, "60.5", 0.0 },
        { IirTableComponent::gainColumn, "-1e3", 0.0 },
        { IirTableComponent::gainColumn, "-60", -60.0 },
    };

    for (const auto& c : cases)
    {
        // Resetting the count before opening again leaves one new section per case, even though
        // the previous case wrote its section into filter.
        filter.numIIRs = 0;
        open (44100.0);
        dialog->buttonClicked (dialog->textButtonAddIir.get());
        typeInto (*dialog->iirTable, c.column, 0, c.text);

        const auto& row = dialog->iirTable->rows[0];
        const double stored = c.column == IirTableComponent::freqColumn ? row.freq
                              : c.column == IirTableComponent::qColumn  ? row.q
                                                                        : row.gain;
        EXPECT_EQ (stored, c.stored) << c.text;
        const auto& kept = c.column == IirTableComponent::freqColumn ? filter.freq
                           : c.column == IirTableComponent::qColumn  ? filter.q
                                                                     : filter.gain;
        EXPECT_EQ (valuesOf (kept), std::vector<double> { c.stored }) << c.text;
        // When the typed number equals the stored value it was taken; otherwise the cell must have
        // reverted to the table's text for the kept value.
        if (juce::String (c.text).getDoubleValue() == c.stored)
            continue; // taken: the cell keeps the text as typed
        auto* cell = dynamic_cast<juce::Label*> (dialog->iirTable->table->getCellComponent (c.column, 0));
        ASSERT_NE (cell, nullptr);
        EXPECT_EQ (cell->getText(), dialog->iirTable->getText (c.column, 0)) << c.text;
    }

    // A shelf's slope S is at most 1: choosing a shelf brings a larger Q down.
    typeInto (*dialog->iirTable, IirTableComponent::qColumn, 0, "8");
    // Q 8 lies within 0.1 to 100 and is taken first; choosing a low shelf then brings it down to
    // 1.
    typeComboAt (0).setSelectedId (IirType::lowShelf, juce::sendNotificationSync);
    EXPECT_EQ (dialog->iirTable->rows[0].q, 1.0);
    EXPECT_EQ (valuesOf (filter.q), std::vector<double> { 1.0 });
}

TEST_F (FilterDialog, AnEditedFrequencyKeepsItsRowButReachesTheDocumentSorted)
{
    storeUserValues ({ 100.0, 500.0, 1000.0 }, { 1.0, 2.0, 3.0 }, { 0.0, 0.0, 0.0 });
    open();

    // Row 1 held 500 Hz and becomes 20000 Hz; it stays at row 1 in the table, but the document
    // receives fi sorted, so magnitude 2.0 moves to the end.
    typeInto (*dialog->frequencyValueTable, FrequencyValueTableComponent::freqColumn, 1, "20000");

    EXPECT_EQ (dialog->frequencyValueTable->rows[1].freq, 20000.0);
    EXPECT_EQ (dialog->frequencyValueTable->getText (1, 1), "20000");
    EXPECT_EQ (valuesOf (filter.fi), (std::vector<double> { 100.0, 1000.0, 20000.0 }));
    EXPECT_EQ (valuesOf (filter.mag), (std::vector<double> { 1.0, 3.0, 2.0 }));
}

TEST_F (FilterDialog, DeleteRemovesTheFirstSelectedRowAndNothingWithoutSelection)
{
    filter.numIIRs = 3;
    filter.type = IndexMatrix::row ({ 6, 7, 8 });
    filter.freq = Matrix::row ({ 100.0, 200.0, 300.0 });
    filter.q = Matrix::row ({ 1.0, 0.5, 0.7 });
    filter.gain = Matrix::row ({ -3.0, 4.0, 5.0 });
    open();

    // With no row selected, Delete changes nothing.
    dialog->buttonClicked (dialog->textButtonDeleteIir.get());
    EXPECT_EQ (dialog->iirTable->getNumRows(), 3);
    EXPECT_EQ (filter.numIIRs, 3);

    dialog->iirTable->table->selectRow (1);
    // The last false keeps row 1 selected, so rows 1 and 2 are both selected; only row 1 (type 7)
    // is removed.
    dialog->iirTable->table->selectRow (2, false, false);
    dialog->buttonClicked (dialog->textButtonDeleteIir.get());

    EXPECT_EQ (dialog->iirTable->getNumRows(), 2);
    EXPECT_EQ (filter.numIIRs, 2);
    EXPECT_EQ (valuesOf (filter.type), (std::vector<std::uint64_t> { 6, 8 }));
    EXPECT_EQ (valuesOf (filter.freq), (std::vector<double> { 100.0, 300.0 }));
    EXPECT_EQ (valuesOf (filter.q), (std::vector<double> { 1.0, 0.7 }));
    EXPECT_EQ (valuesOf (filter.gain), (std::vector<double> { -3.0, 5.0 }));
}

// A press on a cell with the given modifier keys.
void pressOn (juce::Component& cell, juce::ModifierKeys mods)
{
    // Builds a mouse event at (5, 5) on the cell and hands it to mouseDown directly, without a
    // real mouse.
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), { 5.0f, 5.0f }, mods, 1.0f,
                                  0.0f, 0.0f, 0.0f, 0.0f, &cell, &cell, now, { 5.0f, 5.0f }, now, 1, false);
    cell.mouseDown (press);
}

TEST_F (FilterDialog, PressingACellSelectsItsRowWhichDeleteThenRemoves)
{
    storeUserValues ({ 100.0, 200.0, 300.0 }, { 1.0, 2.0, 3.0 }, { 10.0, 20.0, 30.0 });
    open();
    auto& table = *dialog->frequencyValueTable;

    pressOn (*table.table->getCellComponent (FrequencyValueTableComponent::magColumn, 2), {});
    // Row 2 is pressed first and row 1 is added with the command key; Delete then removes row 1
    // (200 Hz), so "first" means the lowest row index, not the first press.
    pressOn (*table.table->getCellComponent (FrequencyValueTableComponent::freqColumn, 1),
             juce::ModifierKeys::commandModifier);
    EXPECT_EQ (table.table->getNumSelectedRows(), 2);

    // Only the first selected row goes.
    dialog->buttonClicked (dialog->textButtonDeleteFr.get());

    EXPECT_EQ (valuesOf (filter.fi), (std::vector<double> { 100.0, 300.0 }));
    EXPECT_EQ (valuesOf (filter.phi), (std::vector<double> { 10.0, 30.0 }));
    EXPECT_EQ (filter.numUserValues, 2);
}

TEST_F (FilterDialog, DeletingTheLastUserValueLeavesAnEmptyDocumentList)
{
    storeUserValues ({ 100.0 }, { 6.0 }, { 90.0 });
    open();

    dialog->frequencyValueTable->table->selectRow (0);
    dialog->buttonClicked (dialog->textButtonDeleteFr.get());

    // Deleting the only value leaves fi and mag empty.
    EXPECT_EQ (filter.numUserValues, 0);
    EXPECT_TRUE (filter.fi.empty());
    EXPECT_TRUE (filter.mag.empty());
}

TEST_F (FilterDialog, CancelEndsWithZeroAndKeepsTheEditsOkEndsWithOne)
{
    open();
    // onDialog works the dialog's content in place of a user and returns the result it requested,
    // and runDialog returns that value.
    test::ScriptedModal scripted;
    scripted.onDialog = [] (juce::Component& content, const juce::String&)
    {
        auto& d = dynamic_cast<FilterComponent&> (content);
        d.buttonClicked (d.textButtonAddFr.get());
        d.buttonClicked (d.textButtonCancel.get());
        return requestedDialogResult (content);
    };

    // This modal dialog edits the same filter as the fixture's dialog: Add writes a value at 1000
    // Hz, and Cancel does not take it back.
    const int result = modal().runDialog ({ "Filter Response", std::make_unique<FilterComponent> (&filter, 48000.0), juce::Colours::white });

    EXPECT_EQ (result, 0);
    EXPECT_EQ (filter.numUserValues, 1);
    EXPECT_EQ (valuesOf (filter.fi), std::vector<double> { 1000.0 });

    // The fixture's own dialog, apart from the modal one, requests 1 on OK.
    dialog->buttonClicked (dialog->textButtonOK.get());
    EXPECT_EQ (requestedDialogResult (*dialog), 1);
}

TEST_F (FilterDialog, TheToggleButtonsChooseWhichCurvesAreDrawn)
{
    open();

    dialog->toggleButtonShowMagnitudes->setToggleState (false, juce::sendNotificationSync);
    dialog->toggleButtonShowPhases->setToggleState (false, juce::sendNotificationSync);
    // With both toggles off, no curve is drawn.
    EXPECT_EQ (curves().size(), 0u);

    dialog->toggleButtonShowMagnitudes->setToggleState (true, juce::sendNotificationSync);
    const auto list = curves();
    // With magnitudes only, three curves remain, the first being the sections' magnitude in red6
    // on axis 0.
    ASSERT_EQ (list.size(), 3u);
    EXPECT_EQ (list[0]->colour.getARGB(), palette::red6);
    EXPECT_EQ (list[0]->axis, 0);
}

TEST_F (FilterDialog, ValueCountsBeyondTheStoredVectorsOpenWithTheValuesThatExist)
{
    // A project whose counts claim more values than its arrays hold.
    storeUserValues ({ 100.0 }, { 6.0 }, { 90.0 });
    // The counts claim 5 values and 4 sections, but only one of each is stored; the dialog shows
    // only the stored ones and writes the counts down to 1.
    filter.numUserValues = 5;
    filter.numIIRs = 4;
    filter.type = IndexMatrix::row ({ 6 });
    filter.freq = Matrix::row ({ 1000.0 });
    filter.q = Matrix::row ({ 1.0 });
    filter.gain = Matrix::row ({ 6.0 });

    open();

    EXPECT_EQ (dialog->frequencyValueTable->getNumRows(), 1);
    EXPECT_EQ (dialog->iirTable->getNumRows(), 1);
    EXPECT_EQ (filter.numUserValues, 1);
    EXPECT_EQ (filter.numIIRs, 1);
}

TEST_F (FilterDialog, NotANumberFrequenciesSortAfterEveryNumber)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> fi;
    // Every third of the 40 frequencies is NaN (i = 0, 3, ... 39, 14 of them); the other 26 are
    // 1000 - i, which fall as i rises.
    for (int i = 0; i < 40; ++i)
        fi.push_back (i % 3 == 0 ? nan : 1000.0 - i);
    storeUserValues (fi, std::vector<double> (fi.size(), 0.0), std::vector<double> (fi.size(), 0.0));
    open();

    auto& table = *dialog->frequencyValueTable;
    // An ascending sort by frequency must put all NaN values after every number.
    table.sortOrderChanged (FrequencyValueTableComponent::freqColumn, true);

    // 26 numbers ascending, then the 14 values that are none.
    const auto expectNumbersFirstAscending = [] (const juce::Array<FrequencyValue>& rows)
    {
        ASSERT_EQ (rows.size(), 40);
        for (int i = 0; i < rows.size(); ++i)
        {
            ASSERT_EQ (std::isnan (rows[i].freq), i >= 26) << i;
            if (i > 0 && i < 26)
            {
                ASSERT_LT (rows[i - 1].freq, rows[i].freq) << i;
            }
        }
    };
    expectNumbersFirstAscending (table.rows);
    // The order must hold both in rows and in what getSortedRows returns.
    expectNumbersFirstAscending (table.getSortedRows());
}

TEST_F (FilterDialog, LayoutAtTheOpeningSize)
{
    open();
    // At width 1024 the plot takes the top 384 pixels, and the two tables sit side by side below
    // it, 512 wide each. Each table's buttons are right-aligned under it with 10-pixel gaps, and
    // the toggles, OK and Cancel run along the bottom.
    ASSERT_EQ (dialog->getBounds().getWidth(), 1024);

    EXPECT_EQ (dialog->figFrequencyResponse->getBounds(), juce::Rectangle<int> (0, 0, 1024, 384));
    EXPECT_EQ (dialog->frequencyValueTable->getBounds(), juce::Rectangle<int> (0, 384, 512, 304));
    EXPECT_EQ (dialog->iirTable->getBounds(), juce::Rectangle<int> (512, 384, 512, 304));
    EXPECT_EQ (dialog->textButtonAddFr->getBounds(), juce::Rectangle<int> (402, 688, 100, 24));
    EXPECT_EQ (dialog->textButtonDeleteFr->getBounds(), juce::Rectangle<int> (292, 688, 100, 24));
    EXPECT_EQ (dialog->textButtonAddIir->getBounds(), juce::Rectangle<int> (914, 688, 100, 24));
    EXPECT_EQ (dialog->textButtonDeleteIir->getBounds(), juce::Rectangle<int> (804, 688, 100, 24));
    EXPECT_EQ (dialog->toggleButtonShowMagnitudes->getBounds(), juce::Rectangle<int> (16, 724, 150, 24));
    EXPECT_EQ (dialog->toggleButtonShowPhases->getBounds(), juce::Rectangle<int> (178, 724, 150, 24));
    EXPECT_EQ (dialog->textButtonOK->getBounds(), juce::Rectangle<int> (919, 739, 100, 24));
    EXPECT_EQ (dialog->textButtonCancel->getBounds(), juce::Rectangle<int> (809, 739, 100, 24));
}

} // namespace
} // namespace kelvo
