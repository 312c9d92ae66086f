#include "plot/PlotPanel.h"

#include "design/DesignIds.h"
#include "plot/FigureCurves.h"
#include "uikit/ColourIds.h"

namespace kelvo
{

namespace
{

constexpr double defaultFs = 48000.0;
constexpr double defaultNfft = 4096.0;

bool isTimeFigure (int index) noexcept
{
    return index % 2 == 0;
}

void setFrequencyLimits (FigureComponent& figure, double fMax, double lo, double hi)
{
    figure.axis (10.0, fMax, lo, hi);
    figure.yyaxis ("Right");
    figure.axis (10.0, fMax, -1.0, 1.0);
    figure.yyaxis ("Left");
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
          targetPhase (panel.findColour (colourIds::curveTargetPhase))
    {
    }

    juce::Colour main, mainPhase, window, windowPhase, target, targetPhase;
};

// Figure 1: the shifted measurement and its gating window.
void plotInputImpulseResponse (FigureComponent& figure, const DesignDocument& design, const CurveColours& colours)
{
    const auto& in = design.inputData;
    Refill fig (figure, false);
    fig.add (design.timeAxis, in.shiftedImpulseResponse, colours.main);

    if (in.windowType != WindowType::none)
        fig.add (design.timeAxis, in.window, colours.window);
}

// Figure 2: the gated spectrum and the target over its range.
void plotInputSpectrum (FigureComponent& figure, const DesignDocument& design, FigureCurves& curves,
                        const CurveColours& colours)
{
    const auto& frequency = design.frequencyGrid;
    const auto& range = design.targetResponse.rangeFrequencies;
    Refill fig (figure, true);

    if (curves.inputPhase)
    {
        figure.yyaxis ("Right");
        fig.add (frequency, curves.inputPhase, colours.mainPhase);
        fig.add (range, curves.targetPhase, colours.targetPhase);
    }

    figure.yyaxis ("Left");
    fig.add (frequency, curves.inputMagnitude, colours.main);
    fig.add (range, curves.targetMagnitude, colours.target);
}

// Figure 3: the filter before its window, and the window.
void plotFilterImpulseResponse (FigureComponent& figure, const DesignDocument& design, const CurveColours& colours)
{
    const auto& filter = design.filterResponse;
    Refill fig (figure, false);
    fig.add (design.timeAxis, filter.impulseResponse, colours.main);

    if (filter.windowType != WindowType::none)
        fig.add (design.timeAxis, filter.window, colours.window);
}

// Figure 4: the filter's response before and after its window.
void plotFilterResponse (FigureComponent& figure, const DesignDocument& design, FigureCurves& curves,
                         const CurveColours& colours)
{
    const auto& frequency = design.frequencyGrid;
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
    Refill fig (figure, false);
    fig.add (curves.resultTime, std::move (curves.result), colours.main);
}

// Figure 6: the corrected measurement in frequency.
void plotResultResponse (FigureComponent& figure, const DesignDocument& design, FigureCurves& curves,
                         const CurveColours& colours)
{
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
        figure.yTickStep = 0.5;
        figure.xGridStep = 10.0;
        figure.yGridStep = 0.125;
        // 10 ms where the labels fit; long IRs and narrow plots get coarser steps.
        figure.xStepsFollowView = true;
        figure.axis (0.0, index == 4 ? 2.0 * defaultTime : defaultTime, -1.0, 1.0);
        figure.xlabel ("Time [ms]");
        figure.ylabel ("Level");
        return;
    }

    const auto fMax = index == 1 ? 24000.0 : 20000.0;
    const auto lo = index == 3 ? -60.0 : 40.0;
    const auto hi = index == 3 ? 20.0 : 120.0;

    figure.axis (10.0, fMax, lo, hi);
    figure.xlabel ("Frequency [Hz]");
    figure.ylabel ("Magnitude [dB]");
    figure.yyaxis ("Right");
    figure.axis (10.0, fMax, -1.0, 1.0);
    figure.ylabel ("Phase [rad/pi]");
    figure.yyaxis ("Left");
}

void setPlotLimits (FigureGridComponent& panel, double fs, std::uint64_t nfft)
{
    const auto T = static_cast<double> (nfft) / fs * 1000.0;

    panel.getFigure (0).axis (0.0, T, -1.0, 1.0);
    panel.getFigure (2).axis (0.0, T, -1.0, 1.0);
    setFrequencyLimits (panel.getFigure (1), fs / 2.0, 40.0, 120.0);
    setFrequencyLimits (panel.getFigure (3), fs / 2.0, -60.0, 20.0);
    panel.getFigure (4).axis (0.0, 2.0 * T, -1.0, 1.0);
    setFrequencyLimits (panel.getFigure (5), fs / 2.0, 40.0, 120.0);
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
    plotInputSpectrum (panel.getFigure (1), design, curves, colours);
    plotFilterImpulseResponse (panel.getFigure (2), design, colours);
    plotFilterResponse (panel.getFigure (3), design, curves, colours);
    plotResultImpulseResponse (panel.getFigure (4), curves, colours);
    plotResultResponse (panel.getFigure (5), design, curves, colours);
}

} // namespace kelvo
