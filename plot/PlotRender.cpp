#include "plot/PlotRender.h"

#include <algorithm>

namespace kelvo
{

juce::Image renderPlotPanel (const DesignDocument& design, int width, int height, juce::LookAndFeel& lookAndFeel,
                             const PlotViewOptions& options)
{
    width = std::max (1, width);
    height = std::max (1, height);

    FigureGridComponent panel;
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (width, height);
    updatePlots (panel, design, options, true);

    juce::Image image (juce::Image::RGB, width, height, true);
    {
        juce::Graphics g (image);
        g.fillAll (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId));
        panel.paintEntireComponent (g, true);
    }

    panel.setLookAndFeel (nullptr);
    return image;
}

} // namespace kelvo
