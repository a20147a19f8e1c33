// Base of the combatants' animators: turns AnimationTriggers into named triggers of a state machine.
//
// The engine's animator state machines are not in yet, so the trigger parameters live here for now:
// which triggers are set (until reset) and, for the fight log and the tests, the names set so far.
// When the state machines arrive, SetTrigger/ResetTrigger forward to CharAnimator and nothing above
// them changes.
#pragma once
#include <cstddef>
#include <deque>
#include <set>
#include <string>

#include "combat_ui/animation/AnimationTriggers.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

class CharacterAnimator : public engine::Component {
public:
    virtual void PlayAnimation(AnimationTriggers trigger) = 0;

    // Trigger names set so far, oldest first; the last HistoryLimit are kept.
    const std::deque<std::string>& TriggerHistory() const { return _history; }
    bool IsTriggerSet(const std::string& name) const { return _setTriggers.count(name) != 0; }
    static constexpr std::size_t HistoryLimit = 64;

protected:
    virtual std::string StringFromTriggerEnum(AnimationTriggers trigger) = 0;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

private:
    std::set<std::string> _setTriggers;
    std::deque<std::string> _history;
};

} // namespace Quorvane::Combat::CharacterSystem::Animation
