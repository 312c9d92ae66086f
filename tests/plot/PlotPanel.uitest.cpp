#include "PlotPanelFixture.h"
#include "plot/FigureGridComponent.h"
#include "plot/PlotPanel.h"
#include "numeric/GroupDelay.h"
#include "numeric/MagnitudePhase.h"
#include "plot/AxisFit.h"
#include "uikit/ColourIds.h"
#include "uikit/LookAndFeel.h"
#include "uikit/Palette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace kelvo
{
namespace
{

using Panel = test::PlotPanelFixture;

// ---------------------------------------------------------------------------
// Set-up of the six figures

struct SetUpCase
{
    FigureComponent::XScale scale;
    double xMin, xMax, yMin, yMax;
    bool rightAxis;
    const char *xLabel, *yLabelLeft, *yLabelRight;
};

const SetUpCase setUpCases[] {
    { FigureComponent::linear, 0, 4096.0 / 48.0, -1, 1, false, "Time [ms]", "Level", "" },
    { FigureComponent::logarithmic, 10, 24000, 40, 120, true, "Frequency [Hz]", "Magnitude [dB]", "Phase [rad/pi]" },
    { FigureComponent::linear, 0, 4096.0 / 48.0, -1, 1, false, "Time [ms]", "Level", "" },
    { FigureComponent::logarithmic, 10, 20000, -60, 20, true, "Frequency [Hz]", "Magnitude [dB]", "Phase [rad/pi]" },
    { FigureComponent::linear, 0, 8192.0 / 48.0, -1, 1, false, "Time [ms]", "Level", "" },
    { FigureComponent::logarithmic, 10, 20000, 40, 120, true, "Frequency [Hz]", "Magnitude [dB]", "Phase [rad/pi]" },
};

void expectLimits (const FigureComponent& f, double xMin, double xMax, double yMin, double yMax, int index)
{
    EXPECT_DOUBLE_EQ (f.xMin, xMin) << "figure " << index + 1;
    EXPECT_DOUBLE_EQ (f.xMax, xMax) << "figure " << index + 1;
    EXPECT_DOUBLE_EQ (f.yMin, yMin) << "figure " << index + 1;
    EXPECT_DOUBLE_EQ (f.yMax, yMax) << "figure " << index + 1;

    if (f.hasRightAxis)
    {
        EXPECT_EQ (f.y2Min, -1.0) << "figure " << index + 1;
        EXPECT_EQ (f.y2Max, 1.0) << "figure " << index + 1;
    }
}

TEST (PlotPanelSetUp, SixFiguresWithScalesLimitsAndLabelsInGridOrder)
{
    FigureGridComponent panel;
    panel.setSize (1006, 768);

    for (int i = 0; i < FigureGridComponent::numFigures; ++i)
    {
        const auto& c = setUpCases[i];
        const auto& f = panel.getFigure (i);

        EXPECT_TRUE (f.isVisible());
        EXPECT_EQ (f.getParentComponent(), &panel);
        EXPECT_EQ (f.xScale, c.scale) << "figure " << i + 1;
        expectLimits (f, c.xMin, c.xMax, c.yMin, c.yMax, i);
        EXPECT_EQ (f.hasRightAxis, c.rightAxis) << "figure " << i + 1;
        EXPECT_EQ (f.currentAxis, 0) << "figure " << i + 1;
        EXPECT_EQ (f.xLabel, c.xLabel);
        EXPECT_EQ (f.yLabelLeft, c.yLabelLeft);
        EXPECT_EQ (f.yLabelRight, c.yLabelRight);
        EXPECT_EQ (f.getNumCurves(), 0);

        if (c.scale == FigureComponent::linear)
        {
            EXPECT_EQ (f.xTickStep, 10.0);
            EXPECT_EQ (f.yTickStep, 0.5);
            EXPECT_EQ (f.xGridStep, 10.0);
            EXPECT_EQ (f.yGridStep, 0.125);
            EXPECT_EQ (f.xTickValues.getFirst(), 0.0) << "ticks follow the linear scale";
            EXPECT_EQ (f.yGridValues.size(), 17);
        }

        // Three rows and two columns of equal cells, 6 pixels apart.
        EXPECT_EQ (f.getBounds(), juce::Rectangle<int> ((i % 2) * 506, (i / 2) * 258, 500, 252)) << "figure " << i + 1;
    }
}

// ---------------------------------------------------------------------------
// updatePlots: which curves each figure holds

struct ExpectedCurve
{
    const std::uint32_t* colour;  // palette entry
    int axis;
};

using FigureCurves = std::vector<ExpectedCurve>;

struct ConditionCase
{
    const char* name;
    PlotViewOptions options;
    int inputWindow, targetMagnitude, targetPhase, filterWindow;
    std::array<FigureCurves, 6> expected;
};

namespace pal = palette;
constexpr int L = 0, R = 1;

const std::vector<ConditionCase> conditionCases {
    { "everything shown", { true, true, false }, 2, 2, 2, 3,
      { FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::orange3, R }, { &pal::blue6, L }, { &pal::orange6, L } },
        FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::red3, R }, { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::blue6, L } } } },

    { "no windows, no targets", { true, true, false }, 1, 1, 1, 1,
      { FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::blue6, L } },
        FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::blue6, L } },
        FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::blue6, L } } } },

    { "magnitudes only, filter window on", { true, false, false }, 1, 3, 2, 2,
      { FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue6, L }, { &pal::orange6, L } },
        FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue6, L } } } },

    { "phases only", { false, true, true }, 3, 2, 4, 1,
      { FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves { { &pal::blue3, R }, { &pal::orange3, R } },
        FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue3, R } },
        FigureCurves { { &pal::blue6, L } },
        FigureCurves { { &pal::blue3, R } } } },

    { "both view toggles off", { false, false, false }, 2, 2, 2, 2,
      { FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves {},
        FigureCurves { { &pal::blue6, L }, { &pal::red6, L } },
        FigureCurves {},
        FigureCurves { { &pal::blue6, L } },
        FigureCurves {} } },
};

DesignDocument designFor (const ConditionCase& c)
{
    DesignDocument d;
    d.inputData.windowType = c.inputWindow;
    d.targetResponse.targetMagnitude = c.targetMagnitude;
    d.targetResponse.targetPhase = c.targetPhase;
    d.filterResponse.windowType = c.filterWindow;
    d.targetResponse.rangeFrequencies = { 100, 1000, 10000 };
    d.targetResponse.rangeValues = { 1000, 1000, 1000 };
    return d;
}

void checkCurves (const FigureGridComponent& panel, const ConditionCase& c)
{
    for (int i = 0; i < FigureGridComponent::numFigures; ++i)
    {
        const auto& expected = c.expected[static_cast<std::size_t> (i)];
        const auto& f = panel.getFigure (i);
        ASSERT_EQ (f.getNumCurves(), static_cast<int> (expected.size())) << c.name << ", figure " << i + 1;

        const auto* curve = f.curves.get();
        for (std::size_t k = 0; k < expected.size(); ++k, curve = curve->next.get())
        {
            EXPECT_EQ (curve->colour.getARGB(), *expected[k].colour) << c.name << ", figure " << i + 1 << ", curve " << k;
            EXPECT_EQ (curve->axis, expected[k].axis) << c.name << ", figure " << i + 1 << ", curve " << k;
        }

        EXPECT_EQ (f.currentAxis, 0) << "left axis selected again, figure " << i + 1;
        EXPECT_FALSE (f.hold);
        EXPECT_EQ (f.xScale, i % 2 == 0 ? FigureComponent::linear : FigureComponent::logarithmic);
    }
}

class PlotPanelConditions : public ::testing::TestWithParam<ConditionCase>
{
protected:
    void TearDown() override { pal::setPaletteScheme (true); }
};

TEST_P (PlotPanelConditions, FiguresHoldTheCurvesOfTheirConditionsInBothSchemes)
{
    const auto& c = GetParam();
    const auto design = designFor (c);
    Panel p;
    FigureGridComponent& panel = p.grid;

    // Start from figures that hold curves of every kind, so that nothing stale survives.
    updatePlots (panel, designFor (conditionCases.front()), conditionCases.front().options, false);

    updatePlots (panel, design, c.options, false);
    checkCurves (panel, c);

    p.lookAndFeel.setColourScheme (false);
    updatePlots (panel, design, c.options, false);
    checkCurves (panel, c);
}

INSTANTIATE_TEST_SUITE_P (Cases, PlotPanelConditions, ::testing::ValuesIn (conditionCases),
                          [] (const auto& p) { return "case" + std::to_string (p.index); });

TEST (PlotPanelColours, CurvesTakeTheLightAndTheDarkPaletteValues)
{
    const auto& c = conditionCases.front();
    Panel p;
    FigureGridComponent& panel = p.grid;
    const std::array<juce::uint32, 4> lightFigure4 { 0xffb1cef0, 0xffeb999a, 0xff1e63b8, 0xffcb0712 };
    const std::array<juce::uint32, 4> darkFigure4 { 0xff2f5392, 0xffcb0712, 0xff67a9ed, 0xffeb999a };
    const std::array<juce::uint32, 4> lightFigure2 { 0xffb1cef0, 0xffffd69f, 0xff1e63b8, 0xfffb902d };
    const std::array<juce::uint32, 4> darkFigure2 { 0xff2f5392, 0xfffb902d, 0xff67a9ed, 0xffffd69f };

    auto colours = [&] (int index) {
        std::array<juce::uint32, 4> result {};
        auto* curve = panel.getFigure (index).curves.get();
        for (std::size_t k = 0; k < 4 && curve != nullptr; ++k, curve = curve->next.get())
            result[k] = curve->colour.getARGB();
        return result;
    };

    p.lookAndFeel.setColourScheme (false);
    updatePlots (panel, designFor (c), c.options, false);
    EXPECT_EQ (colours (1), darkFigure2);
    EXPECT_EQ (colours (3), darkFigure4);

    p.lookAndFeel.setColourScheme (true);
    updatePlots (panel, designFor (c), c.options, false);
    EXPECT_EQ (colours (1), lightFigure2);
    EXPECT_EQ (colours (3), lightFigure4);
}

TEST (PlotPanelColours, CurvesTakeTheirColoursFromTheLookAndFeelNotFromThePalette)
{
    const auto& c = conditionCases.front();
    Panel p;
    auto& panel = p.grid;

    // Colours of the look and feel that the palette does not hold, and a
    // palette changed behind the look and feel's back.
    const std::pair<int, juce::uint32> roles[] { { colourIds::curveMain, 0xff000001 },
                                                 { colourIds::curveMainPhase, 0xff000002 },
                                                 { colourIds::curveWindow, 0xff000003 },
                                                 { colourIds::curveWindowPhase, 0xff000004 },
                                                 { colourIds::curveTarget, 0xff000005 },
                                                 { colourIds::curveTargetPhase, 0xff000006 } };
    for (const auto& [id, argb] : roles)
        p.lookAndFeel.setColour (id, juce::Colour (argb));
    const auto savedBlue = pal::blue6;
    pal::blue6 = 0xff123456;

    updatePlots (panel, designFor (c), c.options, false);
    pal::blue6 = savedBlue;

    const std::vector<juce::uint32> expected[] { { 0xff000001, 0xff000003 },
                                                 { 0xff000002, 0xff000006, 0xff000001, 0xff000005 },
                                                 { 0xff000001, 0xff000003 },
                                                 { 0xff000002, 0xff000004, 0xff000001, 0xff000003 },
                                                 { 0xff000001 },
                                                 { 0xff000002, 0xff000001 } };
    for (int i = 0; i < FigureGridComponent::numFigures; ++i)
    {
        std::vector<juce::uint32> colours;
        for (auto* curve = panel.getFigure (i).curves.get(); curve != nullptr; curve = curve->next.get())
            colours.push_back (curve->colour.getARGB());
        EXPECT_EQ (colours, expected[i]) << "figure " << i + 1;
    }
}

// ---------------------------------------------------------------------------
// updatePlots: the data of the curves

DesignDocument designAt (double fs, std::uint64_t nfft)
{
    DesignDocument d;
    d.fs = fs;
    d.nfft = nfft;
    d.rebuildGrid();

    const auto n = static_cast<std::size_t> (nfft);
    const auto bins = d.numBins();
    auto ramp = [] (std::size_t size, double scale) {
        Matrix m (1, size);
        for (std::size_t i = 0; i < size; ++i)
            m[i] = std::sin (scale * static_cast<double> (i + 1)) / static_cast<double> (i + 1);
        return m;
    };
    auto spectrum = [] (std::size_t size, double delay) {
        ComplexMatrix m (1, size);
        for (std::size_t k = 0; k < size; ++k)
            m[k] = std::polar (1.0 + static_cast<double> (k), -delay * static_cast<double> (k));
        return m;
    };

    d.inputData.shiftedImpulseResponse = ramp (n, 0.3);
    d.inputData.window = ramp (n, 0.01);
    d.inputData.spectrum = spectrum (bins, 0.9);
    d.inputData.resampledResponse = d.inputData.spectrum;   // nothing prepared it
    d.filterResponse.impulseResponse = ramp (n, 0.7);
    d.filterResponse.window = ramp (n, 0.02);
    d.filterResponse.coefficients = ramp (n, 1.1);
    d.filterResponse.response = spectrum (bins, 0.4);
    d.filterResponse.windowedResponse = spectrum (bins, 1.3);
    d.inputData.windowType = 2;
    d.filterResponse.windowType = 2;
    return d;
}

const Curve& curveOf (const FigureGridComponent& panel, int figure, int index)
{
    const auto* c = panel.getFigure (figure).curves.get();
    for (int k = 0; k < index; ++k)
        c = c->next.get();
    return *c;
}

TEST (PlotPanelData, CurvesCarryTheDocumentsVectorsAndTheirDerivedQuantities)
{
    const auto design = designAt (44100, 4096);
    Panel p;
    FigureGridComponent& panel = p.grid;
    updatePlots (panel, design, {}, true);

    EXPECT_EQ (curveOf (panel, 0, 0).x, design.timeAxis);
    EXPECT_EQ (curveOf (panel, 0, 0).y, design.inputData.shiftedImpulseResponse);
    EXPECT_EQ (curveOf (panel, 0, 1).y, design.inputData.window);
    EXPECT_EQ (curveOf (panel, 2, 0).y, design.filterResponse.impulseResponse);
    EXPECT_EQ (curveOf (panel, 2, 1).y, design.filterResponse.window);

    EXPECT_EQ (curveOf (panel, 1, 0).x, design.frequencyGrid);
    EXPECT_EQ (curveOf (panel, 1, 0).y, phaseInPi (design.inputData.spectrum, false));
    EXPECT_EQ (curveOf (panel, 1, 1).y, magnitudeDb (design.inputData.spectrum));
    EXPECT_NEAR (curveOf (panel, 1, 1).y[9], 20.0 * std::log10 (10.0), 1e-12);
    EXPECT_NEAR (curveOf (panel, 1, 0).y[1], -0.9 / std::numbers::pi, 1e-12);
    EXPECT_EQ (curveOf (panel, 3, 1).y, phaseInPi (design.filterResponse.windowedResponse, false));
    EXPECT_EQ (curveOf (panel, 3, 3).y, magnitudeDb (design.filterResponse.windowedResponse));

    // Result response: the product of the input spectrum and the windowed filter response.
    const auto& resultMagnitude = curveOf (panel, 5, 1).y;
    const auto& resultPhase = curveOf (panel, 5, 0).y;
    EXPECT_NEAR (resultMagnitude[3], 20.0 * std::log10 (16.0), 1e-9);
    EXPECT_NEAR (resultPhase[1], -2.2 / std::numbers::pi, 1e-12);

    // Result IR: 2 nfft samples on their own time axis; the last at 8191 / 44100 s.
    const auto& result = curveOf (panel, 4, 0);
    ASSERT_EQ (result.x.size(), 8192u);
    ASSERT_EQ (result.y.size(), 8192u);
    EXPECT_NEAR (result.x[8191], 185.7369614512, 1e-9);
    EXPECT_EQ (result.x[0], 0.0);
}

TEST (PlotPanelData, UnwrappedPhasesAreContinuous)
{
    const auto design = designAt (48000, 256);
    Panel p;
    FigureGridComponent& panel = p.grid;

    auto largestJump = [] (const Matrix& phase) {
        double jump = 0;
        for (std::size_t i = 1; i < phase.size(); ++i)
            jump = std::max (jump, std::abs (phase[i] - phase[i - 1]));
        return jump;
    };

    updatePlots (panel, design, { true, true, false }, false);
    EXPECT_GT (largestJump (curveOf (panel, 1, 0).y), 1.5) << "wrapped from +1 to -1";

    updatePlots (panel, design, { true, true, true }, false);
    const auto& unwrapped = curveOf (panel, 1, 0).y;
    EXPECT_NEAR (largestJump (unwrapped), 0.9 / std::numbers::pi, 1e-9);
    EXPECT_NEAR (unwrapped[128], -0.9 * 128 / std::numbers::pi, 1e-9);
}

// The imported measurement lies faintly behind the prepared one (figure 2,
// before it on the left axis) wherever their levels differ, in both schemes.
TEST (PlotPanelData, TheImportedMeasurementShowsBehindThePreparedOneWhereTheyDiffer)
{
    struct Case
    {
        const char* name;
        double changeDb;           // of the imported level at bin 40
        bool magnitudes, shown;
    };
    const Case cases[] {
        { "the same", 0.0, true, false },
        { "within the tolerance", 0.005, true, false },
        { "a gate took 0.02 dB away at one bin", -0.02, true, true },
        { "smoothing filled a dip", -6.0, true, true },
        { "magnitudes not shown", -6.0, false, false },
    };

    const auto raw = [] (const FigureComponent& f) -> const Curve* {
        for (auto* c = f.curves.get(); c != nullptr; c = c->next.get())
            if (c->colour == f.findColour (colourIds::curveRawMeasurement))
                return c;
        return nullptr;
    };

    for (const bool light : { true, false })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + (light ? ", light" : ", dark"));
            Panel p;
            p.lookAndFeel.setColourScheme (light);
            auto design = designAt (48000, 256);
            design.inputData.resampledResponse[40] *= std::pow (10.0, c.changeDb / 20.0);
            updatePlots (p.grid, design, { c.magnitudes, true, false }, false);

            const auto& figure = p.grid.getFigure (1);
            const auto* curve = raw (figure);
            ASSERT_EQ (curve != nullptr, c.shown);
            if (! c.shown)
                continue;
            EXPECT_EQ (curve->y, magnitudeDb (design.inputData.resampledResponse));
            EXPECT_EQ (curve->axis, 0);
            EXPECT_EQ (curve->next->colour, figure.findColour (colourIds::curveMain)) << "drawn before the prepared level";
            // Faint: the grey of the grid's text, partly transparent.
            EXPECT_EQ (curve->colour, juce::Colour (pal::grey8).withAlpha (0.6f));
            EXPECT_LT (curve->colour.getAlpha(), 255);
        }
    pal::setPaletteScheme (true);
}

// View > Group Delay: the right axes of the three frequency plots show the
// group delay in ms of the curves that showed the phase, with limits that
// follow the main curve, and show the phase again without it.
TEST (PlotPanelData, GroupDelayTakesThePlaceOfThePhases)
{
    const auto design = designAt (48000, 256);
    Panel p;
    auto& panel = p.grid;
    PlotViewOptions options;
    options.groupDelay = true;
    updatePlots (panel, design, options, true);

    // The spectra's phases fall by 0.9, 0.4 and 1.3 rad per bin of 187.5 Hz.
    const double msPerRadPerBin = 1000.0 / (2.0 * std::numbers::pi * 187.5);
    const auto& input = curveOf (panel, 1, 0);
    EXPECT_EQ (input.axis, 1);
    EXPECT_EQ (input.y, groupDelayMs (design.inputData.spectrum, design.frequencyGrid));
    EXPECT_NEAR (input.y[60], 0.9 * msPerRadPerBin, 1e-9);
    EXPECT_NEAR (curveOf (panel, 3, 0).y[60], 0.4 * msPerRadPerBin, 1e-9);
    EXPECT_NEAR (curveOf (panel, 3, 1).y[60], 1.3 * msPerRadPerBin, 1e-9);
    EXPECT_NEAR (curveOf (panel, 5, 0).y[60], (0.9 + 1.3) * msPerRadPerBin, 1e-9) << "the result's delays add";

    for (int index : { 1, 3, 5 })
    {
        const auto& f = panel.getFigure (index);
        const auto expected = groupDelayAxisLimits (design.frequencyGrid, curveOf (panel, index, 0).y);
        EXPECT_EQ (f.yLabelRight, "Group Delay [ms]") << index;
        EXPECT_EQ ((AxisLimits { f.y2Min, f.y2Max }), expected) << index;
        EXPECT_EQ (f.y2Min, 0.0) << index;
        EXPECT_GT (f.y2Max, curveOf (panel, index, 0).y[60]) << index;
    }

    updatePlots (panel, design, {}, false);
    for (int index : { 1, 3, 5 })
    {
        const auto& f = panel.getFigure (index);
        EXPECT_EQ (f.yLabelRight, "Phase [rad/pi]") << index;
        EXPECT_EQ ((AxisLimits { f.y2Min, f.y2Max }), (AxisLimits { -1, 1 })) << index;
    }
}

// ---------------------------------------------------------------------------
// updatePlots: axis limits

TEST (PlotPanelLimits, LimitsFollowFsAndNfftOnlyWhenTheGridChanged)
{
    // Curves within the fixed vertical ranges (a flat filter at 0 dB passing
    // the ungated input through), which the vertical limits keep.
    auto design = designAt (44100, 8192);
    const auto bins = design.numBins();
    design.inputData.window = Matrix (1, 8192, 1.0);
    design.filterResponse.response = ComplexMatrix (1, bins, Complex (1.0, 0.0));
    design.filterResponse.windowedResponse = design.filterResponse.response;
    design.filterResponse.coefficients = Matrix (1, 8192, 0.0);
    design.filterResponse.coefficients[0] = 1.0;
    Panel p;
    FigureGridComponent& panel = p.grid;

    updatePlots (panel, design, {}, false);
    for (int i = 0; i < FigureGridComponent::numFigures; ++i)
    {
        const auto& c = setUpCases[i];
        expectLimits (panel.getFigure (i), c.xMin, c.xMax, c.yMin, c.yMax, i);
    }

    updatePlots (panel, design, {}, true);
    const double T = 8192.0 / 44100.0 * 1000.0;
    const double limits[6][4] { { 0, T, -1, 1 },          { 10, 22050, 40, 120 }, { 0, T, -1, 1 },
                                { 10, 22050, -60, 20 },   { 0, 2 * T, -1, 1 },    { 10, 22050, 40, 120 } };
    for (int i = 0; i < FigureGridComponent::numFigures; ++i)
    {
        expectLimits (panel.getFigure (i), limits[i][0], limits[i][1], limits[i][2], limits[i][3], i);
        EXPECT_EQ (panel.getFigure (i).currentAxis, 0);
    }

    // The ticks and grid follow the new limits: 0 .. 180 ms in steps of 10 on
    // row 1; row 3's 371.5 ms in the same 525 pixels take steps of 20 ms, as
    // labels 10 ms (14 pixels) apart would run together.
    EXPECT_EQ (panel.getFigure (0).xTickValues.size(), 19);
    EXPECT_EQ (panel.getFigure (4).xTickStepInUse(), 20.0);
    EXPECT_EQ (panel.getFigure (4).xTickValues.getLast(), 360.0);
    EXPECT_EQ (panel.getFigure (4).xGridValues.getLast(), 360.0);
}

TEST (PlotPanelLimits, IrLengthOf8192At48kHz)
{
    const auto design = designAt (48000, 8192);
    Panel p;
    FigureGridComponent& panel = p.grid;
    updatePlots (panel, design, {}, true);

    EXPECT_NEAR (panel.getFigure (0).xMax, 170.6666667, 1e-6);
    EXPECT_NEAR (panel.getFigure (2).xMax, 170.6666667, 1e-6);
    EXPECT_NEAR (panel.getFigure (4).xMax, 341.3333333, 1e-6);
    for (int i : { 1, 3, 5 })
        EXPECT_EQ (panel.getFigure (i).xMax, 24000.0);
}

} // namespace
} // namespace kelvo
