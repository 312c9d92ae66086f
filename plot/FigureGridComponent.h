// The main window's plot panel: six figures in three rows and two columns,
// set up for the measurement, the filter and the result (time on the left,
// frequency on the right).
#pragma once

#include "plot/FigureComponent.h"
#include "plot/FigureRenderGroup.h"

#include <array>
#include <memory>

namespace kelvo
{

class FigureGridComponent : public juce::Component
{
public:
    static constexpr int numFigures = 6;

    // Creates the six figures, sets each one up and makes it visible, in order.
    FigureGridComponent();
    ~FigureGridComponent() override;

    // Lays the figures out in a 3 x 2 grid of equal cells, 6 pixels apart.
    void resized() override;

    // The figures in row-major order: 0 input IR, 1 input spectrum, 2 filter IR,
    // 3 filter response, 4 result IR, 5 result response.
    FigureComponent& getFigure (int index) noexcept { return *figures[static_cast<std::size_t> (index)]; }
    const FigureComponent& getFigure (int index) const noexcept { return *figures[static_cast<std::size_t> (index)]; }

private:
    // Declared before the figures, so that it outlives them.
    FigureRenderGroup renderGroup;
    std::array<std::unique_ptr<FigureComponent>, numFigures> figures;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FigureGridComponent)
};

} // namespace kelvo
