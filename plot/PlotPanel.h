// The six plots of the main window: how each figure is set up when the panel
// is built, and how all six are refilled from the design document after every
// recompute and after a colour-scheme switch.
#pragma once

#include "design/DesignDocument.h"
#include "plot/FigureGridComponent.h"

#include <vector>

namespace kelvo
{

// The design panel's view toggles that the plots follow.
struct PlotViewOptions
{
    bool showMagnitudes = true;  // "Show Magnitudes"
    bool showPhases = true;      // "Show Phases"
    bool unwrapPhases = false;   // "Unwarp Phases"
    bool groupDelay = false;     // View > "Group Delay": group delay (ms) in place of the phases
};

// Sets up figure index (0 .. 5, row-major) of the plot panel: scale, steps,
// limits for the default design (fs 48000, nfft 4096) and labels.
void setUpFigure (FigureComponent& figure, int index);

// Sets the axis limits of the six figures from fs and nfft, the vertical ones
// to their fixed ranges.
void setPlotLimits (FigureGridComponent& panel, double fs, std::uint64_t nfft);

// Refills the six figures from the design. With gridChanged the axis limits
// first follow the design's fs and nfft; otherwise the horizontal ones stay
// as they are. The vertical limits keep their fixed ranges wherever the main
// curves fit them, and follow the curves elsewhere (plot/AxisFit.h).
// The right axes show the phases (fixed, -1 .. 1 rad/pi) or, with
// groupDelay, the group delay with limits that follow the main curve
// (plot/AxisFit.h). Behind the measurement's level, figure 2 shows the level
// of the main measurement as imported, faintly, wherever the preparation
// (gate, frequency-dependent window, average, smoothing) changed it.
// Curve colours are the panel's look and feel's colourIds::curve* colours,
// read now.
void updatePlots (FigureGridComponent& panel, const DesignDocument& design, const PlotViewOptions& options,
                  bool gridChanged);

// Draws the corrected level (measurement x filter, dB) of each of the designs
// over figure 6's curves, in colours of their own: the other channels of a
// project beside the one shown. Their curves must have been recalculated.
void overlayResultLevels (FigureGridComponent& panel, const std::vector<const DesignDocument*>& designs);

} // namespace kelvo
