/*
 * Takes the player through a fight: set-up from the run record, then upkeep, play, end step, and
 * victory or defeat. Play keeps the turn loop's callback until FinishPlay spends it, while the
 * other working phases call theirs before they return. Mana and summon changes are stored first
 * and then raised as CombatantEvents, so a listener that reads the player sees the new values. The
 * carried-over health is static and so outlives the component between fights.
 */
#include "combat/characters/Player.h"

#include <stdexcept>
#include <utility>

#include "analytics/AnalyticsEvents.h"
#include "analytics/AnalyticsTimer.h"
#include "combat/characters/CombatantEvents.h"
#include "engine/core/Saturating.h"
#include "hand/HandManager.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Combat::CharacterSystem {

using Animation::AnimationTriggers;
using Util::AnalyticsTimer;
using Util::Timers;

void Player::Initialize()
{
    _isPlayer = true;
    if (auto* progression = Progression::ProgressionSystem::Instance.Get()) {
        const Progression::Save& run = progression->SaveState();
        SetMaximumHealth(run.MaxHealth);
        _runHealth = run.RunHealth;
        _maximumMana = run.MaxMana;
    }
    // -1 means "not known yet" and can be resolved only once the maximum is set: with MaxHealth
    // 20, a stored -1 starts the fight at 20 and a stored 7 starts it at 7.
    if (_runHealth == -1) _runHealth = _maximumHealth;
    _currentHealth = _runHealth;
    ShowHealth(false);
    CurrentMana = _maximumMana;
    ShowMana();
    // A bare player (the set-up order's test) has no hand to deal.
    if (auto* hand = _handManager.Get()) hand->Initialize(this);
    // Raised last, so listeners find health, mana and hand already set up.
    CombatantEvents::Raise(this, CombatantChange::Kind::Ready);
}

void Player::ChangeSummon(EffectType summonType, engine::SpritePtr summonIndicator)
{
    ApplySummon(summonType, std::move(summonIndicator));
    AnalyticsEvents::MinigameOccured(summonType, _minigameScore);
    AnalyticsEvents::DemonSummoned(summonType);
}

void Player::RestoreSummon(EffectType summonType, int minigameScore, engine::SpritePtr summonIndicator)
{
    if (summonType == EffectType::None) return; // never summoned in this fight: nothing shows
    // Must be set before ApplySummon, which looks up the demon's strength by this score.
    _minigameScore = minigameScore;
    ApplySummon(summonType, std::move(summonIndicator));
}

void Player::RestoreMana(int mana, int maximumMana)
{
    _maximumMana = maximumMana;
    CurrentMana = mana;
    ShowMana();
}

void Player::ApplySummon(EffectType summonType, engine::SpritePtr summonIndicator)
{
    auto* hand = _handManager.Get();
    if (summonType == EffectType::Summon_None) {
        _summonBenefit = 0;
        _summonDrawback = 0;
        // Score column 3 is the card texts' "no summon" column.
        hand->UpdateCardsBySummon(EffectType::Summon_None, 3);
    } else {
        // Score 0 gives benefit 1 and drawback -2, score 1 gives 1 and -1, score 2 gives 2 and -1.
        // For a score outside 0..2 at() throws before the summon type changes or a listener is
        // told.
        _summonBenefit = _summonBuff.at(static_cast<size_t>(_minigameScore));
        _summonDrawback = _summonNerf.at(static_cast<size_t>(_minigameScore));
        hand->UpdateCardsBySummon(summonType, _minigameScore);
    }
    _summonType = summonType;
    CombatantEvents::Raise({.Who = this,
                            .What = CombatantChange::Kind::SummonShown,
                            .Amount = _summonBenefit,
                            .Drawback = _summonDrawback,
                            .Cause = summonType,
                            .Icon = std::move(summonIndicator)});
}

// Makes no check of its own: TargetingSystem compares the mana with the cost before it pays.
void Player::ReduceMana(int mana)
{
    if (auto* progression = Progression::ProgressionSystem::Instance.Get()) progression->IncreaseTotalManaUsed(mana);
    CurrentMana -= mana;
    ShowMana();
    CombatantEvents::Raise(this, CombatantChange::Kind::ManaSpent, mana);
}


void Player::ResetMana()
{
    CurrentMana = _maximumMana;
    ShowMana();
    CombatantEvents::Raise(this, CombatantChange::Kind::ManaRefilled, CurrentMana);
}

void Player::FinishPlay()
{
    if (!storedCallback) return;
    // A paralysed turn is not reported, so OnPlay may clear the flag only after this has run.
    if (!_isParalyzed) AnalyticsEvents::TurnEnded(AnalyticsTimer::EndTimer(Timers::Turn));
    // The phase ends once: the kept callback is spent, so a late press of the end-turn button (or a
    // second one in the same frame) cannot end a later phase or report the turn again.
    Action callback = std::move(storedCallback);
    // A moved-from std::function is not guaranteed to be empty. It is cleared before the call
    // because the callback may lead to a phase that stores a new one.
    storedCallback = nullptr;
    callback();
}

int Player::IncreaseMaxHP(int hp)
{
    // Saturating addition stops at the limit of int instead of overflowing. At 12 of 20 health, a
    // rise of 5 gives 17 of 25.
    engine::AddSaturating(_maximumHealth, hp);
    engine::AddSaturating(_currentHealth, hp);
    ShowMaximumHealth();
    ShowHealth(true);
    return _maximumHealth;
}

int Player::IncreaseMaxMana(int mana)
{
    _maximumMana += mana;
    CurrentMana += mana;
    return _maximumMana;
}

void Player::TakeDamageAnimation(int damage)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::BlowLands, damage);
}

void Player::OnParticleCollision(engine::ParticleSystem& system)
{
    // Only the latest emitter is remembered: hits from A, A, B, A make three flinches.
    if (_lastParticleHit.Get() == &system) return;
    _lastParticleHit = &system;
    PlayAnimation(AnimationTriggers::Hurt);
}

void Player::IndicateNotEnoughMana() { CombatantEvents::Raise(this, CombatantChange::Kind::ManaShort); }

void Player::ShowMana()
{
    CombatantEvents::Raise(
        {.Who = this, .What = CombatantChange::Kind::ManaShown, .Amount = CurrentMana, .Maximum = _maximumMana});
}

void Player::PlaySummonAnimation(EffectType summonType)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::Summons, 0, summonType);
}

void Player::ResetHealth()
{
    _currentHealth = _maximumHealth;
    _runHealth = _maximumHealth;
    ShowMana();
}


// ---- phases --------------------------------------------------------------------------------------

void Player::EndTurnPressed()
{
    if (_handManager->IsAnimationActive() || _handManager->IsCardSelected) return;
    FinishPlay();
}

void Player::OnUpkeep(Action callback)
{
    TickUpkeep();
    ResetMana();
    // The guard gained at the last end step is dropped only here, so it has lasted through the
    // enemy's turn.
    ResetGuard();
    _handManager->NewTurn();
    callback();
}

void Player::OnPlay(Action callback)
{
    // Stored before the paralysis check, because FinishPlay does nothing without a callback and a
    // paralysed turn ends inside this method.
    storedCallback = std::move(callback);
    AnalyticsTimer::StartTimer(Timers::Turn);
    if (_isParalyzed) {
        // The turn is skipped: the cards drawn at the upkeep go at the end step unplayed.
        FinishPlay();
        isParalyzed(false);
    }
}

void Player::OnEndStep(Action callback)
{
    // The Block statuses give their guard here, for the enemy's coming turn.
    TickEndStep();
    _handManager->RemoveAllCards();
    callback();
}

void Player::OnEnemyTurn(Action) { throw std::logic_error("The method or operation is not implemented."); }

void Player::OnVictory(Action callback)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::Victory);
    // Winning with 12 health leaves 12 to carry over; the next Initialize starts from it unless a
    // run record supplies its own value.
    _runHealth = _currentHealth;
    callback();
}

void Player::OnDefeat(Action callback)
{
    // The carried-over health stays what it was when the fight began.
    CombatantEvents::Raise(this, CombatantChange::Kind::Defeat);
    callback();
}


} // namespace Quorvane::Combat::CharacterSystem
