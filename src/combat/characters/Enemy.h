// The enemy combatant: a client in a salon chair whose hair rig carries its animations. It is made
// from its definition at the run's level, announces its next action at every upkeep, performs its
// fixed, repeating list of actions through the resolution system, and plays an entrance and an exit.
//
// Index: set-up · entrance and exit · phases · statuses · scene links.
#pragma once
#include <string>
#include <vector>

#include "cards/CardScriptable.h"
#include "combat/characters/Character.h"
#include "combat/characters/EnemyScriptable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"

namespace engine {
class CanvasGroup;
}
namespace Quorvane::Combat {
class CombatManager;
}

namespace Quorvane::Combat::CharacterSystem {

class EnemyHair;
class TargetingSystem;

class Enemy : public Character {
public:
    struct Links {
        PresentationLinks Presentation;
        // Looked for in the scene when the enemy starts without it: the enemy is made from its
        // template when the fight begins, after the scene was built.
        engine::Ref<TargetingSystem> Targeting;
        // The client in the chair, and the group of its widgets that fades in and out with its hair:
        // optional, as the Presentation (a rules-only fight has no pictures).
        engine::Ref<engine::SpriteRenderer> Figure;
        engine::Ref<engine::SpriteRenderer> Chair;
        engine::Ref<engine::SpriteRenderer> ChairArm;
        engine::Ref<engine::CanvasGroup> Hud;
    };
    void Wire(Links links)
    {
        WirePresentation(links.Presentation);
        _links = std::move(links);
    }

    using CardPtr = Quorvane::Deck::Card::CardPtr;

    // ---- set-up --------------------------------------------------------------------------------
    // Takes the definition at the run's current enemy level (0 without a run), its health and its
    // actions, and starts the entrance. A level the definition lacks is logged and the nearest one
    // used, so a damaged catalogue costs the fight its balance, not the game.
    void SetEnemy(const EnemyPtr& enemyScriptable);
    EnemyHair* GetEnemyHair() const;
    // The client's name beside its intent, shown or hidden (told to the listeners: the name's label).
    void ShowName(bool shown);

    // ---- entrance and exit -----------------------------------------------------------------------
    // The entrance: 2.5 s of real time from the "before" picture to the fight, with the hand hidden.
    static constexpr float EntranceSeconds = 2.5f;
    // The exit after a won fight; the combat setup runs it.
    engine::Routine EndAnimation();
    // The chair, the enemy's picture and the chair arm, in this order, for the end screen.
    std::vector<engine::SpriteRenderer*> GetEnemyInChair() const;
    // Fades the health bar's group and every hair picture to `endValue`; the hair takes `color`
    // (with its own alpha tweened) first.
    void TweenHair(engine::CanvasGroup* healthBar, float endValue, engine::Color color, float duration,
                   engine::Ease ease);

    // ---- phases --------------------------------------------------------------------------------
    void OnUpkeep(Action callback) override;
    // The intent of the coming turn: its picture over the client and its pop-up's text.
    void ShowIntent();
    // A stored turn's start comes back: the action the enemy performs next.
    void RestoreNextAction(int actionIndex);
    // The turn loop never asks the enemy to play in the player's Play phase.
    void OnPlay(Action callback) override;
    void OnEndStep(Action callback) override;
    // A paralysed enemy loses this turn's action; the cycle moves on all the same.
    void OnEnemyTurn(Action callback) override;
    void OnVictory(Action callback) override;
    void OnDefeat(Action callback) override;

    // ---- statuses ------------------------------------------------------------------------------
    // As the base, then the status is marked as on the enemy (it ticks on the enemy's schedule).
    void ApplyStatus(EffectType status, int amount) override;

    // ---- reading -------------------------------------------------------------------------------
    int Level = 0;
    const EnemyPtr& Scriptable() const { return _scriptable; }
    const std::vector<CardPtr>& Actions() const { return _actions; }
    // The client's turns from now on, in order and over again, beginning with the first.
    void SetActions(std::vector<CardPtr> actions);
    int ActionIndex() const { return _actionIndex; }
    // The action the enemy performs in its coming turn; empty without actions.
    CardPtr NextAction() const;

private:
    Links _links;
    engine::Routine Entrance();
    void SetCombatAnimating(bool value);
    // The picture's alpha, faded in real time.
    void FadePicture(float endValue, float duration, engine::Ease ease);

    EnemyPtr _scriptable;
    engine::Ref<EnemyHair> _hairRig;
    std::vector<CardPtr> _actions;
    int _actionIndex = 0;
    engine::Ref<Quorvane::Combat::CombatManager> _combatManager;
};

} // namespace Quorvane::Combat::CharacterSystem
