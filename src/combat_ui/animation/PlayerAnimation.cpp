#include "combat_ui/animation/PlayerAnimation.h"

#include <stdexcept>

namespace Quorvane::Combat::CharacterSystem::Animation {

using Quorvane::Deck::Card::EffectType;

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
    const std::string name = StringFromTriggerEnum(trigger);
    SetTrigger(name);
    // The present demon's action pose answers here once the summon sequence is in.
    StartRoutine(ResetTriggerAfter(name));
}

engine::Routine PlayerAnimation::ResetTriggerAfter(std::string name)
{
    co_await engine::WaitForSeconds(0.05f);
    ResetTrigger(name);
}

void PlayerAnimation::PlaySummon(EffectType summonType)
{
    // The rune minigame and the demon's entrance join here with the summon sequence; what the
    // player's own animations follow is already the summoned kind.
    _summonPose = summonType;
}

} // namespace Quorvane::Combat::CharacterSystem::Animation
