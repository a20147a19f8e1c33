// What both combatants share: health, guard (a shield that lasts through one turn of the opponent
// and absorbs ordinary damage), the table of statuses, the paralysis and acting flags, the summon
// modifiers of the cards it plays, and the hooks that tell every change and act to whoever shows it
// (CombatantEvents: the fight's widgets, particles, animators, camera and sound listen).
//
// Index: scene links · rules (damage, heal, guard, rinse, statuses, summon rule) · presentation hooks ·
//        reading.
//
// The status table keeps its kinds in the order they entered it; ticks walk it in that order, so a
// burn that entered before a delayed heal hurts before the heal lands. A kind that comes back after
// its removal enters at the end.
#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "cards/CardScriptable.h"
#include "cards/EffectType.h"
#include "combat/characters/IBattleEntity.h"
#include "combat/status/AStatus.h"
#include "combat_ui/animation/AnimationTriggers.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::UI {
class DisperseFXAmongRenderers;
}

namespace Quorvane::Combat::CharacterSystem {

class Character : public engine::Component, public IBattleEntity {
public:
    using EffectType = Quorvane::Deck::Card::EffectType;
    using CardScriptable = Quorvane::Deck::Card::CardScriptable;

    // ---- scene links ---------------------------------------------------------------------------
    // The presentation the rules still reach (whether an effect still plays holds the resolution);
    // each side's Links carries it as Presentation. The widgets, the animator and the effects' start
    // are not among it: they follow the combatant's events. Optional: a bare combatant (the rules'
    // tests) keeps its rules and shows nothing.
    struct PresentationLinks {
        engine::Ref<UI::DisperseFXAmongRenderers> Effects;
    };

    // Current health becomes the maximum, and tells it as the new maximum.
    void Start() override;

    // ---- rules ---------------------------------------------------------------------------------
    // Recoil and burn ignore guard; everything else is absorbed by guard first. Health never goes
    // below 0. Damage never ends a fight by itself: the turn loop looks at health after each phase.
    void TakeDamage(int hp, EffectType effectType) override;
    // Health never goes above the maximum (nor, for a heal made negative by a summon, below 0).
    void Heal(int hp) override;
    void IncreaseGuard(int block);
    void ResetGuard();
    // Wears down every rinsable status (Burn, Paralysis, Weak, Vulnerable) by n.
    void Rinse(int n);
    // Offers the card to every status, as played by this combatant (outgoing) or at it (incoming).
    CardScriptable& ProcessStatuses(CardScriptable& card, bool isOutgoing);
    // Adds `amount` to the status of that kind, making it first if needed. A status left with no
    // strength (0 or less) is not kept.
    virtual void ApplyStatus(EffectType status, int amount);
    void TickUpkeep() override;
    void TickEndStep() override;
    void SetMaximumHealth(int hp);
    // A stored turn's start comes back: health, guard, paralysis and the status table (kinds and
    // amounts in table order) are set as they were, with the widgets but without any show.
    void RestoreState(int health, int maximumHealth, int guard, bool paralyzed,
                      const std::vector<std::pair<EffectType, int>>& statuses);
    bool IsDead() const override { return _currentHealth <= 0; }
    // Only the badge: tells n as the number to show on the indicator of s.
    void SetStatus(EffectType s, int n);
    // The summon rule: each returns the amount unchanged unless this combatant's summon is the one
    // it handles. Not clamped: an amount may end at 0 or below and is applied so.
    int ProcessAttackSummon(EffectType type, int amount) const;
    int ProcessDefenseSummon(EffectType type, int amount) const;
    int ProcessStatusSummon(EffectType type, int amount) const;
    // True while this combatant's particle effect player is busy; animator states do not count.
    bool IsAnimating() const;

    bool isParalyzed() const { return _isParalyzed; }
    void isParalyzed(bool value); // true is also told (the paralysis sound and particle)
    bool IsActing() const { return _isActing; }
    void IsActing(bool value) { _isActing = value; }

    // ---- presentation hooks ----------------------------------------------------------------------
    // Each only tells the listeners: a pose the fight asks for, this side's attack, and the acting
    // side's show of a status effect it plays.
    void PlayAnimation(Animation::AnimationTriggers trigger);
    void PlayAttackAnimation();
    void PlayStatus(EffectType effectType);

    // ---- reading -------------------------------------------------------------------------------
    int CurrentHealth() const { return _currentHealth; }
    int MaximumHealth() const { return _maximumHealth; }
    int CurrentDefense() const { return _currentDefense; }
    bool IsPlayer() const { return _isPlayer; }
    const Status::AStatus* GetStatus(EffectType type) const;
    // The kinds in the table, in walking order.
    std::vector<EffectType> StatusTypes() const;
    EffectType SummonType() const { return _summonType; }
    int SummonBenefit() const { return _summonBenefit; }
    int SummonDrawback() const { return _summonDrawback; }

protected:
    void WirePresentation(const PresentationLinks& links);
    Status::AStatus* FindStatus(EffectType type);
    // Tell the maximum or the current health to whoever shows it.
    void ShowMaximumHealth();
    void ShowHealth(bool smooth);
    void ShowGuard();

    int _maximumHealth = 0;
    int _currentHealth = 0;
    int _currentDefense = 0;
    Action storedCallback;
    EffectType _summonType = EffectType::None;
    int _summonBenefit = 0;
    int _summonDrawback = 0;
    bool _isPlayer = false;
    bool _isActing = false;
    engine::Ref<UI::DisperseFXAmongRenderers> _particleManager;
    std::vector<std::pair<EffectType, std::unique_ptr<Status::AStatus>>> _statusMap = MakeStatusMap();
    bool _isParalyzed = false;

private:
    static std::vector<std::pair<EffectType, std::unique_ptr<Status::AStatus>>> MakeStatusMap();
    void RemoveStatus(EffectType type);
    // A blow that guard absorbed (or that broke through) also wears down a Block status.
    void WearDownBlock(int hp);
    // One walk of the table for a tick; `upkeep` chooses the phase.
    void TickStatuses(bool upkeep);
};

} // namespace Quorvane::Combat::CharacterSystem
