// The plot panel with the program's look and feel, which gives the curves
// their colours.
#pragma once

#include "plot/FigureGridComponent.h"
#include "uikit/LookAndFeel.h"

namespace kelvo::test
{

struct PlotPanelFixture
{
    PlotPanelFixture()
    {
        lookAndFeel.applyPalette();
        grid.setLookAndFeel (&lookAndFeel);
    }

    ~PlotPanelFixture() { grid.setLookAndFeel (nullptr); }

    PlotPanelFixture (const PlotPanelFixture&) = delete;
    PlotPanelFixture& operator= (const PlotPanelFixture&) = delete;

    lafTornaveli lookAndFeel;
    FigureGridComponent grid;
};

} // namespace kelvo::test
