// The player's animator: summon variants of attack, guard, heal and status while a demon of the
// matching kind has been called, every trigger cleared 0.05 s after it is set so requests the state
// machine has not used do not pile up, and the present demon's action pose. It is also the entry
// point of the summon sequence (PlaySummon): it locks the hand and starts the rune minigame, whose
// score the demon's SummonAnimator then turns into the summon.
#pragma once
#include "cards/EffectType.h"
#include "combat_ui/animation/CharacterAnimator.h"
#include "core/Wiring.h"

namespace Quorvane::Scenes {
class SummonBuilder;
}
namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Combat {
class SummonAnimator;
}
namespace Quorvane {
class MinigameManager;
}

namespace Quorvane::Combat::CharacterSystem::Animation {

class PlayerAnimation : public CharacterAnimator {
    QV_WIRED
    friend class ::Quorvane::Scenes::SummonBuilder;

public:
    // Throws std::invalid_argument for a value outside AnimationTriggers; nothing is set then.
    void PlayAnimation(AnimationTriggers trigger) override;

    // Starts the summon of this kind (one of the four summon kinds). Summon_None with no demon
    // present does nothing at all; with one present it sends it away at once.
    void PlaySummon(Quorvane::Deck::Card::EffectType summonType);

    Quorvane::Deck::Card::EffectType SummonPose() const { return _summonPose; }

protected:
    std::string StringFromTriggerEnum(AnimationTriggers trigger) override;

private:
    engine::Routine ResetTriggerAfter(std::string name);

    engine::Ref<Quorvane::Deck::Card::HandManager> _handManager;
    engine::Ref<Quorvane::Combat::SummonAnimator> _summonAnimator;
    engine::Ref<Quorvane::MinigameManager> _minigameManager;
    Quorvane::Deck::Card::EffectType _summonPose = Quorvane::Deck::Card::EffectType::Summon_None;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
