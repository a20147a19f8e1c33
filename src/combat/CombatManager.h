// The root of the combat scene. When it starts it sets the fight up: the player, the enemy of the
// day made from its definition, the resolution system and the turn loop; when the run holds a fight
// stored at a turn's start (the game was closed or killed in it), that turn is put back instead and
// the loop goes on from it; when it holds a won fight whose draft is owed, only the fight's end
// plays again, from the client's fall. At every turn's start it stores the fight; once a side has
// fallen it hands the result to the run at once (a lost or finished run is counted and stored
// emptied, a won day stores the draft it owes), whatever the panels then show. During the fight
// it relays the enemy's entrance and exit to the hand; at the end it reports the fight, adds its
// duration to the run, lets go of the fight and hands control back to the game manager.
//
// The player's own start (which sets its health to the maximum) must come before BeginCombat, which
// sets the carried-over health: the combat scene makes the player before this component, and
// components start in the order they were made.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "progression/StoredFight.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Progression {
class ProgressionSystem;
}
namespace Quorvane::Combat::CharacterSystem {
class Enemy;
class Player;
class TargetingSystem;
} // namespace Quorvane::Combat::CharacterSystem

namespace Quorvane::Combat {

class TurnSystem;

class CombatManager : public engine::Component, public engine::SingleInstance<CombatManager> {
public:
    struct Links {
        engine::Ref<CharacterSystem::Player> Player;
        engine::Template EnemyTemplate;
        engine::Ref<TurnSystem> Turns;
        engine::Ref<CharacterSystem::TargetingSystem> Targeting;
        engine::Ref<Quorvane::Deck::Card::HandManager> Hand;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Player", _links.Player)
            .Require("EnemyTemplate", _links.EnemyTemplate)
            .Require("Turns", _links.Turns)
            .Require("Targeting", _links.Targeting)
            .Require("Hand", _links.Hand);
    }

    // The combat setup of the loaded combat scene.

    // A second setup that wakes while a live one is registered removes its own object.
    void Awake() override;
    // Takes the run progression, then BeginCombat.
    void Start() override;

    void BeginCombat();
    // The enemy's exit after a won fight; the turn loop waits while IsEnemyAnimating.
    void StartEnemyEndAnimation();
    // The end of the enemy's entrance, told to the screen (the end-turn button stands from here).
    void ActivateEndTurnButton();
    // The turn loop's calls: a resumed fight's first upkeep puts the stored turn back (the sides have
    // started by then, and the client's entrance is over); the player's turn begins, settled (upkeep
    // over, nothing animating); a side has fallen.
    void RestoreStoredTurn();
    // A fight won before the game was closed, its draft still owed: the client falls again and the
    // player stands with the health it was won with.
    void RestoreWonFight();
    void TurnStarts();
    void FightDecided();
    // Ends the fight once; a second call (a double press on the defeat panel) does nothing.
    void EndCombat(bool playerHasWon, bool isBossBattle);

    // While true the hand is hidden and the end-turn button disabled.
    bool IsEnemyAnimating() const { return _isEnemyAnimating; }
    void IsEnemyAnimating(bool value);

    CharacterSystem::Player* GetPlayer() const;
    CharacterSystem::Enemy* GetEnemy() const;
    TurnSystem* GetTurnSystem() const;
    Quorvane::Deck::Card::HandManager* Hand() const;
    bool HasEnded() const { return _ended; }
    // The fight's turn, from 1 (0 before the first).
    int Turn() const { return _turn; }
    bool WasResumed() const { return _resumed; }

private:
    Links _links;
    engine::Ref<Progression::ProgressionSystem> _progression;
    engine::Ref<CharacterSystem::Enemy> _enemy;
    bool _isEnemyAnimating = false;
    bool _ended = false;
    int _turn = 0;
    bool _resumed = false;
    std::optional<Progression::StoredFight> _resuming; // until its turn is put back
    // The random generator of the stored turn, put back when that turn begins again: the set-up and
    // the enemy's entrance draw from it in between.
    std::vector<std::uint64_t> _resumedRandom;
};

} // namespace Quorvane::Combat
