// The player's animator: summon variants of attack, guard, heal and status while a demon of the
// matching kind has been called, every trigger cleared 0.05 s after it is set so requests the state
// machine has not used do not pile up, and the present demon's action pose. It is also the entry
// point of the summon sequence (PlaySummon): it locks the hand and starts the rune minigame, whose
// score the demon's SummonAnimator then turns into the summon.
#pragma once
#include "cards/EffectType.h"
#include "combat_ui/animation/CharacterAnimator.h"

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
public:
    // Optional: a player without a demon only plays its own poses (the rules' tests).
    struct Links {
        engine::Ref<Quorvane::Deck::Card::HandManager> Hand;
        engine::Ref<Quorvane::Combat::SummonAnimator> Demon;
        engine::Ref<Quorvane::MinigameManager> Minigame;
        engine::Ref<engine::Animator> StateMachine; // none in the rules' fights
    };
    void Wire(Links links)
    {
        CharAnimator = links.StateMachine;
        _links = std::move(links);
    }

    // Throws std::invalid_argument for a value outside AnimationTriggers; nothing is set then.
    void PlayAnimation(AnimationTriggers trigger) override;

    // Starts the summon of this kind (one of the four summon kinds). Summon_None with no demon
    // present does nothing at all; with one present it sends it away at once.
    void PlaySummon(Quorvane::Deck::Card::EffectType summonType);

    Quorvane::Deck::Card::EffectType SummonPose() const { return _summonPose; }
    // The pose the player holds while a demon of this kind is out: Attack, Guard, Heal and Status
    // play as its summon pose then. PlaySummon sets it.
    void SetSummonPose(Quorvane::Deck::Card::EffectType pose) { _summonPose = pose; }

protected:
    std::string StringFromTriggerEnum(AnimationTriggers trigger) override;

private:
    Links _links;
    engine::Routine ResetTriggerAfter(std::string name);

    Quorvane::Deck::Card::EffectType _summonPose = Quorvane::Deck::Card::EffectType::Summon_None;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
