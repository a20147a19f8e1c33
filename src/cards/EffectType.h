// What an effect does, its name and the groups the rules read, each written once here. The numbers
// are part of the card order (cards sort by kind number) and of stored fights.
#pragma once
#include <array>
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

// The kinds' names, in kind order, as the catalogue writes them and the state dump shows them.
inline constexpr std::array<const char*, EffectTypeCount> EffectTypeNames = {
    "None",      "Recoil", "DelayedHeal", "Attack",        "Block",          "Heal",
    "Rinse",     "Burn",   "Paralysis",   "Spikes",        "Weak",           "Vulnerable",
    "Summon_Attack", "Summon_Defense", "Summon_Status", "Summon_None", "Draw"};

// "Unknown" for a number that is no kind.
inline const char* EffectTypeName(EffectType t)
{
    const int i = static_cast<int>(t);
    return i >= 0 && i < EffectTypeCount ? EffectTypeNames[static_cast<std::size_t>(i)] : "Unknown";
}

// The defence a demon strengthens or weakens: guard, both heals and the rinse.
constexpr bool IsDefenceEffect(EffectType t)
{
    return t == EffectType::DelayedHeal || t == EffectType::Block || t == EffectType::Heal || t == EffectType::Rinse;
}

// The marks a card lays on a combatant (burn, paralysis, spikes, weak, frail), the group a demon
// strengthens or weakens as "status".
constexpr bool IsStatusEffect(EffectType t)
{
    return t == EffectType::Burn || t == EffectType::Paralysis || t == EffectType::Spikes || t == EffectType::Weak ||
           t == EffectType::Vulnerable;
}

// What a combatant carries from turn to turn: the marks, its guard to come and a heal to come.
constexpr bool IsCarriedEffect(EffectType t)
{
    return IsStatusEffect(t) || t == EffectType::Block || t == EffectType::DelayedHeal;
}

// A demon to summon, or the card that sends it back.
constexpr bool IsSummonEffect(EffectType t) { return t >= EffectType::Summon_Attack && t <= EffectType::Summon_None; }

} // namespace Quorvane::Deck::Card
