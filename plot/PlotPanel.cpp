#include "plot/PlotPanel.h"

#include "uikit/Palette.h"
#include "design/ResultCurves.h"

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

    void add (const Matrix& x, Matrix y, std::uint32_t colour)
    {
        figure.hold = added;

        if (semilog)
            figure.semilogx (x, std::move (y), juce::Colour (colour));
        else
            figure.plot (x, std::move (y), juce::Colour (colour));

        added = true;
    }

private:
    FigureComponent& figure;
    const bool semilog;
    bool added = false;
};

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
    namespace pal = palette;

    const auto& in = design.inputData;
    const auto& target = design.targetResponse;
    const auto& filter = design.filterResponse;
    const auto& time = design.timeAxis;
    const auto& frequency = design.frequencyGrid;
    const bool magnitudes = options.showMagnitudes;
    const bool phases = options.showPhases;
    const bool unwrapped = options.unwrapPhases;

    if (gridChanged)
        setPlotLimits (panel, design.fs, design.nfft);

    {
        Refill fig (panel.getFigure (0), false);
        fig.add (time, in.shiftedImpulseResponse, pal::blue6);

        if (in.windowType != 1)
            fig.add (time, in.window, pal::red6);
    }

    {
        auto& figure = panel.getFigure (1);
        Refill fig (figure, true);

        if (phases)
        {
            figure.yyaxis ("Right");
            fig.add (frequency, phaseInPi (in.spectrum, unwrapped), pal::blue3);

            if (target.targetPhase != 1)
                fig.add (target.rangeFrequencies, phaseInPi (target.rangeValues, unwrapped), pal::orange3);
        }

        figure.yyaxis ("Left");

        if (magnitudes)
        {
            fig.add (frequency, magnitudeDb (in.spectrum), pal::blue6);

            if (target.targetMagnitude != 1)
                fig.add (target.rangeFrequencies, magnitudeDb (target.rangeValues), pal::orange6);
        }
    }

    {
        Refill fig (panel.getFigure (2), false);
        fig.add (time, filter.impulseResponse, pal::blue6);

        if (filter.windowType != 1)
            fig.add (time, filter.window, pal::red6);
    }

    {
        auto& figure = panel.getFigure (3);
        Refill fig (figure, true);
        const bool windowed = filter.windowType != 1;

        if (phases)
        {
            figure.yyaxis ("Right");
            fig.add (frequency, phaseInPi (filter.response, unwrapped), pal::blue3);

            if (windowed)
                fig.add (frequency, phaseInPi (filter.windowedResponse, unwrapped), pal::red3);
        }

        figure.yyaxis ("Left");

        if (magnitudes)
        {
            fig.add (frequency, magnitudeDb (filter.response), pal::blue6);

            if (windowed)
                fig.add (frequency, magnitudeDb (filter.windowedResponse), pal::red6);
        }
    }

    {
        Refill fig (panel.getFigure (4), false);
        auto result = resultImpulseResponse (design);
        const auto resultTime = resultTimeAxis (design.fs, result.size());
        fig.add (resultTime, std::move (result), pal::blue6);
    }

    {
        auto& figure = panel.getFigure (5);
        Refill fig (figure, true);

        if (phases || magnitudes)
        {
            const auto result = resultResponse (design);

            if (phases)
            {
                figure.yyaxis ("Right");
                fig.add (frequency, phaseInPi (result, unwrapped), pal::blue3);
            }

            figure.yyaxis ("Left");

            if (magnitudes)
                fig.add (frequency, magnitudeDb (result), pal::blue6);
        }
        else
        {
            figure.yyaxis ("Left");
        }
    }
}

} // namespace kelvo
