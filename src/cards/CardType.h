// The kind of a card: it picks the card's background, and Attack is what spikes and frailty react to.
#pragma once
#include <cstdint>

namespace Quorvane::Deck::Card {

enum class CardType : std::int32_t {
    None = 0,    // an empty card; skipped when played
    Ancient = 1, // no behaviour of its own; the card view cannot show it
    Attack = 2,
    Defense = 3,
    Status = 4,
    Pose = 5,          // summons (or dismisses) a demon with its first effect
    SpecialReward = 6, // offered after the fourth fight; no effects, SpecialReward set
};

} // namespace Quorvane::Deck::Card
