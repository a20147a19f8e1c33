// The top-level game state (menu, calendar, combat) and every switch between them.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"

namespace Quorvane::Progression {
class ProgressionSystem;
}

namespace Quorvane::Core {

// Every switch goes through the four public calls, which are the only way to change the state
// after Awake.
class GameManager : public engine::Component, public engine::SingleInstance<GameManager> {
public:
    enum class GameState : int { None = -1, Menu = 0, Combat = 1, Calendar = 2 };

    struct Links {
        engine::Ref<Progression::ProgressionSystem> Progression;
    };
    void Wire(Links links) { _links = std::move(links); }
    // Progression is used without a null test, so it must be linked; the other managers may be
    // absent.
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Progression", _links.Progression); }

    void Awake() override;
    void Start() override;

    void OpenCalendar();
    void GoToMenu();
    void BeginCombatRoutine();
    void EndCombat(bool playerHasWon);

    // Names the state being entered: it already reads Calendar or Combat while that scene is still
    // loading.
    GameState State() const { return _state; }
    static const char* StateName(GameState s);

private:
    engine::Routine CombatEntry();
    engine::Routine EndOfFight(bool playerHasWon);

    Links _links;
    // Stays None until Awake has claimed the instance.
    GameState _state = GameState::None;
};

} // namespace Quorvane::Core
