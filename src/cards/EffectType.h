// What an effect does. The numbers are part of the card order (cards sort by kind number) and of the
// groups the combat rules test: defence kinds 4..6, status kinds 7..11, summon kinds 12..15.
#pragma once
#include <cstdint>

namespace Quorvane::Deck::Card {

enum class EffectType : std::int32_t {
    None = 0,
    Recoil = 1,      // damage the actor takes back from the target's spikes
    DelayedHeal = 2, // health restored at the next turn
    Attack = 3,
    Block = 4,       // guard generated at the end of the turn
    Heal = 5,
    Rinse = 6,       // reduces each harmful status
    Burn = 7,
    Paralysis = 8,
    Spikes = 9,
    Weak = 10,
    Vulnerable = 11, // shown to the player as "frail"
    Summon_Attack = 12,
    Summon_Defense = 13,
    Summon_Status = 14,
    Summon_None = 15,
    Draw = 16,
};

inline constexpr int EffectTypeCount = 17;

} // namespace Quorvane::Deck::Card
