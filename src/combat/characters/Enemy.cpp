/*
 * Sets up the enemy's level, plays its entrance and exit, and answers the turn loop phase by
 * phase. SetEnemy loads the actions and health before starting the entrance, which keeps the
 * combat setup marked as animating until the figure stands. The actions are played in a cycle
 * through one index: the upkeep shows the action at that index and the enemy's turn plays the same
 * one before moving on, so the intent shown is the action that follows. The phase methods run
 * their callback before they return, even when an action has only been started.
 */
#include "combat/characters/Enemy.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "combat/CombatManager.h"
#include "combat/characters/CombatantEvents.h"
#include "combat/characters/EnemyHair.h"
#include "combat/characters/TargetingSystem.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Combat::CharacterSystem {

namespace {
float SpriteAlpha(const engine::SpriteRenderer* sr) { return sr ? sr->color.a : 0.f; }
} // namespace

// ---- set-up --------------------------------------------------------------------------------------

void Enemy::SetEnemy(const EnemyPtr& enemyScriptable)
{
    _combatManager = engine::FindObjectOfType<Quorvane::Combat::CombatManager>();
    if (!_links.Targeting) _links.Targeting = engine::FindObjectOfType<TargetingSystem>();
    _isPlayer = false;
    _scriptable = enemyScriptable;
    // Told before the definition is checked, so a listener can meet a null one here.
    CombatantEvents::Raise(this, CombatantChange::Kind::ClientChosen);
    if (!_scriptable || _scriptable->EnemyLevels.empty()) {
        engine::Log::Error("Enemy: a fight was set up without an enemy definition or its levels");
        _actions.clear();
        _actionIndex = 0;
        return;
    }
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    Level = progression ? progression->CurrentEnemyLevel() : 0;
    const int last = static_cast<int>(_scriptable->EnemyLevels.size()) - 1;
    if (Level < 0 || Level > last) {
        engine::Log::Error("Enemy: " + _scriptable->AssetName + " has no level " + std::to_string(Level));
        // With three levels, a stored level of 5 becomes 2, and the corrected value stays in Level
        // for later readers.
        Level = std::clamp(Level, 0, last);
    }
    const EnemyDifficulty& level = _scriptable->EnemyLevels[static_cast<size_t>(Level)];
    SetActions(level.EnemyTurns);
    SetMaximumHealth(level.StartingHealth);
    // Started last: the entrance reads _scriptable without a check and relies on the early return
    // above.
    StartRoutine(Entrance());
}

void Enemy::ShowName(bool shown) { CombatantEvents::Raise(this, CombatantChange::Kind::NameShown, shown ? 1 : 0); }

void Enemy::SetActions(std::vector<CardPtr> actions)
{
    _actions = std::move(actions);
    // The cycle starts over, so a stored index has to be restored after this call, not before.
    _actionIndex = 0;
}

EnemyHair* Enemy::GetEnemyHair() const { return _hairRig.Get(); }

Enemy::CardPtr Enemy::NextAction() const
{
    if (_actions.empty()) return nullptr;
    return _actions[static_cast<size_t>(_actionIndex) % _actions.size()];
}

// ---- entrance and exit ---------------------------------------------------------------------------

void Enemy::SetCombatAnimating(bool value)
{
    if (auto* combat = _combatManager.Get()) combat->IsEnemyAnimating(value);
}

void Enemy::FadePicture(float endValue, float duration, engine::Ease ease)
{
    engine::SpriteRenderer* sr = _links.Figure.Get();
    if (!sr) return;
    // Unscaled time matches the realtime waits of the routines below, so fade and wait stay in
    // step when the game's time scale changes. The renderer is the tween's target, which is what
    // lets KillAll find it.
    engine::Tween::To(
        sr, [sr] { return sr->color.a; }, [sr](float a) { sr->color.a = a; }, endValue, duration)
        .SetEase(ease)
        .SetUnscaled(true);
}

// Takes 2.5 seconds: 1.5 with the first picture, 0.5 to fade it out and 0.5 to fade in the second.
// The links are fetched again after each wait, since an object may be gone by then.
engine::Routine Enemy::Entrance()
{
    const engine::Ease ease = engine::Ease::OutCirc;
    const float unit = 0.5f;
    SetCombatAnimating(true);
    if (auto* sr = _links.Figure.Get()) {
        engine::TweenManager::KillAll(sr);
        sr->sprite = _scriptable->EnemyBeforeSprite;
    }
    if (auto* group = _links.Hud.Get()) group->alpha = 0.f;
    co_await engine::WaitForSecondsRealtime(1.5f);

    FadePicture(0.f, unit, ease);
    co_await engine::WaitForSecondsRealtime(unit);

    // Swapped while the figure is fully transparent, so the change of picture is not seen.
    if (auto* sr = _links.Figure.Get()) sr->sprite = _scriptable->EnemySprite;
    // Its show makes the hair under the client (on its animator), which from now on carries the
    // client's animations and lands its blows.
    CombatantEvents::Raise(this, CombatantChange::Kind::Arrives);
    // Must follow the Arrives event: listeners are called at once, and the hair does not exist
    // until one of them has made it.
    _hairRig = gameObject()->GetComponentInChildren<EnemyHair>(true);
    TweenHair(_links.Hud.Get(), 1.f, engine::Color::White().WithAlpha(0.f), unit, ease);
    FadePicture(1.f, unit, ease);
    co_await engine::WaitForSecondsRealtime(unit);

    // The hand is let go before Ready is told and the end-turn button is activated, so whoever
    // reacts to either finds the entrance over.
    SetCombatAnimating(false);
    CombatantEvents::Raise(this, CombatantChange::Kind::Ready);
    if (auto* combat = _combatManager.Get()) combat->ActivateEndTurnButton();
}

engine::Routine Enemy::EndAnimation()
{
    const engine::Ease ease = engine::Ease::OutCirc;
    const float unit = 0.75f;
    SetCombatAnimating(true);
    if (auto* sr = _links.Figure.Get()) engine::TweenManager::KillAll(sr);
    TweenHair(_links.Hud.Get(), 0.f, engine::Color::White().WithAlpha(0.f), unit, ease);
    FadePicture(0.f, unit, ease);
    co_await engine::WaitForSecondsRealtime(unit);

    // The same swap at zero alpha as in the entrance. Only the figure comes back afterwards; the
    // health bar and hair stay hidden.
    if (auto* sr = _links.Figure.Get()) sr->sprite = _scriptable ? _scriptable->EnemyAfterSprite : nullptr;
    FadePicture(1.f, unit, ease);
    co_await engine::WaitForSecondsRealtime(unit);

    SetCombatAnimating(false);
}

std::vector<engine::SpriteRenderer*> Enemy::GetEnemyInChair() const
{
    // The order is chair, figure, arm, and an entry is null when its link is not set, so callers
    // have to check each one.
    return {_links.Chair.Get(), _links.Figure.Get(), _links.ChairArm.Get()};
}

void Enemy::TweenHair(engine::CanvasGroup* healthBar, float endValue, engine::Color color, float duration,
                      engine::Ease ease)
{
    if (healthBar) {
        // An older fade still running on the bar would write the same alpha and fight the new one.
        engine::TweenManager::KillAll(healthBar);
        engine::Tween::To(
            healthBar, [healthBar] { return healthBar->alpha; }, [healthBar](float a) { healthBar->alpha = a; },
            endValue, duration)
            .SetEase(ease)
            .SetUnscaled(true);
    }
    EnemyHair* hair = _hairRig.Get();
    if (!hair) return;
    for (const engine::Ref<engine::SpriteRenderer>& ref : hair->HairSpriteRenderers()) {
        engine::SpriteRenderer* sr = ref.Get();
        if (!sr) continue;
        // The colour applies at once and the fade starts from its alpha. With alpha 0, the
        // entrance raises the hair from nothing to 1, while the exit hides it immediately.
        sr->color = color;
        engine::Tween::To(
            sr, [sr] { return SpriteAlpha(sr); }, [sr](float a) { sr->color.a = a; }, endValue, duration)
            .SetEase(ease)
            .SetUnscaled(true);
    }
}

// ---- phases --------------------------------------------------------------------------------------

void Enemy::OnUpkeep(Action callback)
{
    TickUpkeep();
    ShowIntent();
    callback();
}

void Enemy::ShowIntent()
{
    CardPtr action = NextAction();
    if (!action) return;
    CombatantEvents::Raise({.Who = this, .What = CombatantChange::Kind::IntentShown, .Action = std::move(action)});
}

void Enemy::RestoreNextAction(int actionIndex)
{
    // With three actions, a stored 7 becomes 2. The empty list is handled apart because clamp
    // would get an upper bound of -1, below its lower one.
    _actionIndex = _actions.empty() ? 0 : std::clamp(actionIndex, 0, static_cast<int>(_actions.size()) - 1);
}

void Enemy::OnPlay(Action) { throw std::logic_error("The method or operation is not implemented."); }

void Enemy::OnEndStep(Action callback)
{
    // Guard gained in the enemy's own turn has by now stood through the player's next play phase,
    // and ends here.
    ResetGuard();
    TickEndStep();
    callback();
}

void Enemy::OnEnemyTurn(Action callback)
{
    // Raised before the action starts. The branches that play nothing lower it again here; when an
    // action is handed over, it is still for the resolution to finish, and this method does not
    // lower it.
    IsActing(true);
    if (_isParalyzed) {
        // Paralysis costs one turn and is used up by it.
        isParalyzed(false);
        IsActing(false);
    } else if (CardPtr action = NextAction(); action && _links.Targeting) {
        _links.Targeting->PlayEnemyActions(this, action);
    } else {
        // Nothing to perform must not leave the turn loop waiting for the action to resolve.
        engine::Log::Error("Enemy: no action or no resolution system for the enemy's turn");
        IsActing(false);
    }
    // Moves on after a paralysed turn too, so the action shown for that turn is skipped rather
    // than postponed. With three actions, index 2 wraps to 0.
    if (!_actions.empty()) _actionIndex = (_actionIndex + 1) % static_cast<int>(_actions.size());
    callback();
}

void Enemy::OnVictory(Action callback)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::Victory);
    callback();
}

void Enemy::OnDefeat(Action callback)
{
    CombatantEvents::Raise(this, CombatantChange::Kind::Defeat);
    callback();
}

// ---- statuses ------------------------------------------------------------------------------------

void Enemy::ApplyStatus(EffectType status, int amount)
{
    Character::ApplyStatus(status, amount);
    // Looked up again because the base call drops a status left at 0 or less, in which case there
    // is nothing to mark.
    if (auto* applied = FindStatus(status)) applied->IsOnEnemy = true;
}

} // namespace Quorvane::Combat::CharacterSystem
