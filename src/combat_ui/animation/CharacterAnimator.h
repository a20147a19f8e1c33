// Base of the combatants' animators: turns AnimationTriggers into named triggers of a state machine.
//
// The triggers go to CharAnimator, the engine's state machine (loaded from assets/animators/). The
// requests themselves are kept here too — which names are set and not yet reset, and the names set
// so far — for the fight log and the tests; a combatant without a state machine still records them.
#pragma once
#include <cstddef>
#include <deque>
#include <set>
#include <string>

#include "combat_ui/animation/AnimationTriggers.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

class CharacterAnimator : public engine::Component {
public:
    // The state machine that receives the triggers (the player's is wired by the scene, the enemy's
    // comes with its hair); none records the triggers only.
    engine::Animator* StateMachine() const { return CharAnimator.Get(); }

    virtual void PlayAnimation(AnimationTriggers trigger) = 0;

    // Trigger names set so far, oldest first; the last HistoryLimit are kept.
    const std::deque<std::string>& TriggerHistory() const { return _history; }
    // Set by a request and not reset since (the state machine may have used it already).
    bool IsTriggerSet(const std::string& name) const { return _setTriggers.count(name) != 0; }
    static constexpr std::size_t HistoryLimit = 64;

protected:
    engine::Ref<engine::Animator> CharAnimator;
    virtual std::string StringFromTriggerEnum(AnimationTriggers trigger) = 0;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

private:
    std::set<std::string> _setTriggers;
    std::deque<std::string> _history;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
