// A heal that lands one turn later, all at once; the status is gone after it.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane {

class S_DelayedHeal : public Combat::Status::AStatus {
public:
    S_DelayedHeal() : AStatus(true, false) {}
    bool Tick(Combat::CharacterSystem::Character& target) override;
};

} // namespace Quorvane
