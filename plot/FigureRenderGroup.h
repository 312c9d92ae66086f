// Figures that are painted together, such as the six plots of the main
// window. Whichever of them paints first brings the plot-area images of all
// of them up to date, one figure per core, so that the curves of a panel of
// plots are reduced and rasterised in parallel while the message thread waits
// and then only copies the images. The message thread stays the only one
// that touches a component.
#pragma once

#include <vector>

namespace kelvo
{

class FigureComponent;

class FigureRenderGroup
{
public:
    // The figure paints through this group until the group is destroyed;
    // both belong to one owner, which destroys the figures first.
    void add (FigureComponent& figure);

    // Draws the out-of-date plot areas of the visible members. Message
    // thread only.
    void bringUpToDate();

private:
    std::vector<FigureComponent*> members;
};

} // namespace kelvo
