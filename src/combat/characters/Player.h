// The player's side of a fight: a Character with mana to pay for cards, health that carries over
// from fight to fight (RunHealth), the strength of the summoned demon, and the player's part of
// every phase of the turn loop.
#pragma once
#include <array>

#include "cards/EffectType.h"
#include "combat/characters/Character.h"
#include "combat/characters/CombatantEvents.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace Quorvane::Deck::Card {
class HandManager;
}

namespace Quorvane::Combat::CharacterSystem {

class Player : public Character, public engine::IParticleCollisionHandler {
public:
    struct Links {
        PresentationLinks Presentation;
        engine::Ref<Quorvane::Deck::Card::HandManager> Hand;
    };
    void Wire(Links links)
    {
        WirePresentation(links.Presentation);
        _handManager = links.Hand;
    }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Hand", _handManager); }

    static constexpr int DefaultMaxHealth = 20;
    static constexpr int DefaultMaxMana = 3;

    // Set-up at the start of a fight: maximum health, carried-over health and maximum mana come from
    // the run record (without a run progression the scene's values stand). The component's own start
    // must already have run, or it would overwrite the carried-over health with the maximum.
    void Initialize();

    // The player's health between fights; -1 until known. It outlives the combat scene.
    static int RunHealth() { return _runHealth; }
    static void RunHealth(int value) { _runHealth = value; }

    // The summon sequence sets the score before it calls ChangeSummon.
    void SetMinigameScore(int minigameScore) { _minigameScore = minigameScore; }
    // A demon was summoned (Summon_Attack, Summon_Defense, Summon_Status) or dismissed
    // (Summon_None); summonIndicator is the icon to show.
    void ChangeSummon(EffectType summonType, engine::SpritePtr summonIndicator);
    // The demon of a stored turn's start comes back with the score it was summoned with: the same
    // change, but no new summon is reported.
    void RestoreSummon(EffectType summonType, int minigameScore, engine::SpritePtr summonIndicator);
    // The mana of a stored turn's start.
    void RestoreMana(int mana, int maximumMana);
    // Pays for a played card (told to the listeners: paying the last mana starts the end-turn glow).
    void ReduceMana(int mana);
    // Ends the player's Play phase; the end-turn button calls it. Outside the Play phase (no
    // callback kept) it does nothing, and a second press in the same phase does nothing either.
    void FinishPlay();
    // The end-turn button's press: refused while anything holds the hand (an effect still playing, a
    // summon under way) or a card is held, so the enemy never acts in the middle of either.
    void EndTurnPressed();
    // Both maximum and current health rise; returns the new maximum.
    int IncreaseMaxHP(int hp);
    // Both maximum and current mana rise (the gauge is not redrawn); returns the new maximum.
    int IncreaseMaxMana(int mana);
    // The enemy's blow reaches her, raised by the enemy's hair animation (`PlayerTakesDamage`) and
    // told to the listeners, who show her reaction. By then the guard has already taken the blow.
    void TakeDamageAnimation(int damage);
    // A particle flew into the player's collider: the player flinches. One flinch per emitter, so a
    // shower of sparks from one effect reads as one blow.
    void OnParticleCollision(engine::ParticleSystem& system) override;

    // For scene controls and animation events, and the resolution's refusal of a card it cannot pay
    // for: told to the listeners (the gauge flashes).
    void IndicateNotEnoughMana();
    void PlaySummonAnimation(EffectType summonType);
    void ResetHealth();

    int CurrentMana = 0;
    int MaximumMana() const { return _maximumMana; }
    int MinigameScore() const { return _minigameScore; }
    // True while the Play phase waits for the player to end the turn.
    bool IsAwaitingEndOfTurn() const { return static_cast<bool>(storedCallback); }

    void OnUpkeep(Action callback) override;
    void OnPlay(Action callback) override;
    void OnEndStep(Action callback) override;
    // The turn loop never asks the player to act in the enemy's turn.
    void OnEnemyTurn(Action callback) override;
    void OnVictory(Action callback) override;
    void OnDefeat(Action callback) override;

private:
    void ApplySummon(EffectType summonType, engine::SpritePtr summonIndicator);

    engine::Ref<engine::ParticleSystem> _lastParticleHit;
    // At each upkeep: a full gauge (told to the listeners: the end-turn glow stops).
    void ResetMana();
    // Tells the current and the maximum mana to whoever shows them.
    void ShowMana();

    engine::Ref<Quorvane::Deck::Card::HandManager> _handManager;
    int _maximumMana = DefaultMaxMana;
    int _minigameScore = 0;
    std::array<int, 3> _summonBuff{1, 1, 2};
    std::array<int, 3> _summonNerf{-2, -1, -1};

    static inline int _runHealth = -1;
};

} // namespace Quorvane::Combat::CharacterSystem
