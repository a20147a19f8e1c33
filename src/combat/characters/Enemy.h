// The enemy combatant: a client in a salon chair whose hair rig carries its animations.
//
// Built so far: the Character behaviour with the enemy's own status rule (every status it receives
// ticks on the enemy's schedule) and the hair rig the resolution system reads. Set-up from the
// definition, the entrance and exit, the intent and the action cycle join with the turn loop.
#pragma once
#include "combat/characters/Character.h"

namespace Quorvane::Combat::CharacterSystem {

class EnemyHair;

class Enemy : public Character {
public:
    // As the base, then the status is marked as on the enemy.
    void ApplyStatus(EffectType status, int amount) override;

    EnemyHair* GetEnemyHair() const;

    int Level = 0;

    void OnUpkeep(Action callback) override;
    // The turn loop never asks the enemy to play in the player's Play phase.
    void OnPlay(Action callback) override;
    void OnEndStep(Action callback) override;
    void OnEnemyTurn(Action callback) override;
    void OnVictory(Action callback) override;
    void OnDefeat(Action callback) override;

private:
    engine::Ref<EnemyHair> _hairRig;
};

} // namespace Quorvane::Combat::CharacterSystem
