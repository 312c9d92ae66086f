// Paints the six plots of a design off-screen, as the main window's plot
// panel shows them, into an image.
#pragma once

#include "design/DesignDocument.h"
#include "plot/PlotPanel.h"

namespace kelvo
{

// A width x height image of the plot panel filled from design (with limits
// that follow its fs and nfft), drawn with lookAndFeel's colours over its
// ResizableWindow::backgroundColourId.
juce::Image renderPlotPanel (const DesignDocument& design, int width, int height, juce::LookAndFeel& lookAndFeel,
                             const PlotViewOptions& options = {});

} // namespace kelvo
