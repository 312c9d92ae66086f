// One entry of a fixed list of choices: the ID the program stores and the
// text the user picks it by. Each list is one table, used both where its combo
// box is filled and where a shown text is turned back into an ID.
#pragma once

#include <string_view>

namespace kelvo
{

struct Choice
{
    int id;
    std::string_view text;
};

// The ID whose text is `text`; 0 when none has it.
template <typename Table>
constexpr int choiceId (const Table& table, std::string_view text)
{
    for (const Choice& c : table)
        if (c.text == text)
            return c.id;
    return 0;
}

// The text of `id`; empty when no entry has it.
template <typename Table>
constexpr std::string_view choiceText (const Table& table, int id)
{
    for (const Choice& c : table)
        if (c.id == id)
            return c.text;
    return {};
}

} // namespace kelvo
