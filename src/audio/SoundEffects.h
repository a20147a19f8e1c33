// The one-shot sound effects by name. The numbers are stored in the effect table's entries, so a
// value never changes once given.
#pragma once
#include <cstdint>

namespace Quorvane::Audio {

enum class SoundEffects : std::int32_t {
    PlayCard = 0,
    ShuffleDeck = 1,
    RuffleDeck = 2,
    ButtonPress = 3,
    PlayerHurt = 4,
    PlayerAttack = 5,
    PlayerGuard = 6, // in the table, played by nothing
    EnemyHurt = 7,
    EnemyAttack = 8,
    EnemyGuard = 9, // in the table, played by nothing
    EnemyDeath = 10,
    Summon = 11,
    Dismiss = 12,
    Victory = 13,
    Defeat = 14,
    Guard = 15,
    Paralysis = 16,
    Burn = 17,
    Rinse = 18,
    Heal = 19,
    Status = 20,
    SpikesApplied = 21,
    SpikesRecoil = 22,
    Minigame = 23,
};

} // namespace Quorvane::Audio
