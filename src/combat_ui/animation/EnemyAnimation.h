// The enemy's animator: maps the requests onto the hair rig's smaller set of triggers. It never
// clears a trigger and never fails: anything beyond the five combat triggers is "Idle".
#pragma once
#include "combat_ui/animation/CharacterAnimator.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

class EnemyAnimation : public CharacterAnimator {
public:
    void PlayAnimation(AnimationTriggers trigger) override;

protected:
    std::string StringFromTriggerEnum(AnimationTriggers trigger) override;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
