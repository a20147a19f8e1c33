// The moments of a fight's turns that the screen follows, told by the turn loop as it goes through
// them (and by the combat setup once the client's entrance is over). Whoever shows the fight
// listens; the rules never learn who does:
// - the end-turn button stands from the client's arrival and from each play on, and goes for the
//   enemy's turn;
// - the deck's button is offered while the player's turn begins and taken away for the enemy's turn
//   and once the fight is decided, so it never stands over an end panel;
// - the caption says whose turn it is as the player's play and the enemy's turn begin;
// - the end-turn glow goes out as the player's turn begins and ends;
// - once the client has fallen the deck viewer takes the whole deck, which the draft is about to add
//   to;
// - the end panels open when the fight is lost or won (the draft follows an ordinary win, the final
//   victory panel the boss's), and a won fight brought back hides the fight's controls before its
//   client leaves again.
// Each is told at the step where its show belongs, so the shows keep their place among the loop's
// waits.
#pragma once
#include "engine/core/Signal.h"

namespace Quorvane::Combat {

enum class TurnMoment {
    EnemyEntered, // the client's entrance is over
    PlayerTurnBegins,
    PlayerPlayBegins,
    PlayerTurnEnds, // the end step begins
    EnemyTurnBegins,
    FightLost,
    WonFightResumed, // a fight won before the game was closed comes back, its draft still owed
    EnemyDefeated,   // the win's hand-backs begin, before the client's exit
    FightWon,        // an ordinary day, once the client has left: the draft follows
    BossFightWon,    // the boss, once it has left: the run is won
};

inline engine::Signal<TurnMoment>& TurnEvents()
{
    static engine::Signal<TurnMoment> signal;
    return signal;
}

} // namespace Quorvane::Combat
