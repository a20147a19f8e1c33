// Abstract animation requests; each combatant's animator turns them into its state machine's
// trigger names.
#pragma once
#include <cstdint>

namespace Quorvane::Combat::CharacterSystem::Animation {

enum class AnimationTriggers : std::int32_t {
    Attack = 0,
    Guard = 1,
    Heal = 2,
    Hurt = 3,
    Status = 4,
    Idle = 5,
    Thinking = 6,
    Victory = 7,
    Defeat = 8,
    Summon = 9,
    Dismiss = 10,
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
