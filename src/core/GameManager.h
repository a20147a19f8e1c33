// The top-level game state (menu, calendar, combat) and every switch between them.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace Quorvane::Progression {
class ProgressionSystem;
}

namespace Quorvane::Core {

class GameManager : public engine::Component, public engine::SingleInstance<GameManager> {
    QV_WIRED
public:
    enum class GameState : int { None = -1, Menu = 0, Combat = 1, Calendar = 2 };

    void Awake() override;
    void Start() override;

    void OpenCalendar();
    void GoToMenu();
    void BeginCombatRoutine();
    void EndCombat(bool playerHasWon);

    GameState State() const { return _state; }
    static const char* StateName(GameState s);

private:
    engine::Routine CombatEntry();
    engine::Routine EndOfFight(bool playerHasWon);

    engine::Ref<Progression::ProgressionSystem> _progressionSystem;
    GameState _state = GameState::None;
};

} // namespace Quorvane::Core
