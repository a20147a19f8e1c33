// Damage over time that ignores guard: the amount hurts at every tick, then drops by one.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane::Combat::Status {

class S_Burn : public AStatus {
public:
    S_Burn() : AStatus(true, true) {}
    bool Tick(CharacterSystem::Character& target) override;
};

} // namespace Quorvane::Combat::Status
