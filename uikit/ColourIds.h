// Colour IDs of the program's own widgets, which the look and feel fills from
// the palette: the figure's parts, and the curves of the plots by the role
// they play.
#pragma once

namespace kelvo::colourIds
{

// The figure (FigureComponent::ColourIds names the same values).
inline constexpr int figureBackground = 0x0FF00101;  // fill of the whole component
inline constexpr int figureGrid       = 0x0FF00102;  // frame of the plot area and grid lines
inline constexpr int figureTick       = 0x0FF00103;  // current colour before the tick labels
inline constexpr int figureText       = 0x0FF00104;  // tick labels and axis labels

// The curves of the main plots. A magnitude or time curve takes the first
// colour of its role, a phase curve the second (a lighter shade).
inline constexpr int curveMain         = 0x0FF00111;  // measurement, filter, result
inline constexpr int curveMainPhase    = 0x0FF00112;
inline constexpr int curveWindow       = 0x0FF00113;  // time windows, the windowed filter
inline constexpr int curveWindowPhase  = 0x0FF00114;
inline constexpr int curveTarget       = 0x0FF00115;  // the target over its range
inline constexpr int curveTargetPhase  = 0x0FF00116;
// The imported measurement drawn faintly behind the prepared one.
inline constexpr int curveRawMeasurement = 0x0FF00117;

} // namespace kelvo::colourIds
