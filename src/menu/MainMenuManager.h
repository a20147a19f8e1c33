// The main menu: continue the saved run, begin a new one, and offer the best scores once there are any.
#pragma once
#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}
namespace Quorvane::Progression {
class ProgressionSystem;
}
namespace Quorvane::Scenes {
class MenuScene;
}

namespace Quorvane {

class MainMenuManager : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::MenuScene;

public:
    // Reads the run the game manager has already rebuilt: continue needs a run under way, the
    // high-score button needs a won run.
    void Start() override;

    // Button actions.
    void ContinueGame();
    // A run still under way counts as abandoned when a new one replaces it.
    void BeginNewRun();
    void MakeHighScoreAvailable();

private:
    engine::Ref<Progression::ProgressionSystem> _progression;
    engine::Ref<engine::Button> _continue;
    engine::Ref<engine::Button> _highScoreButton;
};

} // namespace Quorvane
