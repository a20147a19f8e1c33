/*
 * Resolves played cards into damage, healing and statuses. A play sets the acting character and
 * the targets, then each target gets its own copy of the card with amounts adjusted by summons and
 * statuses, and a routine works through that copy's effects one by one. An enemy attack on the
 * player does not hurt at once: its damage is left with the enemy's hair as a pending blow, and
 * the routine waits for it to land. The actor stays marked as acting until its routine clears the
 * flag, which is what an enemy's turn waits for.
 */
#include "combat/characters/TargetingSystem.h"

#include <string>

#include "analytics/AnalyticsEvents.h"
#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "combat/characters/Enemy.h"
#include "combat/characters/EnemyHair.h"
#include "combat/characters/Player.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "hand/CardFormatter.h"
#include "hand/HandManager.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Combat::CharacterSystem {

using Quorvane::Deck::Card::CardEffect;
using Quorvane::Deck::Card::CardType;
using Quorvane::Deck::Card::EffectType;

// The order of the enemies matters: the player's cards go to the first one, and the hair rig is
// taken from it too.
void TargetingSystem::Initialize(Player* player, const std::vector<Enemy*>& enemies)
{
    _player = player;
    _enemies.clear();
    for (Enemy* e : enemies) _enemies.emplace_back(e);
}

// Counts cards still flying to their target as well as effects being resolved, since both run as
// routines of this object.
int TargetingSystem::ResolvingCount() const { return engine::Routines::RunningCount(this); }

void TargetingSystem::PlayCard(const CardPtr& card)
{
    Player* player = _player.Get();
    if (!player || !card) {
        engine::Log::Error("TargetingSystem: a card was played without a player or without a card");
        return;
    }
    // Mana equal to the cost is enough: 2 mana pays for a card of cost 2, while 1 mana makes the
    // play end here with nothing spent.
    if (player->CurrentMana < card->Cost || IsFightDecided()) return;
    Enemy* target = _enemies.empty() ? nullptr : _enemies.front().Get();
    if (!target) {
        engine::Log::Error("TargetingSystem: a card was played with no enemy to target");
        return;
    }
    PlayPlayerActions(target, card);
    // The routine has already resolved the first effect by now: it runs its first step when started.
    player->ReduceMana(card->Cost);
}

bool TargetingSystem::IsFightDecided() const
{
    const Player* player = _player.Get();
    const Enemy* enemy = _enemies.empty() ? nullptr : _enemies.front().Get();
    // A missing player or enemy counts as decided, so no card is played against nobody.
    return !player || !enemy || player->CurrentHealth() <= 0 || enemy->CurrentHealth() <= 0;
}

void TargetingSystem::PlayCard(Quorvane::Deck::Card::CardFormatter* card)
{
    auto* view = card ? card->GetComponentInChildren<Quorvane::Deck::Card::CardFormatter>(true) : nullptr;
    if (!view || !view->Info()) {
        engine::Log::Error("TargetingSystem: a card view without a card was played");
        return;
    }
    Player* player = _player.Get();
    Enemy* target = _enemies.empty() ? nullptr : _enemies.front().Get();
    const CardPtr& info = view->Info();
    // The flight is started only for a card that can be paid for. Otherwise the time stays 0 and
    // PlayCard below makes the refusal.
    const float flight = _links.Flight && player && target && player->CurrentMana >= info->Cost
                             ? _links.Flight(view, target->gameObject())
                             : 0.f;
    // Without a flight the card resolves at once. PlayCard takes the mana itself, so this branch
    // must return before the payment below or the card would be paid for twice.
    if (flight <= 0.f) {
        PlayCard(info);
        return;
    }
    // Paid now, so the mana it took cannot pay for another card while it flies.
    player->ReduceMana(info->Cost);
    StartRoutine(ResolveOnArrival(target, info, flight));
}

// The parameters are taken by value because the routine outlives the call that started it; the
// card view may be gone by the time the flight ends.
engine::Routine TargetingSystem::ResolveOnArrival(engine::Ref<Character> target, CardPtr card, float seconds)
{
    co_await engine::WaitForSecondsRealtime(seconds);
    // Goes past PlayCard, which would check and take the cost a second time.
    if (Character* t = target.Get()) PlayPlayerActions(t, card);
}

void TargetingSystem::PlayCardWithInsufficientMana(const CardPtr&)
{
    if (auto* player = _player.Get()) player->IndicateNotEnoughMana();
}

void TargetingSystem::PlayCardWithInsufficientMana(Quorvane::Deck::Card::CardFormatter*)
{
    if (auto* player = _player.Get()) player->IndicateNotEnoughMana();
}

void TargetingSystem::PlayEnemyActions(Enemy* enemy, const CardPtr& card)
{
    _actingCharacter = enemy;
    _targetedCharacters.clear();
    _targetedCharacters.emplace_back(_player.Get());
    ModifyCardEffectByStatus(card);
}

void TargetingSystem::PlayPlayerActions(Character* target, const CardPtr& card)
{
    std::vector<engine::Ref<Character>> targets;
    targets.emplace_back(target);
    PlayActions(_player.Get(), std::move(targets), card);
}

void TargetingSystem::PlayActions(Character* character, std::vector<engine::Ref<Character>> targets,
                                  const CardPtr& card)
{
    _actingCharacter = character;
    _targetedCharacters.clear();
    _targetedCharacters = std::move(targets);
    ModifyCardEffectByStatus(card);
}

void TargetingSystem::ModifyCardEffectByStatus(const CardPtr& card)
{
    Character* actor = _actingCharacter.Get();
    if (!actor) return;
    if (!card) {
        // Nothing to resolve: the actor must not be left acting, or the enemy's turn would never end.
        engine::Log::Error("TargetingSystem: an action without a card was played");
        actor->IsActing(false);
        return;
    }
    // A routine runs its first step as soon as it starts, and that step may lead to another play
    // that replaces the member list. Looping over a copy keeps this play's targets intact.
    const std::vector<engine::Ref<Character>> targets = _targetedCharacters;
    for (const engine::Ref<Character>& targetRef : targets) {
        Character* target = targetRef.Get();
        if (!target) continue;
        // Cloned for each target, so the shared card keeps its printed amounts and one target's
        // statuses do not alter what the next one receives.
        CardCopy copy = card->Clone();
        for (CardEffect& effect : copy->EffectList) {
            // The three summon adjustments are chained, each starting from the amount the one
            // before returned. Statuses come afterwards and so work on the summoned strength, the
            // actor's first and then the target's.
            int amount = actor->ProcessAttackSummon(effect.Type, effect.Amount);
            amount = actor->ProcessDefenseSummon(effect.Type, amount);
            amount = actor->ProcessStatusSummon(effect.Type, amount);
            effect = CardEffect(effect.Type, amount);
        }
        actor->ProcessStatuses(*copy, true);
        target->ProcessStatuses(*copy, false);
        StartRoutine(EffectOnTarget(targetRef, std::move(copy)));
    }
}

engine::Routine TargetingSystem::EffectOnTarget(engine::Ref<Character> target, CardCopy card)
{
    if (card->Type == CardType::None) {
        // A placeholder resolves to nothing, but an enemy waiting on it must still finish acting.
        if (auto* actor = _actingCharacter.Get()) actor->IsActing(false);
        co_return;
    }
    // Looked up at the first resolution and kept while the rig exists; a fight without one leaves
    // it empty, and attacks then deal their damage directly.
    if (!_enemyHair && !_enemies.empty())
        if (Enemy* first = _enemies.front().Get()) _enemyHair = first->GetEnemyHair();
    if (Player* player = _player.Get(); player && _actingCharacter.Get() == player) {
        if (auto* progression = Progression::ProgressionSystem::Instance.Get()) progression->IncreaseTotalCardsUsed();
        AnalyticsEvents::CardPlayed(card->Name);
    }

    // A later play may replace the system's actor while this one still resolves.
    const engine::Ref<Character> actor = _actingCharacter;
    for (size_t i = 0; i < card->EffectList.size(); ++i) {
        Character* a = actor.Get();
        Character* t = target.Get();
        // Checked again for each effect, since either character may have gone during the waits of
        // the previous one.
        if (!a || !t) co_return;
        if (Resolve(card->EffectList[i], *a, *t)) {
            // The enemy's blow lands when its lunge arrives; a hair that never gets there (no
            // animation, a skipped state) lands it after a while, so no damage is ever lost.
            const double limit = engine::Time::RealTimeD() + BlowWaitLimit;
            co_await engine::WaitWhile([this, limit] {
                const auto* hair = _enemyHair.Get();
                return hair && hair->HasPendingBlow() && engine::Time::RealTimeD() < limit;
            });
            // Does nothing if the animation has already landed the blow, because the rig empties
            // its pending blow before running it.
            if (auto* hair = _enemyHair.Get()) hair->LandPendingBlow();
        }
        // The Refs live in this routine's frame; the predicate reads them through pointers.
        co_await engine::WaitWhile([pa = &actor, pt = &target] {
            const Character* actorNow = pa->Get();
            const Character* targetNow = pt->Get();
            return (actorNow && actorNow->IsAnimating()) || (targetNow && targetNow->IsAnimating());
        });
        // Paced in real time after every effect, the last included: a card with three effects
        // takes at least 1.5 s.
        co_await engine::WaitForSecondsRealtime(0.5f);
    }
    if (auto* a = actor.Get()) a->IsActing(false);
}

// Applies one effect and returns true only when it left a blow pending that the caller must wait
// for. Attack, Burn, Paralysis, Weak and Vulnerable strike the target, while Block, Heal,
// DelayedHeal, Rinse, Spikes and the damage of Recoil go to the actor.
bool TargetingSystem::Resolve(const CardEffect& effect, Character& actor, Character& target)
{
    const int amount = effect.Amount;
    Player* player = _player.Get();
    const bool targetIsPlayer = player && &target == player;
    const bool actorIsPlayer = player && &actor == player;
    switch (effect.Type) {
    case EffectType::None: break;
    case EffectType::Recoil:
        target.PlayStatus(EffectType::Recoil);
        actor.TakeDamage(amount, EffectType::Recoil);
        break;
    case EffectType::DelayedHeal: actor.ApplyStatus(EffectType::DelayedHeal, amount); break;
    case EffectType::Attack:
        if (auto* hair = targetIsPlayer ? _enemyHair.Get() : nullptr) {
            hair->SetDamageAmount(amount, EffectType::Attack);
            engine::Ref<Character> victim = &target;
            // Holds a Ref and not the reference itself, because the blow lands later and the
            // victim may no longer exist by then.
            hair->SetPendingBlow([victim, amount] {
                if (auto* v = victim.Get()) v->TakeDamage(amount, EffectType::Attack);
            });
            // Started after the damage and the blow are set, since the animation's event reads
            // both.
            actor.PlayAttackAnimation();
            return true;
        }
        actor.PlayAttackAnimation();
        // Reached when the player attacks or there is no hair rig: no event will land the blow, so
        // the damage is dealt now.
        target.TakeDamage(amount, EffectType::Attack);
        break;
    case EffectType::Block:
        actor.PlayStatus(EffectType::Block);
        actor.ApplyStatus(EffectType::Block, amount);
        break;
    case EffectType::Heal: actor.Heal(amount); break;
    case EffectType::Rinse: actor.Rinse(amount); break;
    case EffectType::Burn:
    case EffectType::Paralysis:
    case EffectType::Weak:
    case EffectType::Vulnerable:
        // A status carries no damage, so 0 replaces any amount left from an earlier attack and the
        // player's reaction is told 0.
        if (targetIsPlayer)
            if (auto* hair = _enemyHair.Get()) hair->SetDamageAmount(0, effect.Type);
        actor.PlayStatus(effect.Type);
        target.ApplyStatus(effect.Type, amount);
        break;
    case EffectType::Spikes:
        if (actorIsPlayer) engine::Log::Info("Oh noooo");
        actor.PlayStatus(EffectType::Spikes);
        actor.ApplyStatus(EffectType::Spikes, amount);
        break;
    case EffectType::Summon_Attack:
    case EffectType::Summon_Defense:
    case EffectType::Summon_Status:
    case EffectType::Summon_None:
        // Only announces the summon; the demon's strength changes when Player::ChangeSummon is
        // called with the score already set.
        if (actorIsPlayer) CombatantEvents::Raise(player, CombatantChange::Kind::Summons, 0, effect.Type);
        break;
    case EffectType::Draw:
        // One card is added per point, so an amount of zero or less draws nothing.
        for (int i = 0; i < amount; ++i) _links.Hand->AddCard();
        break;
    default:
        // An unknown kind is logged and skipped; the card's remaining effects still resolve.
        engine::Log::Error("TargetingSystem: unknown effect kind " + std::to_string(static_cast<int>(effect.Type)));
        break;
    }
    return false;
}

} // namespace Quorvane::Combat::CharacterSystem
