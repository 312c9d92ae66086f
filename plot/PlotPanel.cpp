#include "plot/PlotPanel.h"

#include "design/DesignIds.h"
#include "design/ResultCurves.h"
#include "plot/AxisFit.h"
#include "plot/FigureCurves.h"
#include "numeric/MagnitudePhase.h"
#include "uikit/ColourIds.h"

#include <cmath>

namespace kelvo
{

namespace
{

constexpr double defaultFs = 48000.0;
constexpr double defaultNfft = 4096.0;

// The fixed vertical limits: levels of the measurement and the result, of
// the filter, and the time plots' -1 .. 1 with their tick and grid steps.
constexpr AxisLimits measurementLevels { 40.0, 120.0 };
constexpr AxisLimits filterLevels { -60.0, 20.0 };
constexpr double timeLimit = 1.0;
constexpr double timeTickStep = 0.5, timeGridStep = 0.125;
constexpr AxisLimits phaseLimits { -1.0, 1.0 };  // rad/pi
const char* const phaseLabel = "Phase [rad/pi]";
const char* const groupDelayLabel = "Group Delay [ms]";

AxisLimits fixedLevels (int index) noexcept
{
    return index == 3 ? filterLevels : measurementLevels;
}

bool isTimeFigure (int index) noexcept
{
    return index % 2 == 0;
}

void setFrequencyLimits (FigureComponent& figure, double fMax, AxisLimits levels)
{
    figure.axis (10.0, fMax, levels.lo, levels.hi);
    figure.yyaxis ("Right");
    figure.axis (10.0, fMax, phaseLimits.lo, phaseLimits.hi);
    figure.yyaxis ("Left");
}

// Sets a frequency figure's level axis for its main curve (none when the
// magnitudes are not shown).
void fitLevelAxis (FigureComponent& figure, AxisLimits fixed, const std::optional<Matrix>& main)
{
    const auto limits = main ? levelAxisLimits (fixed, *main) : fixed;
    figure.yyaxis ("Left");
    figure.axis (figure.xMin, figure.xMax, limits.lo, limits.hi);
}

// Sets a frequency figure's right axis for the phases, or for the group
// delay of its main curve (at the frequencies f), and its label.
void fitRightAxis (FigureComponent& figure, const PlotViewOptions& options, const Matrix& f,
                   const std::optional<Matrix>& main)
{
    const auto limits = options.groupDelay && main ? groupDelayAxisLimits (f, *main) : phaseLimits;
    figure.yyaxis ("Right");
    figure.axis (figure.xMin, figure.xMax, limits.lo, limits.hi);
    figure.ylabel (options.groupDelay ? groupDelayLabel : phaseLabel);
    figure.yyaxis ("Left");
}

// Sets a time figure's level axis for its main curve; returns the limit. A
// limit that follows the curve takes ticks no finer than a fifth of it (the
// figure rounds the step up to 1, 2 or 5 x 10^k, so at least two ticks on
// each side of 0), and grid lines a quarter of the ticks apart, as on the
// fixed range.
double fitTimeAxis (FigureComponent& figure, const Matrix& main)
{
    const auto limit = timeAxisLimit (timeLimit, main);
    const auto fixed = limit == timeLimit;
    figure.yTickStep = fixed ? timeTickStep : limit / 5.0;
    figure.yGridStep = figure.yTickStep * (timeGridStep / timeTickStep);
    figure.axis (figure.xMin, figure.xMax, -limit, limit);
    return limit;
}

// A window drawn over an impulse response reaches the top of its axis.
Matrix windowFor (const Matrix& window, double limit)
{
    auto scaled = window;

    if (limit != timeLimit)
        for (auto& v : scaled)
            v *= limit / timeLimit;

    return scaled;
}

// Adds a figure's curves in order: the first one replaces whatever the
// figure held, the others are held with it. A figure that gets no curve at
// all is emptied.
class Refill
{
public:
    Refill (FigureComponent& f, bool logarithmic) : figure (f), semilog (logarithmic) {}

    ~Refill()
    {
        figure.hold = false;

        if (! added)
            figure.clearCurves();
    }

    // Adds the curve if it is there, handing its values over.
    void add (const Matrix& x, std::optional<Matrix>& y, juce::Colour colour)
    {
        if (y)
            add (x, std::move (*y), colour);
    }

    void add (const Matrix& x, Matrix y, juce::Colour colour)
    {
        figure.hold = added;

        if (semilog)
            figure.semilogx (x, std::move (y), colour);
        else
            figure.plot (x, std::move (y), colour);

        added = true;
    }

private:
    FigureComponent& figure;
    const bool semilog;
    bool added = false;
};

// The curves' colours by role, as the panel's look and feel gives them now.
struct CurveColours
{
    explicit CurveColours (const juce::Component& panel)
        : main (panel.findColour (colourIds::curveMain)),
          mainPhase (panel.findColour (colourIds::curveMainPhase)),
          window (panel.findColour (colourIds::curveWindow)),
          windowPhase (panel.findColour (colourIds::curveWindowPhase)),
          target (panel.findColour (colourIds::curveTarget)),
          targetPhase (panel.findColour (colourIds::curveTargetPhase)),
          rawMeasurement (panel.findColour (colourIds::curveRawMeasurement))
    {
    }

    juce::Colour main, mainPhase, window, windowPhase, target, targetPhase, rawMeasurement;
};

// Figure 1: the shifted measurement and its gating window.
void plotInputImpulseResponse (FigureComponent& figure, const DesignDocument& design, const CurveColours& colours)
{
    const auto& in = design.inputData;
    const auto limit = fitTimeAxis (figure, in.shiftedImpulseResponse);
    Refill fig (figure, false);
    fig.add (design.timeAxis, in.shiftedImpulseResponse, colours.main);

    if (in.windowType != WindowType::none)
        fig.add (design.timeAxis, windowFor (in.window, limit), colours.window);
}

// Figure 2: the prepared spectrum, the imported one faintly behind it where
// they differ, and the target over its range.
void plotInputSpectrum (FigureComponent& figure, const DesignDocument& design, FigureCurves& curves,
                        const CurveColours& colours, const PlotViewOptions& options)
{
    const auto& frequency = design.frequencyGrid;
    const auto& range = design.targetResponse.rangeFrequencies;
    fitLevelAxis (figure, measurementLevels, curves.inputMagnitude);
    fitRightAxis (figure, options, frequency, curves.inputPhase);
    Refill fig (figure, true);

    if (curves.inputPhase)
    {
        figure.yyaxis ("Right");
        fig.add (frequency, curves.inputPhase, colours.mainPhase);
        fig.add (range, curves.targetPhase, colours.targetPhase);
    }

    figure.yyaxis ("Left");
    fig.add (frequency, curves.rawMagnitude, colours.rawMeasurement);
    fig.add (frequency, curves.inputMagnitude, colours.main);
    fig.add (range, curves.targetMagnitude, colours.target);
}

// Figure 3: the filter before its window, and the window.
void plotFilterImpulseResponse (FigureComponent& figure, const DesignDocument& design, const CurveColours& colours)
{
    const auto& filter = design.filterResponse;
    const auto limit = fitTimeAxis (figure, filter.impulseResponse);
    Refill fig (figure, false);
    fig.add (design.timeAxis, filter.impulseResponse, colours.main);

    if (filter.windowType != WindowType::none)
        fig.add (design.timeAxis, windowFor (filter.window, limit), colours.window);
}

// Figure 4: the filter's response before and after its window.
void plotFilterResponse (FigureComponent& figure, const DesignDocument& design, FigureCurves& curves,
                         const CurveColours& colours, const PlotViewOptions& options)
{
    const auto& frequency = design.frequencyGrid;
    fitLevelAxis (figure, filterLevels, curves.filterMagnitude);
    fitRightAxis (figure, options, frequency, curves.filterPhase);
    Refill fig (figure, true);

    if (curves.filterPhase)
    {
        figure.yyaxis ("Right");
        fig.add (frequency, curves.filterPhase, colours.mainPhase);
        fig.add (frequency, curves.windowedPhase, colours.windowPhase);
    }

    figure.yyaxis ("Left");
    fig.add (frequency, curves.filterMagnitude, colours.main);
    fig.add (frequency, curves.windowedMagnitude, colours.window);
}

// Figure 5: the corrected measurement in time, on its own time axis.
void plotResultImpulseResponse (FigureComponent& figure, FigureCurves& curves, const CurveColours& colours)
{
    fitTimeAxis (figure, curves.result);
    Refill fig (figure, false);
    fig.add (curves.resultTime, std::move (curves.result), colours.main);
}

// Figure 6: the corrected measurement in frequency.
void plotResultResponse (FigureComponent& figure, const DesignDocument& design, FigureCurves& curves,
                         const CurveColours& colours, const PlotViewOptions& options)
{
    fitLevelAxis (figure, measurementLevels, curves.resultMagnitude);
    fitRightAxis (figure, options, design.frequencyGrid, curves.resultPhase);
    Refill fig (figure, true);

    if (curves.resultPhase)
    {
        figure.yyaxis ("Right");
        fig.add (design.frequencyGrid, curves.resultPhase, colours.mainPhase);
    }

    figure.yyaxis ("Left");
    fig.add (design.frequencyGrid, curves.resultMagnitude, colours.main);
}

} // namespace

void setUpFigure (FigureComponent& figure, int index)
{
    const auto defaultTime = defaultNfft / defaultFs * 1000.0;

    if (isTimeFigure (index))
    {
        figure.xScale = FigureComponent::linear;
        figure.updateTicks();
        figure.updateGrid();
        figure.xTickStep = 10.0;
        figure.yTickStep = timeTickStep;
        figure.xGridStep = 10.0;
        figure.yGridStep = timeGridStep;
        // 10 ms where the labels fit; long IRs and narrow plots get coarser steps.
        figure.xStepsFollowView = true;
        figure.axis (0.0, index == 4 ? 2.0 * defaultTime : defaultTime, -timeLimit, timeLimit);
        figure.xlabel ("Time [ms]");
        figure.ylabel ("Level");
        return;
    }

    const auto fMax = index == 1 ? 24000.0 : 20000.0;
    const auto levels = fixedLevels (index);

    figure.axis (10.0, fMax, levels.lo, levels.hi);
    figure.xlabel ("Frequency [Hz]");
    figure.ylabel ("Magnitude [dB]");
    figure.yyaxis ("Right");
    figure.axis (10.0, fMax, phaseLimits.lo, phaseLimits.hi);
    figure.ylabel (phaseLabel);
    figure.yyaxis ("Left");
}

void setPlotLimits (FigureGridComponent& panel, double fs, std::uint64_t nfft)
{
    const auto T = static_cast<double> (nfft) / fs * 1000.0;

    for (int index : { 0, 2, 4 })
    {
        auto& figure = panel.getFigure (index);
        figure.yTickStep = timeTickStep;
        figure.yGridStep = timeGridStep;
        figure.axis (0.0, index == 4 ? 2.0 * T : T, -timeLimit, timeLimit);
    }

    for (int index : { 1, 3, 5 })
        setFrequencyLimits (panel.getFigure (index), fs / 2.0, fixedLevels (index));
}

void updatePlots (FigureGridComponent& panel, const DesignDocument& design, const PlotViewOptions& options,
                  bool gridChanged)
{
    // The curves are computed on all cores first; the figures are filled
    // here, on the calling (message) thread.
    auto curves = computeFigureCurves (design, options);
    const CurveColours colours (panel);

    if (gridChanged)
        setPlotLimits (panel, design.fs, design.nfft);

    plotInputImpulseResponse (panel.getFigure (0), design, colours);
    plotInputSpectrum (panel.getFigure (1), design, curves, colours, options);
    plotFilterImpulseResponse (panel.getFigure (2), design, colours);
    plotFilterResponse (panel.getFigure (3), design, curves, colours, options);
    plotResultImpulseResponse (panel.getFigure (4), curves, colours);
    plotResultResponse (panel.getFigure (5), design, curves, colours, options);
}

void overlayResultLevels (FigureGridComponent& panel, const std::vector<const DesignDocument*>& designs)
{
    auto& figure = panel.getFigure (5);
    figure.yyaxis ("Left");
    for (std::size_t i = 0; i < designs.size(); ++i)
    {
        // Hues spread around the circle, away from the main curve's.
        const auto hue = std::fmod (0.15f + 0.27f * static_cast<float> (i), 1.0f);
        figure.hold = true;
        figure.semilogx (designs[i]->frequencyGrid, magnitudeDb (resultResponse (*designs[i])),
                         juce::Colour::fromHSV (hue, 0.7f, 0.85f, 0.8f));
    }
    figure.hold = false;
}

} // namespace kelvo
