// The design panel's controls driven as a user would, with synchronous
// notifications, and the design document checked afterwards.
#include "DesignComponentFixture.h"

#include "numeric/Operations.h"

#include <cmath>
#include <functional>
#include <vector>

namespace kelvo::test
{
namespace
{

using Panel = DesignPanelTest;

// With no window, no target and no user filter, every control that belongs
// to one of them is disabled.
void expectOptionalControlsDisabled (const DesignComponent& panel)
{
    // Eleven controls: the define buttons for the filter and both targets, plus the length and
    // shift controls of the input window and the filter window. Each failure streams the
    // component's name, so the report says which control stayed enabled.
    for (auto* c : std::initializer_list<const juce::Component*> {
             &panel.textButtonDefineFilter, &panel.textButtonDefineTargetMagnitude,
             &panel.textButtonDefineTargetPhase, &panel.sliderWindowLength, &panel.labelWindowLengthTime,
             &panel.sliderWindowLengthFilter, &panel.labelWindowLengthTimeFilter, &panel.sliderWindowShiftFilter,
             &panel.labelWindowShiftTimeFilter, &panel.textButtonMaxWindowLengthFilter,
             &panel.textButtonMaxWindowShiftFilter })
        EXPECT_FALSE (c->isEnabled()) << c->getName();
}

// Checks the freshly built panel against the default document: nfft 4096 at 48000 Hz, so each full
// length shows as 4096 / 48000 * 1000 = 85.33 ms and each zero shift as 0.00 ms. No startRecording
// is called, so the last checks read the document as construction left it.
TEST_F (Panel, StartsShowingTheDefaultDesignWithoutRecalculating)
{
    // In the IR length box "4096" is item ID 8. Other tests here use IDs 6, 9 and 10 for 1024,
    // 8192 and 16384.
    EXPECT_EQ (panel.comboBoxNfft.getText(), "4096");
    EXPECT_EQ (panel.comboBoxNfft.getSelectedId(), 8);
    EXPECT_EQ (panel.labelFs.getText(), "48000");
    EXPECT_EQ (panel.labelNfftTime.getText(), "85.33 ms");
    EXPECT_EQ (panel.labelShiftTime.getText(), "0.00 ms");
    EXPECT_EQ (panel.labelWindowShiftTimeFilter.getText(), "0.00 ms");
    EXPECT_EQ (panel.labelWindowLengthTime.getText(), "85.33 ms");
    EXPECT_EQ (panel.labelWindowLengthTimeFilter.getText(), "85.33 ms");
    EXPECT_EQ (panel.sliderWindowLength.getValue(), 4096.0);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 4096.0);

    EXPECT_TRUE (panel.textButtonExport.isEnabled());
    EXPECT_TRUE (panel.toggleShowMagnitude.getToggleState());
    EXPECT_TRUE (panel.toggleShowPhases.getToggleState());
    EXPECT_FALSE (panel.toggleButtonUnwarp.getToggleState());
    EXPECT_FALSE (panel.toggleMinimumPhase.getToggleState());

    // The default design has no window, target or filter chosen, so every control belonging to one
    // of them starts disabled.
    expectOptionalControlsDisabled (panel);

    // ID 1 is the "None" item of each of these boxes, as the listing test below checks item by
    // item.
    for (auto* box : { &panel.comboBoxFilter, &panel.comboBoxWindow, &panel.comboBoxTargetMagnitude,
                       &panel.comboBoxTargetPhase, &panel.comboBoxWindowFilter })
        EXPECT_EQ (box->getSelectedId(), 1) << box->getName();
    EXPECT_EQ (panel.comboBoxFilter.getText(), "None");

    // Still false because neither nfft nor fs has changed since construction. Tests that change
    // either one expect it to be true.
    EXPECT_FALSE (panel.gridChanged);
    // The pipeline has not run: the coefficients are still the unit impulse of a new design.
    EXPECT_EQ (panel.design.filterResponse.coefficients[0], 1.0);
    // 2049 = 4096 / 2 + 1 frequency bins, each still holding the unit correction 1 + 0i.
    EXPECT_EQ (panel.design.filterResponse.correction, ComplexMatrix (1, 2049, Complex (1.0, 0.0)));
}

// Each window and target combo box: the document value it sets and which
// controls it enables.
struct ComboCase
{
    // Component name of the box, which childNamed looks up among the panel's direct children.
    const char* combo;
    // Item ID the test selects.
    int id;
    // Value expected in the document field the box writes. In every listed case it equals the ID.
    int expectedValue;
    // Whether the box's dependent controls end up enabled. Only ID 1 ("None") disables them in the
    // listed cases.
    bool dependentsEnabled;
};

// Parameterised fixture that resolves a ComboCase to its box, the document field that box writes
// and the controls it switches on or off.
class PanelCombo : public DesignPanelTest, public ::testing::WithParamInterface<ComboCase>
{
protected:
    // The case's name must match a direct child of the panel, because the lookup result is
    // dereferenced without a check.
    juce::ComboBox& combo() { return *dynamic_cast<juce::ComboBox*> (childNamed (GetParam().combo)); }

    // Walks only the panel's direct children in child order. It returns the first one with the
    // name, or nullptr when none has it.
    juce::Component* childNamed (const juce::String& name)
    {
        for (auto* c : panel.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    // Maps the case's box to the document field its handler writes. Any name not matched falls
    // through to the filter type, which is how "comboBoxFilter" is served.
    int documentValue()
    {
        const juce::String name (GetParam().combo);
        if (name == "comboBoxWindow") return panel.design.inputData.windowType;
        if (name == "comboBoxWindowFilter") return panel.design.filterResponse.windowType;
        if (name == "comboBoxTargetMagnitude") return panel.design.targetResponse.targetMagnitude;
        if (name == "comboBoxTargetPhase") return panel.design.targetResponse.targetPhase;
        return panel.design.filterResponse.filterType;
    }

    // The same mapping for the controls each box enables: six for the filter window, two for the
    // input window, and one define button for each target and for the filter.
    std::vector<juce::Component*> dependents()
    {
        const juce::String name (GetParam().combo);
        if (name == "comboBoxWindow")
            return { &panel.sliderWindowLength, &panel.labelWindowLengthTime };
        if (name == "comboBoxWindowFilter")
            return { &panel.sliderWindowLengthFilter, &panel.labelWindowLengthTimeFilter,
                     &panel.sliderWindowShiftFilter, &panel.labelWindowShiftTimeFilter,
                     &panel.textButtonMaxWindowLengthFilter, &panel.textButtonMaxWindowShiftFilter };
        if (name == "comboBoxTargetMagnitude")
            return { &panel.textButtonDefineTargetMagnitude };
        if (name == "comboBoxTargetPhase")
            return { &panel.textButtonDefineTargetPhase };
        return { &panel.textButtonDefineFilter };
    }
};

// For case ID 2 the box is first set to 1, and for every other ID to 2. The case's own selection
// is therefore always a change, and the handler runs.
TEST_P (PanelCombo, StoresTheChoiceEnablesItsControlsAndRecalculatesOnce)
{
    const auto& c = GetParam();

    // Start from a different item, so that selecting the case's item notifies.
    combo().setSelectedId (c.id == 2 ? 1 : 2, juce::sendNotificationSync);
    // Recording starts after the preparatory selection, so only the case's own selection is
    // counted.
    startRecording();

    combo().setSelectedId (c.id, juce::sendNotificationSync);

    EXPECT_EQ (documentValue(), c.expectedValue);
    for (auto* d : dependents())
        EXPECT_EQ (d->isEnabled(), c.dependentsEnabled) << d->getName();
    // Exactly one notification, and it arrived after the pipeline had replaced the marked
    // coefficients.
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

// Fifteen cases: three items each for the two window boxes and the magnitude target, four for the
// phase target and two for the filter.
INSTANTIATE_TEST_SUITE_P (Panel, PanelCombo,
                          ::testing::Values (ComboCase { "comboBoxWindow", 1, 1, false },
                                             ComboCase { "comboBoxWindow", 2, 2, true },
                                             ComboCase { "comboBoxWindow", 3, 3, true },
                                             ComboCase { "comboBoxWindowFilter", 1, 1, false },
                                             ComboCase { "comboBoxWindowFilter", 2, 2, true },
                                             ComboCase { "comboBoxWindowFilter", 3, 3, true },
                                             ComboCase { "comboBoxTargetMagnitude", 1, 1, false },
                                             ComboCase { "comboBoxTargetMagnitude", 2, 2, true },
                                             ComboCase { "comboBoxTargetMagnitude", 3, 3, true },
                                             ComboCase { "comboBoxTargetPhase", 1, 1, false },
                                             ComboCase { "comboBoxTargetPhase", 2, 2, true },
                                             ComboCase { "comboBoxTargetPhase", 3, 3, true },
                                             ComboCase { "comboBoxTargetPhase", 4, 4, true },
                                             ComboCase { "comboBoxFilter", 1, 1, false },
                                             ComboCase { "comboBoxFilter", 2, 2, true }));

// What each combo box lists, in order, with the IDs its items carry; the
// text a box shows is what its handler turns back into the stored ID.
TEST_F (Panel, ComboBoxesListTheirChoicesAndStoreTheIdOfTheTextTheyShow)
{
    // Each entry pairs a box with its item texts in display order and a getter for the document
    // field its handler writes.
    const struct
    {
        juce::ComboBox* box;
        std::vector<const char*> texts;
        std::function<int()> stored;
    } cases[] {
        { &panel.comboBoxWindow, { "None", "Hann", "Hann 50%" }, [this] { return panel.design.inputData.windowType; } },
        { &panel.comboBoxWindowFilter, { "None", "Hann", "Hann 50%" },
          [this] { return panel.design.filterResponse.windowType; } },
        { &panel.comboBoxTargetMagnitude, { "None", "Flat", "User Defined" },
          [this] { return panel.design.targetResponse.targetMagnitude; } },
        { &panel.comboBoxTargetPhase, { "None", "Phase = 0", "Phase = Min", "User Defined" },
          [this] { return panel.design.targetResponse.targetPhase; } },
        { &panel.comboBoxFilter, { "None", "User Defined" }, [this] { return panel.design.filterResponse.filterType; } },
    };

    for (const auto& c : cases)
    {
        // Tags every failure inside this iteration with the box's name.
        SCOPED_TRACE (c.box->getName().toStdString());
        // An ASSERT here ends the whole test, not just this box, so the item loop below never
        // indexes texts past their end.
        ASSERT_EQ (c.box->getNumItems(), static_cast<int> (c.texts.size()));

        // From the last item down, so that every selection is a change.
        for (int i = c.box->getNumItems() - 1; i >= 0; --i)
        {
            // Item i carries ID i + 1. For example, "Phase = Min" at index 2 has ID 3, and that ID
            // is what the document stores.
            EXPECT_EQ (c.box->getItemText (i), juce::String (c.texts[static_cast<std::size_t> (i)]));
            EXPECT_EQ (c.box->getItemId (i), i + 1) << "IDs are stored in project files";

            // Selecting by index with synchronous notification runs the panel's handler at once,
            // so the getter on the next line already sees the result.
            c.box->setSelectedItemIndex (i, juce::sendNotificationSync);
            EXPECT_EQ (c.stored(), i + 1) << c.texts[static_cast<std::size_t> (i)];
        }
    }
}

TEST_F (Panel, ShiftSlidersStoreTheirValueAndShowItAsTime)
{
    startRecording();
    panel.sliderShift.setValue (-480.0, juce::sendNotificationSync);
    panel.sliderWindowShiftFilter.setValue (96.0, juce::sendNotificationSync);

    // The input shift can be negative. The document keeps it as an integer sample count.
    EXPECT_EQ (panel.design.inputData.shift, -480);
    EXPECT_EQ (panel.labelShiftTime.getText(), "-10.00 ms");
    EXPECT_EQ (panel.design.filterResponse.windowShift, 96);
    EXPECT_EQ (panel.labelWindowShiftTimeFilter.getText(), "2.00 ms");
    // The braced vector is parenthesised so the macro does not split its arguments at the vector's
    // comma.
    EXPECT_EQ (notifications(), (std::vector<bool> { true, true }));
}

// A length typed into either length slider: accepted from 1 to nfft; 0 and
// anything outside the slider's range (above nfft, below 0) are refused and
// the slider goes back to the stored length.
struct LengthCase
{
    // Text typed into the slider's text box.
    const char* typed;
    // Length the document and slider hold afterwards. It is 2000, the length set up before the
    // typing, when the entry is refused.
    double expectedLength;
    // That length as time at 48000 Hz, with two decimals.
    const char* expectedTime;
};

// No members of its own. The parameter supplies the typed text and the expected results.
class PanelWindowLength : public DesignPanelTest, public ::testing::WithParamInterface<LengthCase>
{
};

TEST_P (PanelWindowLength, TypedLengthIsStoredOrRefused)
{
    const auto& c = GetParam();
    // Hann (ID 2) is chosen for both windows first, because with "None" the length sliders are
    // disabled.
    panel.comboBoxWindow.setSelectedId (2, juce::sendNotificationSync);
    panel.comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);
    // Both lengths start at 2000, so a refused entry shows as 2000 (2000 / 48000 * 1000 = 41.67
    // ms) rather than as the default 4096.
    typeInto (panel.sliderWindowLength, "2000");
    typeInto (panel.sliderWindowLengthFilter, "2000");
    // ASSERT stops the case if the setup lengths did not take, since every later check depends on
    // them.
    ASSERT_EQ (panel.design.inputData.windowLength, 2000u);
    ASSERT_EQ (panel.design.filterResponse.windowLength, 2000u);

    // The input slider is typed into first. The filter slider must still hold 2000 until the next
    // step types into it.
    typeInto (panel.sliderWindowLength, c.typed);
    EXPECT_EQ (static_cast<double> (panel.design.inputData.windowLength), c.expectedLength);
    EXPECT_EQ (panel.sliderWindowLength.getValue(), c.expectedLength);
    EXPECT_EQ (panel.labelWindowLengthTime.getText(), c.expectedTime);

    typeInto (panel.sliderWindowLengthFilter, c.typed);
    EXPECT_EQ (static_cast<double> (panel.design.filterResponse.windowLength), c.expectedLength);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), c.expectedLength);
    EXPECT_EQ (panel.labelWindowLengthTimeFilter.getText(), c.expectedTime);

    // Each slider puts back only itself.
    EXPECT_EQ (panel.design.inputData.windowLength, panel.design.filterResponse.windowLength);
}

// Accepted: 1 (0.0208 ms, shown as "0.02 ms"), 1024, 4096 and "+3000" (62.50 ms). Refused: 0,
// 5000, 4097 and -5, each leaving 2000.
INSTANTIATE_TEST_SUITE_P (Panel, PanelWindowLength,
                          ::testing::Values (LengthCase { "1", 1.0, "0.02 ms" },
                                             LengthCase { "1024", 1024.0, "21.33 ms" },
                                             LengthCase { "4096", 4096.0, "85.33 ms" },
                                             LengthCase { "0", 2000.0, "41.67 ms" },
                                             LengthCase { "5000", 2000.0, "41.67 ms" },
                                             LengthCase { "4097", 2000.0, "41.67 ms" },
                                             LengthCase { "-5", 2000.0, "41.67 ms" },
                                             LengthCase { "+3000", 3000.0, "62.50 ms" }));

// Window ID 3 on the filter side, with a stored length of 300. Typing "0" is refused, yet one
// notification still follows a recalculation run with the length 300 put back.
TEST_F (Panel, RefusedLengthRecalculatesWithTheStoredLength)
{
    panel.comboBoxWindowFilter.setSelectedId (3, juce::sendNotificationSync);
    typeInto (panel.sliderWindowLengthFilter, "300");
    startRecording();

    typeInto (panel.sliderWindowLengthFilter, "0");

    EXPECT_EQ (panel.design.filterResponse.windowLength, 300u);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 300.0);
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

TEST_F (Panel, ShorterIrLengthScalesShiftsAndLengthsAndNarrowsTheSliders)
{
    // 8192 here and 1024 below make the length change a factor of exactly 1/8.
    panel.comboBoxNfft.setSelectedId (9, juce::sendNotificationSync); // 8192
    ASSERT_EQ (panel.design.nfft, 8192u);
    panel.comboBoxWindow.setSelectedId (2, juce::sendNotificationSync);
    panel.comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);
    panel.sliderShift.setValue (-3200.0, juce::sendNotificationSync);
    panel.sliderWindowShiftFilter.setValue (5000.0, juce::sendNotificationSync);
    panel.sliderWindowLength.setValue (8000.0, juce::sendNotificationSync);
    panel.sliderWindowLengthFilter.setValue (640.0, juce::sendNotificationSync);
    // Cleared so that the final check sees only what the IR length change set.
    panel.gridChanged = false;
    startRecording();

    // Selecting ID 6 runs the handler, which scales every shift and length by 1024 / 8192.
    panel.comboBoxNfft.setSelectedId (6, juce::sendNotificationSync); // 1024

    // Everything keeps its place in the buffer: an eighth of each.
    const auto& d = panel.design;
    // -3200 / 8 = -400, 5000 / 8 = 625, 8000 / 8 = 1000 and 640 / 8 = 80.
    EXPECT_EQ (d.nfft, 1024u);
    EXPECT_EQ (d.inputData.shift, -400);
    EXPECT_EQ (d.filterResponse.windowShift, 625);
    EXPECT_EQ (d.inputData.windowLength, 1000u);
    EXPECT_EQ (d.filterResponse.windowLength, 80u);

    EXPECT_EQ (panel.sliderShift.getValue(), -400.0);
    EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), 625.0);
    EXPECT_EQ (panel.sliderWindowLength.getValue(), 1000.0);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 80.0);
    // After the change, the shift sliders span -nfft to +nfft and the length sliders 0 to nfft.
    for (auto* s : { &panel.sliderShift, &panel.sliderWindowShiftFilter })
    {
        EXPECT_EQ (s->getMinimum(), -1024.0) << s->getName();
        EXPECT_EQ (s->getMaximum(), 1024.0) << s->getName();
    }
    for (auto* s : { &panel.sliderWindowLength, &panel.sliderWindowLengthFilter })
    {
        EXPECT_EQ (s->getMinimum(), 0.0) << s->getName();
        EXPECT_EQ (s->getMaximum(), 1024.0) << s->getName();
    }

    // At 48000 Hz: 1024 samples is 21.33 ms, -400 is -8.33 ms, 625 is 13.02 ms, 1000 is 20.83 ms
    // and 80 is 1.67 ms.
    EXPECT_EQ (panel.labelNfftTime.getText(), "21.33 ms");
    EXPECT_EQ (panel.labelShiftTime.getText(), "-8.33 ms");
    EXPECT_EQ (panel.labelWindowShiftTimeFilter.getText(), "13.02 ms");
    EXPECT_EQ (panel.labelWindowLengthTime.getText(), "20.83 ms");
    EXPECT_EQ (panel.labelWindowLengthTimeFilter.getText(), "1.67 ms");

    // 1024 / 2 + 1 = 513 bins, the last at fs / 2 = 24000 Hz.
    ASSERT_EQ (d.frequencyGrid.size(), 513u);
    EXPECT_DOUBLE_EQ (d.frequencyGrid[512], 24000.0);
    // One entry per sample, in milliseconds: sample 48 at 48000 Hz is 48 / 48000 * 1000 = 1.0 ms.
    ASSERT_EQ (d.timeAxis.size(), 1024u);
    EXPECT_DOUBLE_EQ (d.timeAxis[48], 1.0);
    EXPECT_EQ (d.inputData.impulseResponse.size(), 1024u);
    // 1024 coefficients instead of the 1 x 1 marker show that the pipeline ran at the new length.
    EXPECT_EQ (d.filterResponse.coefficients.size(), 1024u);
    EXPECT_TRUE (panel.gridChanged);
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

// From the default 4096 to 16384 is a factor of 4. The shift -3000 becomes -12000, the full-length
// window 4096 becomes 16384, and the grid holds 16384 / 2 + 1 = 8193 bins.
TEST_F (Panel, LongerIrLengthWidensTheSlidersAndScalesTheSettings)
{
    panel.sliderShift.setValue (-3000.0, juce::sendNotificationSync);
    panel.comboBoxNfft.setSelectedId (10, juce::sendNotificationSync); // 16384

    EXPECT_EQ (panel.design.nfft, 16384u);
    EXPECT_EQ (panel.design.inputData.shift, -12000);
    EXPECT_EQ (panel.design.inputData.windowLength, 16384u);
    EXPECT_EQ (panel.sliderShift.getMinimum(), -16384.0);
    EXPECT_EQ (panel.sliderWindowLength.getMaximum(), 16384.0);
    EXPECT_EQ (panel.design.frequencyGrid.size(), 8193u);
}

// Calls the handler without changing the selection, so the box still shows the current 4096. The
// handler must leave the grid flag, the design and the listeners untouched.
TEST_F (Panel, IrLengthThatIsAlreadyActiveChangesNothing)
{
    startRecording();
    panel.comboBoxChanged (&panel.comboBoxNfft);

    EXPECT_EQ (panel.design.nfft, 4096u);
    EXPECT_FALSE (panel.gridChanged);
    EXPECT_TRUE (notifications().empty());
}

// Sample rate entries: a number of hertz (decimals allowed, "Hz" after it
// allowed) from 8000 to 768000 Hz is the new rate, the current rate changes
// nothing; anything else is refused with a message naming it. Either way the
// field shows the stored rate afterwards.
struct RateCase
{
    // Text put into the sample rate field.
    const char* typed;
    // Rate the document holds afterwards. It is 48000, the start rate, when nothing changes.
    double expectedFs;
    // Text the field shows afterwards, which is always the stored rate.
    const char* shown;
    // Whether the rate changed, which means the grid is rebuilt and one notification is sent.
    bool changes;
    // Whether a message box is expected.
    bool refused;
};

class PanelSampleRate : public DesignPanelTest, public ::testing::WithParamInterface<RateCase>
{
};

TEST_P (PanelSampleRate, EntryIsTakenOrRefusedAndTheFieldShowsTheStoredRate)
{
    const auto& c = GetParam();
    // A shift of 441 samples gives the shift label a time that depends on the rate, so a missed
    // relabel shows up.
    panel.sliderShift.setValue (441.0, juce::sendNotificationSync);
    startRecording();

    // Synchronous notification delivers the text change to the panel as if the user had finished
    // editing the field.
    panel.labelFs.setText (c.typed, juce::sendNotificationSync);

    EXPECT_EQ (panel.design.fs, c.expectedFs);
    EXPECT_EQ (panel.labelFs.getText(), c.shown);
    EXPECT_EQ (panel.gridChanged, c.changes);
    // Only an accepted, different rate notifies, and then exactly once.
    EXPECT_EQ (notifications(), c.changes ? std::vector<bool> { true } : std::vector<bool> {});
    if (c.refused)
    {
        ASSERT_EQ (scripted.messages.size(), 1u);
        EXPECT_EQ (scripted.messages[0].title, "Sample Rate");
        // The message quotes the entry, trimmed of surrounding spaces, in double quotes, and
        // states the accepted range.
        EXPECT_TRUE (scripted.messages[0].text.contains ("\"" + juce::String (c.typed).trim() + "\""))
            << scripted.messages[0].text;
        EXPECT_TRUE (scripted.messages[0].text.contains ("8000 to 768000 Hz")) << scripted.messages[0].text;
    }
    else
    {
        EXPECT_TRUE (scripted.messages.empty());
    }

    // Expected times are rebuilt from the case's rate with two decimals, so accepted and refused
    // cases share the checks. For example, 441 samples at 96000 Hz is 4.59 ms.
    const auto ms = [&] (double n) { return juce::String (n / c.expectedFs * 1000.0, 2) + " ms"; };
    EXPECT_EQ (panel.labelNfftTime.getText(), ms (4096));
    EXPECT_EQ (panel.labelShiftTime.getText(), ms (441));
    EXPECT_EQ (panel.labelWindowLengthTime.getText(), ms (4096));
    EXPECT_EQ (panel.labelWindowLengthTimeFilter.getText(), ms (4096));
    // Bin 2048 is the last of the 2049 bins and lies at fs / 2.
    EXPECT_DOUBLE_EQ (panel.design.frequencyGrid[2048], c.expectedFs / 2.0);
    // Entry 1 is one sample, 1000 / fs ms.
    EXPECT_DOUBLE_EQ (panel.design.timeAxis[1], 1000.0 / c.expectedFs);
}

// Accepted: decimals, leading space with "Hz" after it, and both bounds. "48000.0" equals the
// current rate and changes nothing. Refused: below 8000, above 768000 including 1e300, negative,
// letters, trailing text, the unit alone and empty.
INSTANTIATE_TEST_SUITE_P (Panel, PanelSampleRate,
                          ::testing::Values (RateCase { "44100.5", 44100.5, "44100.5", true, false },
                                             RateCase { "96000", 96000.0, "96000", true, false },
                                             RateCase { " 88200 Hz", 88200.0, "88200", true, false },
                                             RateCase { "8000", 8000.0, "8000", true, false },
                                             RateCase { "768000", 768000.0, "768000", true, false },
                                             RateCase { "48000.0", 48000.0, "48000", false, false },
                                             RateCase { "44.1", 48000.0, "48000", false, true },
                                             RateCase { "7999.9", 48000.0, "48000", false, true },
                                             RateCase { "768000.5", 48000.0, "48000", false, true },
                                             RateCase { "-44100", 48000.0, "48000", false, true },
                                             RateCase { "1e300", 48000.0, "48000", false, true },
                                             RateCase { "abc", 48000.0, "48000", false, true },
                                             RateCase { "44100abc", 48000.0, "48000", false, true },
                                             RateCase { "kHz", 48000.0, "48000", false, true },
                                             RateCase { "", 48000.0, "48000", false, true }));

// A rate at or below twice an IIR section's frequency would give a design no
// project file may hold: it is refused naming the section, the design keeps
// its rate.
TEST_F (Panel, SampleRateBelowTwiceASectionsFrequencyIsRefused)
{
    // Two IIR sections are written straight into the document without the handlers, at 1000 and
    // 20000 Hz.
    auto& filter = panel.design.filterResponse;
    filter.numIIRs = 2;
    filter.type = IndexMatrix (1, 2);
    filter.type[0] = 6;
    filter.type[1] = 6;
    filter.gain = Matrix (1, 2, 3.0);
    filter.freq = Matrix (1, 2);
    filter.freq[0] = 1000.0;
    filter.freq[1] = 20000.0;
    filter.q = Matrix (1, 2, 1.0);
    startRecording();

    // 40000 is exactly twice the second section's 20000 Hz, which counts as too low. The 1000 Hz
    // section alone would allow this rate.
    panel.labelFs.setText ("40000", juce::sendNotificationSync);

    EXPECT_EQ (panel.design.fs, 48000.0);
    EXPECT_EQ (panel.labelFs.getText(), "48000");
    EXPECT_TRUE (notifications().empty());
    ASSERT_EQ (scripted.messages.size(), 1u);
    EXPECT_EQ (scripted.messages[0].title, "Sample Rate");
    // Sections are numbered from 1 in the message, and the offending second section is the one
    // named.
    EXPECT_TRUE (scripted.messages[0].text.startsWith ("IIR section 2 is at 20000 Hz")) << scripted.messages[0].text;

    // 44100 is above 2 * 20000, so the same sections now let the rate through.
    panel.labelFs.setText ("44100", juce::sendNotificationSync);
    EXPECT_EQ (panel.design.fs, 44100.0);
}

// The field's unit is hertz, which it shows in whole numbers.
TEST_F (Panel, SampleRateFieldIsInHertz)
{
    EXPECT_EQ (panel.labelHz.getText(), "Hz");
    EXPECT_EQ (panel.labelFs.getText(), "48000");
}

// 4096 / 44100 * 1000 = 92.88 ms for both the IR length and the full-length window.
TEST_F (Panel, SampleRateShowsTheNewTimes)
{
    panel.labelFs.setText ("44100", juce::sendNotificationSync);
    EXPECT_EQ (panel.labelNfftTime.getText(), "92.88 ms");
    EXPECT_EQ (panel.labelWindowLengthTime.getText(), "92.88 ms");
}

// "Max" beside the filter shift centres the window on the filter's peak.
struct MaxShiftCase
{
    // Nonzero samples written into an otherwise zero 4096-sample IR.
    std::vector<std::pair<std::size_t, double>> impulses; // 0-based position, value
    // Filter window item ID: 2 for Hann, 3 for Hann 50%.
    int windowId;
    // Filter window length typed before the button is pressed.
    double windowLength;
    // Shift in samples that the button is expected to store.
    int expectedShift;
};

class PanelMaxShift : public DesignPanelTest, public ::testing::WithParamInterface<MaxShiftCase>
{
};

TEST_P (PanelMaxShift, CentresTheFilterWindowOnThePeak)
{
    const auto& c = GetParam();
    // The window is chosen first, since its length slider is disabled while the window is "None".
    panel.comboBoxWindowFilter.setSelectedId (c.windowId, juce::sendNotificationSync);
    typeInto (panel.sliderWindowLengthFilter, juce::String (c.windowLength));

    // The impulse response is written after the window setup, and recording starts after it, so
    // only the button's own recalculation is counted.
    auto ir = zeros (1, 4096);
    for (auto [at, value] : c.impulses)
        ir[at] = value;
    panel.design.filterResponse.impulseResponse = ir;
    startRecording();

    panel.buttonClicked (&panel.textButtonMaxWindowShiftFilter);

    EXPECT_EQ (panel.design.filterResponse.windowShift, c.expectedShift);
    EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), c.expectedShift);
    // The label is checked against the shift as time at the default 48000 Hz, with two decimals.
    EXPECT_EQ (panel.labelWindowShiftTimeFilter.getText(),
               juce::String (c.expectedShift / 48000.0 * 1000.0, 2) + " ms");
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

// The peak at index 2048 is position 2049 counted from 1. Hann subtracts half the window, 1024 /
// 2. The case comment for Hann 50% gives half of 4096. Ties keep the first peak: 301 - 50 = 251
// for a length of 101.
INSTANTIATE_TEST_SUITE_P (
    Panel, PanelMaxShift,
    ::testing::Values (MaxShiftCase { { { 2048, 0.8 } }, 2, 1024, 1537 },    // Hann: 2049 - 512
                       MaxShiftCase { { { 2048, 0.8 } }, 3, 1024, 1 },       // Hann 50%: 2049 - 4096/2
                       MaxShiftCase { { { 10, -0.9 }, { 2048, 0.8 } }, 2, 1024, -501 }, // by absolute value
                       MaxShiftCase { { { 300, 0.5 }, { 700, -0.5 } }, 2, 101, 251 }));  // first on ties, h = 50

// "Max" sets the filter window length to nfft: 4096, which is 85.33 ms at 48000 Hz.
TEST_F (Panel, MaxBesideTheFilterLengthTakesTheIrLength)
{
    panel.comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);
    typeInto (panel.sliderWindowLengthFilter, "700");
    startRecording();

    panel.buttonClicked (&panel.textButtonMaxWindowLengthFilter);

    EXPECT_EQ (panel.design.filterResponse.windowLength, 4096u);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 4096.0);
    EXPECT_EQ (panel.labelWindowLengthTimeFilter.getText(), "85.33 ms");
    EXPECT_EQ (notifications(), std::vector<bool> { true });
}

// Each flip is stored and notifies once after a recalculation, so two flips give two true flags.
TEST_F (Panel, MinimumPhaseToggleIsStoredAndRecalculates)
{
    startRecording();
    panel.toggleMinimumPhase.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (panel.design.filterResponse.minimumPhase);
    panel.toggleMinimumPhase.setToggleState (false, juce::sendNotificationSync);
    EXPECT_FALSE (panel.design.filterResponse.minimumPhase);
    EXPECT_EQ (notifications(), (std::vector<bool> { true, true }));
}

// Three notifications arrive, but the marker survives all three, so the view toggles redraw
// without running the pipeline.
TEST_F (Panel, ViewTogglesRedrawWithoutRecalculating)
{
    startRecording();
    panel.toggleShowPhases.setToggleState (false, juce::sendNotificationSync);
    panel.toggleShowMagnitude.setToggleState (false, juce::sendNotificationSync);
    panel.toggleButtonUnwarp.setToggleState (true, juce::sendNotificationSync);

    EXPECT_EQ (notifications(), (std::vector<bool> { false, false, false }));
    EXPECT_TRUE (derivedCurvesMarked (panel.design));
    EXPECT_FALSE (panel.toggleShowPhases.getToggleState());
    EXPECT_FALSE (panel.toggleShowMagnitude.getToggleState());
    EXPECT_TRUE (panel.toggleButtonUnwarp.getToggleState());
}

// The chooser's title, patterns and open mode are checked. With a default-constructed File as the
// answer, the label, the file name and the listeners stay as they were, and no import dialog
// opens.
TEST_F (Panel, CancelledLoadChangesNothing)
{
    panel.labelInputFile.setText ("/earlier/measurement.frd", juce::dontSendNotification);
    // One chooser answer is queued for the single click below.
    scripted.fileAnswers.push_back (juce::File());
    startRecording();

    panel.buttonClicked (&panel.textButtonLoad);

    ASSERT_EQ (scripted.choosers.size(), 1u);
    EXPECT_EQ (scripted.choosers[0].title, "Select a measurement...");
    EXPECT_EQ (scripted.choosers[0].patterns, "*.frd,*.txt,*.csv,*.wav");
    EXPECT_FALSE (scripted.choosers[0].save);
    EXPECT_EQ (panel.labelInputFile.getText(), "/earlier/measurement.frd");
    EXPECT_TRUE (panel.design.inputData.fileName.empty());
    EXPECT_TRUE (scripted.dialogs.empty());
    EXPECT_TRUE (notifications().empty());
}

// Two queued answers, one per click, and an import dialog answered with 1 each time. The second
// load of the same path still imports and notifies.
TEST_F (Panel, LoadImportsTheChosenFileEvenWhenItIsChosenAgain)
{
    const auto file = juce::File (KELVO_TESTDATA_DIR).getChildFile ("synthetic_two_way_tab.txt");
    ASSERT_TRUE (file.existsAsFile());
    scripted.fileAnswers = { file, file };
    scripted.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
    startRecording();

    panel.buttonClicked (&panel.textButtonLoad);
    panel.buttonClicked (&panel.textButtonLoad);

    EXPECT_EQ (panel.labelInputFile.getText(), file.getFullPathName());
    EXPECT_EQ (panel.design.inputData.fileName, file.getFullPathName().toStdString());
    EXPECT_GT (panel.design.inputData.fi.size(), 1u);
    // The second dialog is the import setup of the repeated load.
    ASSERT_EQ (scripted.dialogs.size(), 2u);
    EXPECT_EQ (scripted.dialogs[1].title, "Import Setup");
    EXPECT_EQ (notifications(), (std::vector<bool> { true, true }));
}

// The path is typed into the label, with no chooser involved, and still goes through the import
// dialog.
TEST_F (Panel, PathTypedIntoTheInputFileLabelIsImported)
{
    const auto file = juce::File (KELVO_TESTDATA_DIR).getChildFile ("synthetic_two_way_tab.txt");
    ASSERT_TRUE (file.existsAsFile());
    scripted.onDialog = [] (juce::Component&, const juce::String&) { return 1; };
    startRecording();

    // The label opens its editor on a single click; the edit ends in a text
    // change that the panel hears like any other.
    ASSERT_TRUE (panel.labelInputFile.isEditableOnSingleClick());
    // Synchronous notification reaches labelTextChanged just as the end of an edit would.
    panel.labelInputFile.setText (file.getFullPathName(), juce::sendNotificationSync);

    ASSERT_EQ (scripted.dialogs.size(), 1u);
    EXPECT_EQ (scripted.dialogs[0].title, "Import Setup");
    EXPECT_EQ (panel.design.inputData.fileName, file.getFullPathName().toStdString());
    EXPECT_GT (panel.design.inputData.fi.size(), 1u);
    EXPECT_EQ (notifications(), (std::vector<bool> { true }));
}

// Components the panel does not own, passed straight to each handler. None of them may
// recalculate, notify or open a chooser.
TEST_F (Panel, EventsFromOtherComponentsAreIgnored)
{
    juce::TextButton otherButton;
    juce::ComboBox otherBox;
    juce::Slider otherSlider;
    juce::Label otherLabel;
    startRecording();

    panel.buttonClicked (&otherButton);
    panel.comboBoxChanged (&otherBox);
    panel.sliderValueChanged (&otherSlider);
    panel.labelTextChanged (&otherLabel);

    EXPECT_TRUE (notifications().empty());
    EXPECT_TRUE (scripted.choosers.empty());
}

// Every design setting and one view option are changed first, and only newDesign is recorded.
TEST_F (Panel, NewDesignResetsEveryControlAndRecalculates)
{
    panel.comboBoxNfft.setSelectedId (10, juce::sendNotificationSync);
    panel.labelFs.setText ("96000", juce::sendNotificationSync);
    panel.comboBoxWindow.setSelectedId (3, juce::sendNotificationSync);
    panel.sliderShift.setValue (-100.0, juce::sendNotificationSync);
    typeInto (panel.sliderWindowLength, "900");
    panel.comboBoxTargetMagnitude.setSelectedId (2, juce::sendNotificationSync);
    panel.comboBoxTargetPhase.setSelectedId (3, juce::sendNotificationSync);
    panel.comboBoxFilter.setSelectedId (2, juce::sendNotificationSync);
    panel.comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);
    panel.sliderWindowShiftFilter.setValue (33.0, juce::sendNotificationSync);
    typeInto (panel.sliderWindowLengthFilter, "800");
    panel.toggleMinimumPhase.setToggleState (true, juce::sendNotificationSync);
    // Set without notification, so no import is attempted. Only the reset of the label is under
    // test.
    panel.labelInputFile.setText ("/somewhere/measurement.frd", juce::dontSendNotification);
    panel.toggleButtonUnwarp.setToggleState (true, juce::sendNotificationSync);
    startRecording();

    panel.newDesign();

    const auto& d = panel.design;
    // Every document field is back at its default: 4096 samples, 48000 Hz, all choices at ID 1,
    // zero shifts, full-length windows.
    EXPECT_EQ (d.nfft, 4096u);
    EXPECT_EQ (d.fs, 48000.0);
    EXPECT_EQ (d.inputData.windowType, 1);
    EXPECT_EQ (d.inputData.shift, 0);
    EXPECT_EQ (d.inputData.windowLength, 4096u);
    EXPECT_EQ (d.targetResponse.targetMagnitude, 1);
    EXPECT_EQ (d.targetResponse.targetPhase, 1);
    EXPECT_EQ (d.filterResponse.filterType, 1);
    EXPECT_EQ (d.filterResponse.windowType, 1);
    EXPECT_EQ (d.filterResponse.windowShift, 0);
    EXPECT_EQ (d.filterResponse.windowLength, 4096u);
    EXPECT_FALSE (d.filterResponse.minimumPhase);

    EXPECT_EQ (panel.comboBoxNfft.getText(), "4096");
    EXPECT_EQ (panel.labelFs.getText(), "48000");
    EXPECT_EQ (panel.labelNfftTime.getText(), "85.33 ms");
    EXPECT_EQ (panel.labelInputFile.getText(), "");
    EXPECT_EQ (panel.comboBoxFilter.getText(), "None");
    EXPECT_EQ (panel.comboBoxWindowFilter.getText(), "None");
    for (auto* box : { &panel.comboBoxWindow, &panel.comboBoxTargetMagnitude, &panel.comboBoxTargetPhase })
        EXPECT_EQ (box->getSelectedId(), 1) << box->getName();
    EXPECT_EQ (panel.sliderShift.getValue(), 0.0);
    EXPECT_EQ (panel.sliderWindowLength.getValue(), 4096.0);
    EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), 0.0);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 4096.0);
    EXPECT_EQ (panel.labelShiftTime.getText(), "0.00 ms");
    EXPECT_EQ (panel.labelWindowLengthTimeFilter.getText(), "85.33 ms");
    EXPECT_FALSE (panel.toggleMinimumPhase.getToggleState());
    expectOptionalControlsDisabled (panel);

    // The view options are the user's, not the design's.
    EXPECT_TRUE (panel.toggleButtonUnwarp.getToggleState());
    // One notification after a recalculation, which also restored 4096 coefficients.
    EXPECT_EQ (notifications(), std::vector<bool> { true });
    EXPECT_EQ (d.filterResponse.coefficients.size(), 4096u);
}

// New after a shorter IR length: the sliders take the default IR length's
// ranges again, so that they show the default lengths and step from them.
TEST_F (Panel, NewAfterAShorterIrLengthGivesTheSlidersTheDefaultRanges)
{
    // After ID 6 the length sliders end at 1024. newDesign must widen them again, or the default
    // 4096 would not fit.
    panel.comboBoxNfft.setSelectedId (6, juce::sendNotificationSync); // 1024
    ASSERT_EQ (panel.sliderWindowLength.getMaximum(), 1024.0);

    panel.newDesign();

    for (auto* slider : { &panel.sliderShift, &panel.sliderWindowShiftFilter })
    {
        EXPECT_EQ (slider->getMinimum(), -4096.0) << slider->getName();
        EXPECT_EQ (slider->getMaximum(), 4096.0) << slider->getName();
    }
    for (auto* slider : { &panel.sliderWindowLength, &panel.sliderWindowLengthFilter })
    {
        EXPECT_EQ (slider->getMaximum(), 4096.0) << slider->getName();
        EXPECT_EQ (slider->getValue(), 4096.0) << slider->getName();
        // The text box shows the whole number with no decimals.
        EXPECT_EQ (slider->getTextFromValue (slider->getValue()), "4096") << slider->getName();
    }

    // "-" on a window's length steps one sample down from the default length,
    // and "+" back up to it.
    panel.comboBoxWindow.setSelectedId (2, juce::sendNotificationSync);
    panel.comboBoxWindowFilter.setSelectedId (2, juce::sendNotificationSync);
    // Ties each length slider to the document field it writes and the label that shows it as time.
    struct Step { juce::Slider* slider; std::uint64_t* stored; juce::Label* time; };
    for (const auto& s : { Step { &panel.sliderWindowLength, &panel.design.inputData.windowLength, &panel.labelWindowLengthTime },
                           Step { &panel.sliderWindowLengthFilter, &panel.design.filterResponse.windowLength,
                                  &panel.labelWindowLengthTimeFilter } })
    {
        // "-" stores 4095, which is 4095 / 48000 * 1000 = 85.31 ms. "+" goes back to 4096 and
        // 85.33 ms.
        pressIncDec (*s.slider, false);
        EXPECT_EQ (*s.stored, 4095u) << s.slider->getName();
        EXPECT_EQ (s.time->getText(), "85.31 ms");
        pressIncDec (*s.slider, true);
        EXPECT_EQ (*s.stored, 4096u) << s.slider->getName();
        EXPECT_EQ (s.time->getText(), "85.33 ms");
    }
}

// The document is filled directly, bypassing every handler, and only then is updateControls
// called.
TEST_F (Panel, UpdateControlsShowsALoadedDocument)
{
    auto& d = panel.design;
    // 1000 matches no item of the IR length box, so the box shows the number as text with selected
    // ID 0.
    d.nfft = 1000; // no item of the IR length box
    d.fs = 44100.0;
    // The grid is rebuilt by hand because the direct writes to nfft and fs skip the handler that
    // would do it.
    d.rebuildGrid();
    d.inputData.fileName = "/data/speaker.frd";
    // 0 is no item ID. updateControls writes 1 back into the document and selects "None".
    d.inputData.windowType = 0;
    d.inputData.shift = -700;
    d.inputData.windowLength = 441;
    d.targetResponse.targetMagnitude = 3;
    d.targetResponse.targetPhase = 1;
    d.filterResponse.filterType = 2;
    d.filterResponse.windowType = 3;
    d.filterResponse.windowShift = 900;
    d.filterResponse.windowLength = 1000;
    d.filterResponse.minimumPhase = true;
    startRecording();

    panel.updateControls();

    EXPECT_EQ (panel.comboBoxNfft.getText(), "1000");
    EXPECT_EQ (panel.comboBoxNfft.getSelectedId(), 0);
    EXPECT_EQ (panel.labelFs.getText(), "44100");
    // At 44100 Hz: 1000 samples is 22.68 ms, 441 is 10.00 ms and 900 is 20.41 ms.
    EXPECT_EQ (panel.labelNfftTime.getText(), "22.68 ms");
    EXPECT_EQ (panel.labelInputFile.getText(), "/data/speaker.frd");

    EXPECT_EQ (d.inputData.windowType, 1);
    EXPECT_EQ (panel.comboBoxWindow.getSelectedId(), 1);
    EXPECT_FALSE (panel.sliderWindowLength.isEnabled());
    EXPECT_EQ (panel.comboBoxTargetMagnitude.getSelectedId(), 3);
    EXPECT_TRUE (panel.textButtonDefineTargetMagnitude.isEnabled());
    EXPECT_EQ (panel.comboBoxTargetPhase.getSelectedId(), 1);
    EXPECT_FALSE (panel.textButtonDefineTargetPhase.isEnabled());
    EXPECT_EQ (panel.comboBoxFilter.getSelectedId(), 2);
    EXPECT_TRUE (panel.textButtonDefineFilter.isEnabled());
    EXPECT_EQ (panel.comboBoxWindowFilter.getSelectedId(), 3);
    EXPECT_TRUE (panel.textButtonMaxWindowShiftFilter.isEnabled());
    EXPECT_TRUE (panel.sliderWindowLengthFilter.isEnabled());
    EXPECT_TRUE (panel.toggleMinimumPhase.getToggleState());

    // The slider ranges follow the document's nfft of 1000, not any item of the box.
    EXPECT_EQ (panel.sliderShift.getMinimum(), -1000.0);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getMaximum(), 1000.0);
    EXPECT_EQ (panel.sliderShift.getValue(), -700.0);
    EXPECT_EQ (panel.sliderWindowLength.getValue(), 441.0);
    EXPECT_EQ (panel.sliderWindowShiftFilter.getValue(), 900.0);
    EXPECT_EQ (panel.sliderWindowLengthFilter.getValue(), 1000.0);
    EXPECT_EQ (panel.labelWindowLengthTime.getText(), "10.00 ms");
    EXPECT_EQ (panel.labelWindowShiftTimeFilter.getText(), "20.41 ms");

    // Showing is all it does: the caller recalculates.
    EXPECT_TRUE (notifications().empty());
}

TEST_F (Panel, SchemeSwitchRecoloursTheFramedLabelsAndAccentButtons)
{
    // Restores every palette entry when the test ends, so later tests start from the same colours.
    const PaletteSnapshot restore;

    for (bool light : { false, true })
    {
        // Dark first, then light, so each scheme is checked after a real switch.
        palette::setPaletteScheme (light);
        // Tells the panel and its children that the look and feel changed, which is when they are
        // expected to re-read the palette.
        panel.sendLookAndFeelChange();

        for (auto* label : std::initializer_list<juce::Label*> { &panel.labelInputFile, &panel.labelFs })
        {
            EXPECT_EQ (label->findColour (juce::Label::outlineColourId), juce::Colour (palette::outline));
            EXPECT_EQ (label->findColour (juce::Label::backgroundColourId), juce::Colour (palette::background));
        }
        for (auto* button : { &panel.textButtonLoad, &panel.textButtonExport, &panel.textButtonDefineFilter,
                              &panel.textButtonDefineTargetMagnitude, &panel.textButtonDefineTargetPhase })
        {
            EXPECT_EQ (button->findColour (juce::TextButton::buttonColourId), juce::Colour (palette::accent));
            EXPECT_EQ (button->findColour (juce::TextButton::buttonOnColourId), juce::Colour (palette::accent));
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOffId), juce::Colour (palette::accentText));
            EXPECT_EQ (button->findColour (juce::TextButton::textColourOnId), juce::Colour (palette::accentText));
        }
    }
}

} // namespace
} // namespace kelvo::test
