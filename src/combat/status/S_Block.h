// Guard that renews itself: every turn cycle it gives its amount as guard and then weakens by one.
// Damage that the bearer takes also wears it down. Every kind without a class of its own is built
// as this.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane::Combat::Status {

class S_Block : public AStatus {
public:
    S_Block() : AStatus(false, false) {}
    bool Tick(CharacterSystem::Character& target) override;
};

} // namespace Quorvane::Combat::Status
