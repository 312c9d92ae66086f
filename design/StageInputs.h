// What a stage of the recalculation last ran from, kept so that the next
// recalculation can skip a stage whose inputs are unchanged. Inputs are
// compared bit for bit: a value that compares equal but differs in its bits
// (0.0 and -0.0) could give a different result, and a NaN must not count as
// unchanged.
#pragma once

#include "numeric/Matrix.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace kelvo
{

// The bytes of one stage's inputs, in a fixed order.
class StageInputs
{
public:
    void clear() noexcept { bytes.clear(); }

    template <typename T>
        requires std::is_arithmetic_v<T>
    StageInputs& add (T value)
    {
        append (&value, sizeof (value));
        return *this;
    }

    template <typename T>
    StageInputs& add (const MatrixOf<T>& m)
    {
        add (m.rows());
        add (m.cols());
        append (m.data(), m.size() * sizeof (T));
        return *this;
    }

    StageInputs& add (const std::string& text)
    {
        add (text.size());
        append (text.data(), text.size());
        return *this;
    }

    bool operator== (const StageInputs&) const = default;

    void swap (StageInputs& other) noexcept { bytes.swap (other.bytes); }

private:
    void append (const void* data, std::size_t size)
    {
        const auto* first = static_cast<const std::byte*> (data);
        bytes.insert (bytes.end(), first, first + size);
    }

    std::vector<std::byte> bytes;
};

// One stage's inputs of its last run. Derived data, not a setting: a copy of
// the document carries it along with the curves it describes.
class StageMemo
{
public:
    // The inputs of the coming run, empty, to be filled by the caller.
    StageInputs& next() noexcept
    {
        upcoming.clear();
        return upcoming;
    }

    // True when the stage has to run: it never ran, something before it in
    // the pipeline runs, or its inputs (next()) differ from last time. The
    // inputs count as the last ones from here on: the caller runs the stage
    // when told to, or forgets the memo.
    bool mustRun (bool upstreamRuns)
    {
        const bool run = ! valid || upstreamRuns || ! (upcoming == last);
        last.swap (upcoming);
        valid = true;
        return run;
    }

    void forget() noexcept
    {
        valid = false;
        last.clear();
    }

private:
    bool valid = false;
    StageInputs last, upcoming;
};

// The memos of the stages of recalculate().
struct RecalculationMemo
{
    StageMemo measurement, target, filterShape, filterWindow;

    void forget() noexcept
    {
        measurement.forget();
        target.forget();
        filterShape.forget();
        filterWindow.forget();
    }
};

} // namespace kelvo
