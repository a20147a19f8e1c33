// The special rewards offered after the fourth fight of a run.
#pragma once
#include <cstdint>
#include <string>

namespace Quorvane::Deck::Card {

enum class Reward : std::int32_t {
    None = 0,
    Health = 1,
    Mana = 2,
    RemoveCard = 3,
};

// The card text of a reward; std::out_of_range for None and any value outside the table.
std::string RewardText(Reward reward);

} // namespace Quorvane::Deck::Card
