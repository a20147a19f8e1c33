/*
 * Records trigger requests and forwards them to the state machine when there is one.
 */
#include "combat_ui/animation/CharacterAnimator.h"

namespace Quorvane::Combat::CharacterSystem::Animation {

void CharacterAnimator::SetTrigger(const std::string& name)
{
    _setTriggers.insert(name);
    _history.push_back(name);
    // The 65th name pushes out the oldest. _setTriggers is not trimmed with it; a name leaves that
    // set through ResetTrigger.
    if (_history.size() > HistoryLimit) _history.pop_front();
    if (engine::Animator* a = CharAnimator.Get()) a->SetTrigger(name);
}

void CharacterAnimator::ResetTrigger(const std::string& name)
{
    _setTriggers.erase(name);
    if (engine::Animator* a = CharAnimator.Get()) a->ResetTrigger(name);
}

} // namespace Quorvane::Combat::CharacterSystem::Animation
