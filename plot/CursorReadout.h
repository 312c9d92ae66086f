// The cursor readout of a figure: the horizontal value under the mouse and
// the value of each curve there, in a small box over the plot area.
#pragma once

#include "plot/FigureComponent.h"

#include <optional>
#include <vector>

namespace kelvo
{

// Pixels between the readout and the edges of the plot area.
inline constexpr int readoutInset = 4;

// The lines a readout shows for the cursor at a component position of the
// figure: the horizontal value with the unit of the horizontal axis, then,
// for each curve in drawing order that reaches that value, the curve's value
// (interpolated between its neighbouring points) with the unit of its axis.
// Values show as many decimals as one pixel resolves. Empty when the
// position is outside the plot area or the scale draws nothing.
std::vector<FigureComponent::ReadoutLine> cursorReadoutLines (const FigureComponent& figure, juce::Point<int> position);

// The unit in an axis label: the text in its last square brackets ("ms" of
// "Time [ms]"), empty when it has none.
juce::String unitOfLabel (const juce::String& label);

// The value of a curve at horizontal value x, interpolated linearly between
// the neighbouring points of its ascending horizontal values; nothing when x
// lies outside them.
std::optional<double> curveValueAt (const Curve& curve, double x);

// The box the figure shows the readout lines in. It is opaque, so that when
// its text changes it is painted alone, never the figure beneath it.
class CursorReadout : public juce::Component
{
public:
    CursorReadout();

    void setLines (std::vector<FigureComponent::ReadoutLine> lines);
    const std::vector<FigureComponent::ReadoutLine>& getLines() const noexcept { return lines; }

    // Width and height that show every line.
    juce::Point<int> neededSize() const;

    void paint (juce::Graphics& g) override;

private:
    std::vector<FigureComponent::ReadoutLine> lines;
};

} // namespace kelvo
