// A chance, at each of `Amount` ticks, that the bearer loses its next turn. The chance does not grow
// with the amount; the amount only counts the ticks.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane::Combat::Status {

class S_Paralysis : public AStatus {
public:
    static constexpr float PARALYZE_CHANCE = 0.25f;
    S_Paralysis() : AStatus(true, true) {}
    bool Tick(CharacterSystem::Character& target) override;
};

} // namespace Quorvane::Combat::Status
