// Retaliation: every attack card played at the bearer gets a recoil of the spikes' amount appended,
// which hurts the attacker after the card's own effects; each strike blunts the spikes by one.
#pragma once
#include "combat/status/AStatus.h"

namespace Quorvane::Combat::Status {

class S_Spikes : public AStatus {
public:
    S_Spikes() : AStatus(true, false) {}
    Quorvane::Deck::Card::CardScriptable& ProcessIncoming(Quorvane::Deck::Card::CardScriptable& card,
                                                           StatusRemovalSet& toRemove) override;
};

} // namespace Quorvane::Combat::Status
