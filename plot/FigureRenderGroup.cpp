#include "plot/FigureRenderGroup.h"

#include "numeric/Parallel.h"
#include "plot/FigureComponent.h"

#include <functional>

namespace kelvo
{

void FigureRenderGroup::add (FigureComponent& figure)
{
    members.push_back (&figure);
    figure.setRenderGroup (this);
}

void FigureRenderGroup::bringUpToDate()
{
    std::vector<std::function<void()>> updates;

    for (auto* figure : members)
        if (figure->isVisible())
            if (auto update = figure->plotAreaUpdate())
                updates.push_back (std::move (update));

    parallelFor (updates.size(), [&updates] (std::size_t i) { updates[i](); });
}

} // namespace kelvo
