// "Frail": attack cards played at the bearer deal 1.2 of their attack, rounded down.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane::Combat::Status {

class S_Vulnerable : public AStatus {
public:
    S_Vulnerable() : AStatus(false, true) {}
    Quorvane::Deck::Card::CardScriptable& ProcessIncoming(Quorvane::Deck::Card::CardScriptable& card,
                                                           StatusRemovalSet& toRemove) override;
};

} // namespace Quorvane::Combat::Status
