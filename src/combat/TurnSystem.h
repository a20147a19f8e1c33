// Runs a fight: the player's upkeep, play and end step, then the enemy's turn, over and over. Each
// phase asks both combatants for their part, waits until both have finished and the hand has stopped
// animating, and then looks at health, the player first. When a side has fallen it plays the
// defeat and victory reactions and ends the fight: the defeat panel on a loss; on a win the enemy's
// exit, the victory panel, then the card draft (or, after the boss, the final victory panel) and
// finally the hand-back to the combat setup.
//
// The loop shows nothing itself: it tells its moments (TurnEvents.h) and the screen follows them,
// the end panels, the draft and the end-turn button among them. It waits only on what the rules
// need back: the draft's choice (EndCardDraft) and the final panel's Continue.
//
// Index: phases · hand-backs from the panels · reading.
#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace Quorvane::Deck::Card {
class HandManager;
}
namespace Quorvane::Combat::CharacterSystem {
class Enemy;
class Player;
} // namespace Quorvane::Combat::CharacterSystem

namespace Quorvane::Combat {

class CombatManager;

class TurnSystem : public engine::Component {
public:
    struct Links {
        engine::Ref<Quorvane::Deck::Card::HandManager> Hand;
        engine::Ref<CombatManager> Setup; // the combat setup, told of the turn's moments
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Hand", _links.Hand).Require("Setup", _links.Setup);
    }

    enum class TurnPhase : int { None = 0, Upkeep = 1, Play = 2, EndStep = 3, EnemyTurn = 4 };

    // ---- phases --------------------------------------------------------------------------------
    // Called once by the combat setup: the loop starts in Upkeep, whose first step waits until the
    // enemy's entrance has let go of the hand. A resumed fight's first upkeep puts the stored turn
    // back instead (its statuses have ticked and its hand was drawn before it was stored).
    // `decided`: the fight was won before the game was closed; only its end plays, from the
    // client's fall (after its entrance), to the draft still owed.
    void Initialize(CharacterSystem::Player* player, CharacterSystem::Enemy* enemy, bool resumed = false,
                    bool decided = false);
    // A phase that is over advances the loop on the next frame.
    void Update() override;

    // ---- hand-backs from the panels ----------------------------------------------------------------
    void EndCardDraft() { _isCardDraftActive = false; }
    void EndFinalVictoryEndScreen() { _doneWithBossEndScreen = true; }

    // ---- reading -------------------------------------------------------------------------------
    TurnPhase Phase() const { return _phase; }
    static const char* PhaseName(TurnPhase phase);
    bool IsCardDraftActive() const { return _isCardDraftActive; }

private:
    Links _links;
    engine::Routine PhaseRoutine();
    engine::Routine WinRoutine();
    bool HandIsAnimating() const;

    bool _isCardDraftActive = false;
    TurnPhase _phase = TurnPhase::None;
    bool _endPhase = false;
    engine::Ref<CharacterSystem::Player> _player;
    engine::Ref<CharacterSystem::Enemy> _enemy;
    bool _playerReturn = false;
    bool _enemyReturn = false;
    bool _doneWithBossEndScreen = false;
    bool _resumed = false;
    bool _resumedWin = false;
};

} // namespace Quorvane::Combat
