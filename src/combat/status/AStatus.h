// The base of every status: an amount (strength or turns left) and the two fixed traits — when it
// ticks, and whether a rinse can wear it down.
//
// When a status ticks: a status that acts at the start of its bearer's turn (_tickOnUpkeep) ticks
// in the Upkeep phase on the player but in the EndStep phase on the enemy, because the enemy's turn
// follows the player's end step; a status that acts at the end of its bearer's turn ticks the other
// way round.
#pragma once
#include <memory>

#include "combat/status/IStatus.h"

namespace Quorvane::Combat::Status {

class AStatus : public IStatus {
public:
    ~AStatus() override = default;

    // True when the bearer is the enemy; the enemy sets it after every status it receives.
    bool IsOnEnemy = false;

    int Amount() const { return _amount; }

    // A new status of the class for `t`; kinds without a class of their own behave as Block.
    static std::unique_ptr<AStatus> StatusBuilder(Quorvane::Deck::Card::EffectType t);

    bool Add(int value) final;
    bool Sub(int value) final;
    Quorvane::Deck::Card::CardScriptable& ProcessIncoming(Quorvane::Deck::Card::CardScriptable& card,
                                                           StatusRemovalSet& toRemove) override;
    Quorvane::Deck::Card::CardScriptable& ProcessOutgoing(Quorvane::Deck::Card::CardScriptable& card,
                                                           StatusRemovalSet& toRemove) override;
    bool Rinse(int amount) override;
    bool Tick(CharacterSystem::Character& target) override;
    bool TickUpkeep(CharacterSystem::Character& target) final;
    bool TickEndStep(CharacterSystem::Character& target) final;

    bool TicksInUpkeep() const { return _tickOnUpkeep != IsOnEnemy; }
    bool IsRinsable() const { return _isRinsable; }

protected:
    AStatus() = default;
    AStatus(bool tickOnUpkeep, bool isRinsable) : _tickOnUpkeep(tickOnUpkeep), _isRinsable(isRinsable) {}

    // Attack amounts of an attack card times `factor`, in single precision, rounded toward -∞.
    static void ScaleAttacks(Quorvane::Deck::Card::CardScriptable& card, float factor);

    bool _tickOnUpkeep = false;
    bool _isRinsable = false;
    int _amount = 0;
};

} // namespace Quorvane::Combat::Status
