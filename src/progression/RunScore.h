// A run's score: mana spent + cards played + player turns taken over the whole run; lower is better.
// The end screen shows it and keeps the best, the run history and the bot report it: one formula.
#pragma once
#include <cstdint>

#include "engine/core/Saturating.h"

namespace Quorvane::Progression {

inline std::int32_t RunScore(std::int32_t manaUsed, std::int32_t cardsUsed, std::int32_t turns)
{
    return engine::SaturatingAdd(manaUsed, cardsUsed, turns);
}

} // namespace Quorvane::Progression
