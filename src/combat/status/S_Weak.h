// The bearer's attack cards deal 0.8 of their attack, rounded down.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane::Combat::Status {

class S_Weak : public AStatus {
public:
    S_Weak() : AStatus(false, true) {}
    Quorvane::Deck::Card::CardScriptable& ProcessOutgoing(Quorvane::Deck::Card::CardScriptable& card,
                                                           StatusRemovalSet& toRemove) override;
};

} // namespace Quorvane::Combat::Status
