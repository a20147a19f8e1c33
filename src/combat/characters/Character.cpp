/*
 * Applies damage, heals, guard and statuses to one combatant and reports each result through
 * CombatantEvents, so nothing here draws anything. Ordinary damage wears down guard before it
 * reaches health, while the status table is changed by cards, ticks, rinses and restores. Table
 * and badges are separate: SetStatus only sends a number and RemoveStatus only erases, so code
 * that changes an amount usually does both. The walks over the table note the expired kinds and
 * erase them after the loop, because erasing inside it would invalidate the iteration.
 */
#include "combat/characters/Character.h"

#include <algorithm>

#include "combat/characters/CombatantEvents.h"
#include "combat/characters/TargetingSystem.h"
#include "combat_ui/DisperseFXAmongRenderers.h"
#include "engine/core/Saturating.h"

namespace Quorvane::Combat::CharacterSystem {

using Animation::AnimationTriggers;
using Status::AStatus;

std::vector<std::pair<Character::EffectType, std::unique_ptr<AStatus>>> Character::MakeStatusMap()
{
    // Built in a function because the unique_ptr entries cannot be copied out of an initializer
    // list. The reserve only spares early reallocations; it is no limit on the number of kinds.
    std::vector<std::pair<EffectType, std::unique_ptr<AStatus>>> map;
    map.reserve(10);
    return map;
}

void Character::Start()
{
    // This refills health, so a health value restored earlier would be lost if Start ran after it.
    _currentHealth = _maximumHealth;
    ShowMaximumHealth();
}

// ---- rules -------------------------------------------------------------------------------------

void Character::TakeDamage(int hp, EffectType effectType)
{
    // Kept because the fields and hp are all overwritten below, while the closing event reports
    // differences and the blow as it came.
    const int healthBefore = _currentHealth;
    const int guardBefore = _currentDefense;
    const int blow = hp;
    if (effectType == EffectType::Recoil || effectType == EffectType::Burn) {
        // Recoil and burn go straight to health.
    } else {
        // Guard 5 against a blow of 8: the event tells 8, 3 goes on to health and guard ends at 0.
        // A blow of exactly 5 takes the other branch: guard also ends at 0, but no GuardBroken is
        // told.
        if (_currentDefense < hp) {
            WearDownBlock(hp);
            CombatantEvents::Raise(this, CombatantChange::Kind::GuardBroken, hp, effectType);
            hp -= _currentDefense;
            _currentDefense = 0;
        } else {
            // A blow of -2 against guard 3 leaves guard at 5 and sends nothing to health; Absorbed
            // below then reads 0, not -2.
            _currentDefense -= hp;
            WearDownBlock(hp);
            hp = 0;
        }
    }
    ShowGuard();
    // A blow made negative (a summon drawback on a small attack) ends in guard above, never here;
    // the upper bound only keeps health within the bar.
    _currentHealth = std::clamp(_currentHealth - hp, 0, std::max(0, _maximumHealth));
    // Listeners hear the new guard, then the new health, and only then the Damage event, so the
    // numbers shown are already current when they react to the blow.
    ShowHealth(true);
    CombatantChange change;
    change.Who = this;
    change.What = CombatantChange::Kind::Damage;
    // The health really lost: with 4 health left, 10 unabsorbed damage reports 4, while Blow still
    // carries the whole hit.
    change.Amount = healthBefore - _currentHealth;
    change.Absorbed = std::max(0, guardBefore - _currentDefense);
    change.Blow = blow;
    change.Cause = effectType;
    CombatantEvents::Raise(change);
}

void Character::WearDownBlock(int hp)
{
    AStatus* block = FindStatus(EffectType::Block);
    if (!block) return;
    // Sub returns false when the status is used up. The badge is then sent 0 explicitly, since
    // erasing the entry tells no listener.
    if (block->Sub(hp)) {
        SetStatus(EffectType::Block, block->Amount());
    } else {
        SetStatus(EffectType::Block, 0);
        RemoveStatus(EffectType::Block);
    }
}

void Character::Heal(int hp)
{
    // A summon drawback can make a heal negative; it then costs health, down to 0 at most.
    const int before = _currentHealth;
    // The saturating sum keeps a huge heal from overflowing before the cap is applied. At 15 of
    // 20, a heal of 10 gives 20 and reports 5; at 5, a heal of -8 gives 0 and reports -5.
    _currentHealth = std::max(0, std::min(_maximumHealth, engine::SaturatingAdd(_currentHealth, hp)));
    ShowHealth(true);
    CombatantEvents::Raise(this, CombatantChange::Kind::Heal, _currentHealth - before, EffectType::Heal);
}

void Character::IncreaseGuard(int block)
{
    _currentDefense += block;
    ShowGuard();
    CombatantEvents::Raise(this, CombatantChange::Kind::Guard, block, EffectType::Block);
}

void Character::ResetGuard()
{
    // Only the guard number is cleared; a Block status keeps its entry and amount.
    _currentDefense = 0;
    ShowGuard();
}

void Character::Rinse(int n)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::Rinsed, n);
    std::vector<EffectType> toRemove;
    // Each status decides for itself whether the rinse affects it, and false asks for its removal.
    // The events are raised inside this walk, so a listener must not add or remove statuses in
    // response.
    for (auto& [type, status] : _statusMap) {
        if (!status->Rinse(n)) toRemove.push_back(type);
        SetStatus(type, status->Amount());
    }
    for (EffectType type : toRemove) RemoveStatus(type);
}

Character::CardScriptable& Character::ProcessStatuses(CardScriptable& card, bool isOutgoing)
{
    Status::StatusRemovalSet toRemove;
    // The same card object passes through the statuses in table order, so a later status sees what
    // earlier ones did to it. The statuses themselves put into toRemove the kinds that are to go.
    for (auto& [type, status] : _statusMap) {
        if (isOutgoing)
            status->ProcessOutgoing(card, toRemove);
        else
            status->ProcessIncoming(card, toRemove);
        SetStatus(type, status->Amount());
    }
    for (EffectType type : toRemove) {
        SetStatus(type, 0);
        RemoveStatus(type);
    }
    return card;
}

void Character::ApplyStatus(EffectType status, int amount)
{
    AStatus* entry = FindStatus(status);
    if (!entry) {
        _statusMap.emplace_back(status, AStatus::StatusBuilder(status));
        // The pointer is to the status object on the heap, so it stays valid when the table
        // reallocates, until the entry is removed.
        entry = _statusMap.back().second.get();
    }
    CombatantEvents::Raise(this, CombatantChange::Kind::StatusApplied, amount, status);
    entry->Add(amount);
    SetStatus(status, entry->Amount());
    // A status of 0 or less would be invisible (its badge hides) and yet still act until its next
    // tick, e.g. a weak of 0 would still cut attacks to 0.8; so it goes at once.
    if (entry->Amount() <= 0) RemoveStatus(status);
}

void Character::TickUpkeep() { TickStatuses(true); }

void Character::TickEndStep() { TickStatuses(false); }

void Character::TickStatuses(bool upkeep)
{
    // Ticks do not change the table (a burn ignores guard, so it never wears down a block), but the
    // walk goes by kind so it stays sound if one ever does.
    std::vector<EffectType> order = StatusTypes();
    std::vector<EffectType> toRemove;
    for (EffectType type : order) {
        AStatus* status = FindStatus(type);
        if (!status) continue;
        const bool keep = upkeep ? status->TickUpkeep(*this) : status->TickEndStep(*this);
        if (!keep) toRemove.push_back(type);
        // A delayed heal is the one kind whose badge this walk does not update.
        if (type != EffectType::DelayedHeal) SetStatus(type, status->Amount());
    }
    for (EffectType type : toRemove) RemoveStatus(type);
}

void Character::SetMaximumHealth(int hp)
{
    _maximumHealth = hp;
    _currentHealth = hp;
    ShowMaximumHealth();
}

void Character::ShowMaximumHealth() { CombatantEvents::Raise(this, CombatantChange::Kind::MaximumHealth, _maximumHealth); }

void Character::ShowGuard() { CombatantEvents::Raise(this, CombatantChange::Kind::GuardShown, _currentDefense); }

void Character::ShowHealth(bool smooth)
{
    CombatantEvents::Raise({.Who = this, .What = CombatantChange::Kind::Health, .Amount = _currentHealth, .Smooth = smooth});
}

void Character::RestoreState(int health, int maximumHealth, int guard, bool paralyzed,
                             const std::vector<std::pair<EffectType, int>>& statuses)
{
    // Must come first, because it refills health: a stored 12 of 30 becomes 30 here and is then
    // set back to 12.
    SetMaximumHealth(maximumHealth);
    _currentHealth = std::clamp(health, 0, std::max(0, maximumHealth));
    ShowHealth(false);
    _currentDefense = guard;
    ShowGuard();
    // Set directly rather than through the setter, which would tell Paralysed and start its show
    // again.
    _isParalyzed = paralyzed;
    // Clearing the table tells nobody, so the old badges are sent 0 while their kinds are still
    // known.
    for (const auto& entry : _statusMap) SetStatus(entry.first, 0);
    _statusMap.clear();
    for (const auto& [type, amount] : statuses) {
        auto status = AStatus::StatusBuilder(type);
        // The entry is built here instead of through ApplyStatus, so no StatusApplied is told. The
        // side flag comes from _isPlayer, which must therefore be set before a restore.
        status->Add(amount);
        status->IsOnEnemy = !_isPlayer;
        _statusMap.emplace_back(type, std::move(status));
        SetStatus(type, amount);
    }
}

void Character::SetStatus(EffectType s, int n)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::StatusShown, n, s);
}

int Character::ProcessAttackSummon(EffectType type, int amount) const
{
    // At most one of the three summon methods matches the summon type, so passing an amount
    // through all of them applies one rule at most. The drawback is added, not subtracted: with
    // benefit 3 and drawback -2, an attack of 6 becomes 9 and a defence of 1 becomes -1.
    if (_summonType != EffectType::Summon_Attack) return amount;
    if (type == EffectType::Attack) return amount + _summonBenefit;
    if (Deck::Card::IsDefenceEffect(type)) return amount + _summonDrawback;
    return amount;
}

int Character::ProcessDefenseSummon(EffectType type, int amount) const
{
    if (_summonType != EffectType::Summon_Defense) return amount;
    if (Deck::Card::IsDefenceEffect(type)) return amount + _summonBenefit;
    if (Deck::Card::IsStatusEffect(type)) return amount + _summonDrawback;
    return amount;
}

int Character::ProcessStatusSummon(EffectType type, int amount) const
{
    if (_summonType != EffectType::Summon_Status) return amount;
    if (Deck::Card::IsStatusEffect(type)) return amount + _summonBenefit;
    if (type == EffectType::Attack) return amount + _summonDrawback;
    return amount;
}

bool Character::IsAnimating() const
{
    // Without an effect player the combatant counts as idle, so waiting on it cannot hang.
    auto* fx = _particleManager.Get();
    return fx && fx->IsParticleFX();
}

void Character::isParalyzed(bool value)
{
    _isParalyzed = value;
    if (value) CombatantEvents::Raise(this, CombatantChange::Kind::Paralysed);
}

// ---- presentation hooks ------------------------------------------------------------------------

void Character::PlayAnimation(AnimationTriggers trigger)
{
    CombatantChange change;
    change.Who = this;
    change.What = CombatantChange::Kind::Pose;
    change.Trigger = trigger;
    CombatantEvents::Raise(change);
}

void Character::PlayAttackAnimation() { CombatantEvents::Raise(this, CombatantChange::Kind::Attacks); }

void Character::PlayStatus(EffectType effectType)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::StatusPlayed, 0, effectType);
}

// ---- table -------------------------------------------------------------------------------------

AStatus* Character::FindStatus(EffectType type)
{
    for (auto& entry : _statusMap)
        if (entry.first == type) return entry.second.get();
    return nullptr;
}

// FindStatus changes nothing itself, so the cast only lets the const reader share its search.
const AStatus* Character::GetStatus(EffectType type) const { return const_cast<Character*>(this)->FindStatus(type); }

std::vector<Character::EffectType> Character::StatusTypes() const
{
    std::vector<EffectType> types;
    types.reserve(_statusMap.size());
    for (auto& entry : _statusMap) types.push_back(entry.first);
    return types;
}

void Character::RemoveStatus(EffectType type)
{
    // Erasing destroys the status, so pointers from FindStatus or GetStatus for this kind dangle
    // afterwards.
    _statusMap.erase(std::remove_if(_statusMap.begin(), _statusMap.end(),
                                    [type](const auto& entry) { return entry.first == type; }),
                     _statusMap.end());
}

// ---- scene links -------------------------------------------------------------------------------

void Character::WirePresentation(const PresentationLinks& links)
{
    _particleManager = links.Effects;
}

} // namespace Quorvane::Combat::CharacterSystem
