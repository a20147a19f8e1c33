/*
 * Turns requests into trigger names and attaches the hair object whose state machine receives
 * them. Requests made before InstantiateHair are recorded by the base class but not replayed to
 * the state machine that arrives later.
 */
#include "combat_ui/animation/EnemyAnimation.h"

#include "combat/characters/EnemyHair.h"
#include "engine/core/Log.h"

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

EnemyHair* EnemyAnimation::InstantiateHair(const engine::Template& hairPrefab)
{
    engine::GameObject* hair = engine::Instantiate(hairPrefab, transform().position());
    hair->transform().SetRotation(0.f);
    hair->transform().SetParent(gameObject(), true);
    // Written after the reparenting, so the local scale ends at 1 whatever the template or
    // SetParent left there.
    hair->transform().localScale = {1.f, 1.f, 1.f};
    auto* rig = hair->GetComponent<EnemyHair>();
    if (!rig) engine::Log::Error("The hair template \"" + hairPrefab.name + "\" has no EnemyHair");
    // From now on the enemy's triggers drive the hair's state machine.
    if (rig && rig->HairAnimator())
        CharAnimator = rig->HairAnimator();
    else
        CharAnimator = hair->GetComponentInChildren<engine::Animator>(true);
    return rig;
}

} // namespace Quorvane::Combat::CharacterSystem::Animation
