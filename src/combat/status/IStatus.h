// What every status answers. Every bool answer means: true, keep the status; false, remove it.
// The bearer never removes a status while it walks its table; it collects the kinds to remove and
// removes them afterwards.
#pragma once
#include <set>

#include "cards/CardScriptable.h"
#include "cards/EffectType.h"

namespace Quorvane::Combat::CharacterSystem {
class Character;
}

namespace Quorvane::Combat::Status {

using StatusRemovalSet = std::set<Quorvane::Deck::Card::EffectType>;

class IStatus {
public:
    virtual ~IStatus() = default;
    virtual bool Add(int value) = 0;
    virtual bool Sub(int value) = 0;
    // `card` is the private copy made for one resolution: a status changes it in place and returns
    // it. A status that is used up puts its own kind into `toRemove`.
    virtual Quorvane::Deck::Card::CardScriptable& ProcessIncoming(Quorvane::Deck::Card::CardScriptable& card,
                                                                   StatusRemovalSet& toRemove) = 0;
    virtual Quorvane::Deck::Card::CardScriptable& ProcessOutgoing(Quorvane::Deck::Card::CardScriptable& card,
                                                                   StatusRemovalSet& toRemove) = 0;
    virtual bool Rinse(int amount) = 0;
    virtual bool Tick(CharacterSystem::Character& target) = 0;
    virtual bool TickUpkeep(CharacterSystem::Character& target) = 0;
    virtual bool TickEndStep(CharacterSystem::Character& target) = 0;
};

} // namespace Quorvane::Combat::Status
