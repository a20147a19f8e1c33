// The ticks and card passes of the concrete statuses.
#include "combat/characters/Character.h"
#include "combat/status/S_Block.h"
#include "combat/status/S_Burn.h"
#include "combat/status/S_DelayedHeal.h"
#include "combat/status/S_Paralysis.h"
#include "combat/status/S_Spikes.h"
#include "combat/status/S_Vulnerable.h"
#include "combat/status/S_Weak.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace Quorvane::Combat::Status {

using CharacterSystem::Character;
using Quorvane::Deck::Card::CardEffect;
using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;

// Guard is given before the amount drops: a block of 3 gives 3, 2 and 1 over three ticks, and the
// third answers false.
bool S_Block::Tick(Character& target)
{
    target.IncreaseGuard(_amount);
    _amount -= 1;
    return _amount > 0;
}

bool S_Burn::Tick(Character& target)
{
    target.TakeDamage(_amount, EffectType::Burn);
    _amount -= 1;
    return _amount > 0;
}

bool S_Paralysis::Tick(Character& target)
{
    // A failed roll leaves the bearer's flag as it is, and the amount drops by one either way.
    if (engine::Random::Value() <= PARALYZE_CHANCE) {
        engine::Log::Info("Paralysis went through");
        target.isParalyzed(true);
    }
    _amount -= 1;
    return _amount > 0;
}

CardScriptable& S_Spikes::ProcessIncoming(CardScriptable& card, StatusRemovalSet& toRemove)
{
    if (card.Type == CardType::Attack) {
        // The recoil takes the amount before it drops. Spikes of 1 append a recoil of 1, fall to 0
        // and ask for removal, while the recoil stays on the card.
        card.EffectList.emplace_back(EffectType::Recoil, _amount);
        _amount -= 1;
    }
    if (_amount <= 0) toRemove.insert(EffectType::Spikes);
    return card;
}

CardScriptable& S_Weak::ProcessOutgoing(CardScriptable& card, StatusRemovalSet&)
{
    // An attack amount of 7 becomes 5.6 and then 5. The pass leaves the status's own amount alone;
    // ticks and rinses lower it.
    ScaleAttacks(card, 0.8f);
    return card;
}

CardScriptable& S_Vulnerable::ProcessIncoming(CardScriptable& card, StatusRemovalSet&)
{
    ScaleAttacks(card, 1.2f);
    return card;
}

} // namespace Quorvane::Combat::Status

namespace Quorvane {

bool S_DelayedHeal::Tick(Combat::CharacterSystem::Character& target)
{
    // The whole amount is spent in one tick, so false is answered without counting down; amounts
    // added before then land in the same heal.
    target.Heal(_amount);
    return false;
}

} // namespace Quorvane
