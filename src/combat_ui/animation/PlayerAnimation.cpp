/*
 * Plays the player's animations and starts the summon sequence. PlayAnimation picks a trigger name
 * from the request and the current summon pose, passes the request to the demon as well, and
 * clears the trigger shortly after. PlaySummon takes the hand and the deck button out of use, then
 * either dismisses the demon or starts a minigame whose score is passed to the demon.
 */
#include "combat_ui/animation/PlayerAnimation.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "hand/DisplayDeckManager.h"
#include "hand/HandManager.h"
#include "summon/MinigameManager.h"
#include "summon/SummonAnimator.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

using Quorvane::Deck::Card::EffectType;

// The summon pose replaces some names: under Summon_Defense both Guard and Heal give
// "SummonDefense", while Attack stays "Attack". Each enumerator returns, so the throw is reached
// only by a value outside the enum.
std::string PlayerAnimation::StringFromTriggerEnum(AnimationTriggers trigger)
{
    switch (trigger) {
    case AnimationTriggers::Attack: return _summonPose == EffectType::Summon_Attack ? "SummonAttack" : "Attack";
    case AnimationTriggers::Guard: return _summonPose == EffectType::Summon_Defense ? "SummonDefense" : "Guard";
    case AnimationTriggers::Heal: return _summonPose == EffectType::Summon_Defense ? "SummonDefense" : "Heal";
    case AnimationTriggers::Hurt: return "Hurt";
    case AnimationTriggers::Status: return _summonPose == EffectType::Summon_Status ? "SummonStatus" : "Status";
    case AnimationTriggers::Idle: return "Idle";
    case AnimationTriggers::Thinking: return "Thinking";
    case AnimationTriggers::Victory: return "Victory";
    case AnimationTriggers::Defeat: return "Defeat";
    case AnimationTriggers::Summon: return "Summon";
    case AnimationTriggers::Dismiss: return "Dismiss";
    }
    throw std::invalid_argument("");
}

void PlayerAnimation::PlayAnimation(AnimationTriggers trigger)
{
    // The name is worked out once and handed to the reset, so the trigger that was set is the one
    // cleared even if the pose changes during the wait.
    const std::string name = StringFromTriggerEnum(trigger);
    SetTrigger(name);
    if (auto* summon = _links.Demon.Get()) summon->PlayActionPose(trigger);
    StartRoutine(ResetTriggerAfter(name));
}

// Takes the name by value because the coroutine resumes after the caller's string is gone.
engine::Routine PlayerAnimation::ResetTriggerAfter(std::string name)
{
    co_await engine::WaitForSeconds(0.05f);
    ResetTrigger(name);
}

void PlayerAnimation::PlaySummon(EffectType summonType)
{
    Quorvane::Combat::SummonAnimator* summon = _links.Demon.Get();
    // Returns before the hand or the button is touched when there is nothing to dismiss. Past this
    // line Summon_None implies a non-null summon, which the Dismiss call below relies on.
    if (summonType == EffectType::Summon_None && !(summon && summon->isSummonActive())) return;

    auto* deckViewer = DisplayDeckManager::Instance.Get();
    auto* hand = _links.Hand.Get();
    if (deckViewer) deckViewer->DisplayButtonActive(false);
    if (hand) hand->SetAnimationInProgress(true, summon); // the summon sequence holds the hand
    SetSummonPose(summonType);

    if (summonType == EffectType::Summon_None) {
        summon->Dismiss(); // no sequence runs, so this gives the hand back at once
        return;
    }
    Quorvane::MinigameManager* minigame = _links.Minigame.Get();
    if (!minigame || !summon) {
        // A fight without its minigame layer cannot summon; keep the fight playable.
        engine::Log::Error("A summon was played, but the fight has no minigame or demon");
        // Undoes the two holds taken above, since no sequence will start that could release them.
        if (hand) hand->SetAnimationInProgress(false, summon);
        if (deckViewer) deckViewer->DisplayButtonActive(true);
        return;
    }
    // The score arrives in a callback that may outlive the demon, so the lambdas hold this
    // reference and check it instead of keeping the raw pointer.
    engine::Ref<Quorvane::Combat::SummonAnimator> demon = summon;
    switch (summonType) {
    case EffectType::Summon_Attack:
        minigame->BeginMinigame(summonType, [demon](int score) {
            if (auto* d = demon.Get()) d->AttackSummon(score);
        });
        break;
    case EffectType::Summon_Defense:
        minigame->BeginMinigame(summonType, [demon](int score) {
            if (auto* d = demon.Get()) d->DefendSummon(score);
        });
        break;
    case EffectType::Summon_Status:
        minigame->BeginMinigame(summonType, [demon](int score) {
            if (auto* d = demon.Get()) d->StatusSummon(score);
        });
        break;
    default: break; // the resolution system passes only the four summon kinds
    }
}

} // namespace Quorvane::Combat::CharacterSystem::Animation
