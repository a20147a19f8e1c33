// The summon sequence, on the demon's scene object (which carries the demon's animator and sprite).
// When the rune minigame reports its score it zooms the camera in, sends away the demon that is
// present, brings in the new one (the moment the player's benefit and drawback change and the hand's
// texts are re-coloured), gives the hand back and zooms out again. While a demon is present it
// strikes its action pose whenever the player plays an animation of its kind.
//
// What a caller must know:
// - The hand stays locked from PlayerAnimation::PlaySummon until the new demon has entered and its
//   animation has played; at most one sequence holds the hand at a time because of that. The zoom out runs
//   with the hand already back, so a card may be played (even another pose card) before it ends.
// - IsDismissingAndSummoning holds from the dismiss of a present demon until the hand is given back.
// - Every wait here is real (unscaled) time, except the zooms, which wait for their tweens.
// - The score reaches the player before the old demon leaves; during the dismiss step the player
//   has no summon (benefit and drawback 0) and takes the new values only when the demon enters.
// - A dismiss keeps the kind that left, so a matching player animation still swaps the departed
//   demon's picture for a second.
#pragma once
#include "cards/EffectType.h"
#include "combat_ui/animation/AnimationTriggers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "summon/Summon.h"

namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Combat::CharacterSystem {
class Player;
}
namespace Quorvane {
class MinigameManager;
}

namespace Quorvane::Combat {

class SummonAnimator : public engine::Component {
public:
    struct Links {
        engine::Ref<Deck::Card::HandManager> Hand;
        engine::Ref<MinigameManager> Minigame;
        engine::Ref<engine::Animator> Animator;
        engine::Ref<CharacterSystem::Player> Player;
        engine::Ref<engine::SpriteRenderer> Renderer;
        // The demon's pictures for each kind: at rest and in action.
        SummonPictures Pictures;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Minigame", _links.Minigame).Require("Animator", _links.Animator).Require("Renderer", _links.Renderer);
    }
    using EffectType = Deck::Card::EffectType;
    using AnimationTriggers = CharacterSystem::Animation::AnimationTriggers;

    // The minigame's score callbacks: each starts the sequence for its kind.
    void AttackSummon(int minigameScore);
    void DefendSummon(int minigameScore);
    void StatusSummon(int minigameScore);
    // Sends the present demon away.
    void Dismiss();
    // A stored turn's start comes back: its demon (if one was summoned) enters again, without the
    // rune, the zoom or a hold on the hand, and the player takes its strength for that score.
    void Restore(EffectType summonType, int minigameScore);
    // For every animation the player plays.
    void PlayActionPose(AnimationTriggers trigger);
    bool isSummonActive() const { return _isSummonActive; }

    EffectType SummonType() const { return _summonType; }
    const Summon* CurrentSummon() const { return _currentSummon; }
    bool IsDismissingAndSummoning() const { return _isDismissingAndSummoning; }
    engine::SpriteRenderer* Renderer() const { return _links.Renderer.Get(); }

    static int LeaveHash();
    static int EnterHash();

    // A sequence cut short by deactivation must not leave a dismiss-in-progress behind.
    void OnDisable() override;

private:
    Links _links;
    engine::Routine SummonDemon(EffectType demonType, int minigameScore);
    void Enter(EffectType summonType);
    // Enter's show: the demon's pose and its entrance.
    void ShowDemon(EffectType summonType);
    engine::Routine WaitForAnimation(float delay);
    engine::Routine PlayActionPoseIEnumerator();
    void ShowPose(const engine::SpritePtr& pose);
    void LockHand(bool locked);
    static void ShowDeckButton(bool shown);
    engine::SpritePtr PoseIcon(EffectType type) const;

    const Summon* _currentSummon = nullptr;
    EffectType _summonType = EffectType::None;
    bool _isDismissingAndSummoning = false;
    bool _isSummonActive = false;
};

} // namespace Quorvane::Combat
