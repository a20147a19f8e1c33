/*
 * Keeps the amount every status counts with, builds a status from its effect kind, and decides in
 * which phase it ticks. The bearer can offer both phases to a status: TickUpkeep and TickEndStep
 * ask TicksInUpkeep, and only the matching one runs the virtual Tick. Concrete statuses override
 * Tick or the card passes; the ones here lower the amount or leave the card unchanged.
 */
#include "combat/status/AStatus.h"

#include <cmath>
#include <limits>

#include "combat/status/S_Block.h"
#include "combat/status/S_Burn.h"
#include "combat/status/S_DelayedHeal.h"
#include "combat/status/S_Paralysis.h"
#include "combat/status/S_Spikes.h"
#include "combat/status/S_Vulnerable.h"
#include "combat/status/S_Weak.h"
#include "engine/core/Saturating.h"

namespace Quorvane::Combat::Status {

using Quorvane::Deck::Card::CardScriptable;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;

std::unique_ptr<AStatus> AStatus::StatusBuilder(EffectType t)
{
    switch (t) {
    case EffectType::DelayedHeal: return std::make_unique<Quorvane::S_DelayedHeal>();
    case EffectType::Burn: return std::make_unique<S_Burn>();
    case EffectType::Paralysis: return std::make_unique<S_Paralysis>();
    case EffectType::Spikes: return std::make_unique<S_Spikes>();
    case EffectType::Weak: return std::make_unique<S_Weak>();
    case EffectType::Vulnerable: return std::make_unique<S_Vulnerable>();
    default: return std::make_unique<S_Block>();
    }
}

// Answers true even if a negative value brings the sum to zero or below, so adding never asks for
// removal.
bool AStatus::Add(int value)
{
    engine::AddSaturating(_amount, value);
    return true;
}

// The amount is not held at zero: 3 less 5 leaves -2 and answers false, which asks the caller to
// remove the status.
bool AStatus::Sub(int value)
{
    _amount -= value;
    return _amount > 0;
}

CardScriptable& AStatus::ProcessIncoming(CardScriptable& card, StatusRemovalSet&) { return card; }

CardScriptable& AStatus::ProcessOutgoing(CardScriptable& card, StatusRemovalSet&) { return card; }

bool AStatus::Rinse(int amount)
{
    if (!_isRinsable) return true;
    _amount -= amount;
    return _amount > 0;
}

bool AStatus::Tick(CharacterSystem::Character&)
{
    _amount -= 1;
    return _amount > 0;
}

// In the other phase true means "keep", with the amount untouched. Burn has _tickOnUpkeep set, so
// on the player it ticks here, and on the enemy in TickEndStep.
bool AStatus::TickUpkeep(CharacterSystem::Character& target) { return TicksInUpkeep() ? Tick(target) : true; }

bool AStatus::TickEndStep(CharacterSystem::Character& target) { return TicksInUpkeep() ? true : Tick(target); }

void AStatus::ScaleAttacks(CardScriptable& card, float factor)
{
    if (card.Type != CardType::Attack) return;
    for (auto& effect : card.EffectList) {
        // Other effects on an attack card, such as an appended Recoil, keep their amounts.
        if (effect.Type != EffectType::Attack) continue;
        // Keep the product in single precision: that is the game's rounding. In double (or exact)
        // arithmetic some amounts land elsewhere, e.g. -25 x 1.2 is -31 here and -30 in double.
        const float product = static_cast<float>(effect.Amount) * factor;
        const float down = std::floor(product);
        // As a float the largest int becomes 2147483648, one too many for an int, so equality must
        // clamp too; casting an out-of-range float is undefined.
        if (down >= static_cast<float>(std::numeric_limits<int>::max()))
            effect.Amount = std::numeric_limits<int>::max();
        else if (down <= static_cast<float>(std::numeric_limits<int>::min()))
            effect.Amount = std::numeric_limits<int>::min();
        else
            effect.Amount = static_cast<int>(down);
    }
}

} // namespace Quorvane::Combat::Status
