// The player's side of a fight: a Character with mana to pay for cards, health that carries over
// from fight to fight (RunHealth), and the strength of the summoned demon.
//
// Built so far: set-up of mana and health, paying for cards, the summon change, and the reaction to
// the enemy's blow. The phase handlers, the run record and the end-turn glow join with the turn loop.
#pragma once
#include <array>

#include "cards/EffectType.h"
#include "combat/characters/Character.h"
#include "engine/render/Sprite.h"

namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Combat::CharacterSystem::Animation {
class PlayerAnimation;
}

namespace Quorvane::Combat::CharacterSystem {

class ManaUI;

class Player : public Character {
public:
    static constexpr int DefaultMaxHealth = 20;
    static constexpr int DefaultMaxMana = 3;

    // Set-up at the start of a fight.
    void Initialize();

    // The player's health between fights; -1 until known. It outlives the combat scene.
    static int RunHealth() { return _runHealth; }
    static void RunHealth(int value) { _runHealth = value; }

    // The summon sequence sets the score before it calls ChangeSummon.
    void SetMinigameScore(int minigameScore) { _minigameScore = minigameScore; }
    // A demon was summoned (Summon_Attack, Summon_Defense, Summon_Status) or dismissed
    // (Summon_None); summonIndicator is the icon to show.
    void ChangeSummon(EffectType summonType, engine::SpritePtr summonIndicator);
    // Pays for a played card.
    void ReduceMana(int mana);
    // The visible reaction to the enemy's blow, raised by the enemy's hair animation. By then the
    // guard has already taken the blow.
    void TakeDamageAnimation(int damage);
    // The mana gauge's reaction to a card the player cannot pay for.
    void IndicateNotEnoughMana();

    int CurrentMana = 0;
    int MaximumMana() const { return _maximumMana; }
    int MinigameScore() const { return _minigameScore; }
    Animation::PlayerAnimation* GetPlayerAnimation() const;

    void OnUpkeep(Action callback) override;
    void OnPlay(Action callback) override;
    void OnEndStep(Action callback) override;
    // The turn loop never asks the player to act in the enemy's turn.
    void OnEnemyTurn(Action callback) override;
    void OnVictory(Action callback) override;
    void OnDefeat(Action callback) override;

    // Scene links.
    void SetHandManager(Quorvane::Deck::Card::HandManager* handManager);
    void SetManaUI(ManaUI* manaUI);

private:
    engine::Ref<Animation::PlayerAnimation> _playerAnimator;
    engine::Ref<Quorvane::Deck::Card::HandManager> _handManager;
    int _maximumMana = DefaultMaxMana;
    engine::Ref<ManaUI> _manaUI;
    int _minigameScore = 0;
    std::array<int, 3> _summonBuff{1, 1, 2};
    std::array<int, 3> _summonNerf{-2, -1, -1};

    static inline int _runHealth = -1;
};

} // namespace Quorvane::Combat::CharacterSystem
