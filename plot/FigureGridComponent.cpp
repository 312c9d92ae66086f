#include "plot/FigureGridComponent.h"

#include "plot/PlotPanel.h"

namespace kelvo
{

FigureGridComponent::FigureGridComponent()
{
    for (int i = 0; i < numFigures; ++i)
    {
        auto& figure = figures[static_cast<std::size_t> (i)];
        figure = std::make_unique<FigureComponent>();
        setUpFigure (*figure, i);
        renderGroup.add (*figure);
        addAndMakeVisible (*figure);
    }
}

FigureGridComponent::~FigureGridComponent() = default;

void FigureGridComponent::resized()
{
    using Track = juce::Grid::TrackInfo;
    using Fr = juce::Grid::Fr;

    juce::Grid grid;
    grid.templateRows = { Track (Fr (1)), Track (Fr (1)), Track (Fr (1)) };
    grid.templateColumns = { Track (Fr (1)), Track (Fr (1)) };
    grid.rowGap = juce::Grid::Px (6);
    grid.columnGap = juce::Grid::Px (6);

    for (auto& figure : figures)
        grid.items.add (juce::GridItem (*figure));

    grid.performLayout (getLocalBounds());
}

} // namespace kelvo
