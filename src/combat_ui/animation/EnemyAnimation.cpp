#include "combat_ui/animation/EnemyAnimation.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

std::string EnemyAnimation::StringFromTriggerEnum(AnimationTriggers trigger)
{
    switch (trigger) {
    case AnimationTriggers::Attack: return "Attack";
    case AnimationTriggers::Guard: return "Guard";
    case AnimationTriggers::Heal: return "Heal";
    case AnimationTriggers::Hurt: return "Hurt";
    case AnimationTriggers::Status: return "Status";
    default: return "Idle";
    }
}

void EnemyAnimation::PlayAnimation(AnimationTriggers trigger) { SetTrigger(StringFromTriggerEnum(trigger)); }

} // namespace Quorvane::Combat::CharacterSystem::Animation
