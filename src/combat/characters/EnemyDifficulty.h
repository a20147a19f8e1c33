// One enemy at one level: how much health it starts with and the actions it repeats, in order.
#pragma once
#include <cstdint>
#include <vector>

#include "cards/CardScriptable.h"

namespace Quorvane::Combat::CharacterSystem {

struct EnemyDifficulty {
    std::int32_t StartingHealth = 0;
    std::vector<Quorvane::Deck::Card::CardPtr> EnemyTurns; // never empty in a loaded catalogue
};

} // namespace Quorvane::Combat::CharacterSystem
