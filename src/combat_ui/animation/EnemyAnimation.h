// The enemy's animator: maps the requests onto the hair rig's smaller set of triggers. It never
// clears a trigger and never fails: anything beyond the five combat triggers is "Idle". Its state
// machine is the hair's, so it has none until InstantiateHair has run.
#pragma once
#include "combat_ui/animation/CharacterAnimator.h"

namespace Quorvane::Combat::CharacterSystem {
class EnemyHair;
}

namespace Quorvane::Combat::CharacterSystem::Animation {

class EnemyAnimation : public CharacterAnimator {
public:
    void PlayAnimation(AnimationTriggers trigger) override;

    // Makes the hair from its template at this object's place (upright, scale 1, as a child) and
    // drives its animator from then on. The hair's EnemyHair, or nullptr (logged) if it has none.
    EnemyHair* InstantiateHair(const engine::Template& hairPrefab);

protected:
    std::string StringFromTriggerEnum(AnimationTriggers trigger) override;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
