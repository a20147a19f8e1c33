// The moments of a fight's turns that the screen follows, told by the turn system as it goes
// through them: the deck's button is offered while the player's turn begins and taken away for the
// enemy's turn and once the fight is decided, so it never stands over an end panel; the caption says
// whose turn it is as the player's play and the enemy's turn begin; the end-turn glow goes out as
// the player's turn begins and ends; once the client has fallen the deck viewer takes the whole deck,
// which the draft is about to add to. The turn system never learns who listens.
#pragma once
#include "engine/core/Signal.h"

namespace Quorvane::Combat {

enum class TurnMoment {
    PlayerTurnBegins,
    PlayerPlayBegins,
    PlayerTurnEnds, // the end step begins
    EnemyTurnBegins,
    FightLost,
    EnemyDefeated, // the win's hand-backs begin, before the client's exit
    FightWon,
};

inline engine::Signal<TurnMoment>& TurnEvents()
{
    static engine::Signal<TurnMoment> signal;
    return signal;
}

} // namespace Quorvane::Combat
