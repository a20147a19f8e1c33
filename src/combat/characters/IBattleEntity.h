// A combatant as the turn loop sees it: one handler per phase, each of which invokes its callback
// exactly once when the combatant's part of the phase is done (before it returns, or later), and the
// two status ticks.
#pragma once
#include <functional>

#include "combat/characters/IBattleStats.h"

namespace Quorvane::Combat::CharacterSystem {

using Action = std::function<void()>;

class IBattleEntity : public IBattleStats {
public:
    virtual void OnUpkeep(Action callback) = 0;
    virtual void OnPlay(Action callback) = 0;
    virtual void OnEndStep(Action callback) = 0;
    virtual void OnEnemyTurn(Action callback) = 0;
    virtual void OnVictory(Action callback) = 0;
    virtual void OnDefeat(Action callback) = 0;
    virtual void TickUpkeep() = 0;
    virtual void TickEndStep() = 0;
};

} // namespace Quorvane::Combat::CharacterSystem
