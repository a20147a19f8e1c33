// The particle effects of a fight, by name; each selects one template of the ParticleSystemManager.
#pragma once
#include <cstdint>

namespace Quorvane::Combat::UI {

enum class ParticleType : std::int32_t {
    Status = 0,
    Heal = 1,
    Rinse = 2,
    Guard = 3,
    PlayerBlock = 4,
    EnemyBlock = 5,
    PlayerHit = 6,
    EnemyHit = 7,
    PlayerAttack = 8,
    SpikesApplied = 9,
    SpikesRecoil = 10,
    Paralyze = 11,
    Burn = 12,
    Minigame = 13,
};

inline constexpr int ParticleTypeCount = 14;

} // namespace Quorvane::Combat::UI
