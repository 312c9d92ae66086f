// What a file operation hands back when it stops: the title and the text of
// the message the user must see. The program shows it in a message box,
// kelvo-cli prints it as "TITLE: TEXT".
#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <variant>

namespace kelvo
{

struct Failure
{
    juce::String title, text;

    bool operator== (const Failure&) const = default;
};

// Either the value an operation produced or the failure that stopped it.
template <typename T>
class Result
{
public:
    Result (T value) : state (std::move (value)) {}
    Result (Failure failure) : state (std::move (failure)) {}

    bool ok() const noexcept { return std::holds_alternative<T> (state); }
    explicit operator bool() const noexcept { return ok(); }

    T& value() { return std::get<T> (state); }
    const T& value() const { return std::get<T> (state); }
    const Failure& failure() const { return std::get<Failure> (state); }

private:
    std::variant<T, Failure> state;
};

// The outcome of an operation that produces nothing but may fail.
using MaybeFailure = std::optional<Failure>;

} // namespace kelvo
