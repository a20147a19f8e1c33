// The player's animator: summon variants of attack, guard, heal and status while a demon of the
// matching kind has been called, and every trigger cleared 0.05 s after it is set so requests the
// state machine has not used do not pile up. Also the entry point of the summon sequence.
#pragma once
#include "cards/EffectType.h"
#include "combat_ui/animation/CharacterAnimator.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

class PlayerAnimation : public CharacterAnimator {
public:
    // Throws std::invalid_argument for a value outside AnimationTriggers; nothing is set then.
    void PlayAnimation(AnimationTriggers trigger) override;

    // Starts the summon of this kind (one of the four summon kinds).
    void PlaySummon(Quorvane::Deck::Card::EffectType summonType);

    Quorvane::Deck::Card::EffectType SummonPose() const { return _summonPose; }

protected:
    std::string StringFromTriggerEnum(AnimationTriggers trigger) override;

private:
    engine::Routine ResetTriggerAfter(std::string name);

    Quorvane::Deck::Card::EffectType _summonPose = Quorvane::Deck::Card::EffectType::Summon_None;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
