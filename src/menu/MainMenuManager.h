// The main menu: continue the saved run, begin a new one, and offer the best scores once there are any.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}
namespace Quorvane::Progression {
class ProgressionSystem;
}

namespace Quorvane {

class MainMenuManager : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::Button> Continue;
        engine::Ref<engine::Button> HighScoreButton;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Continue", _links.Continue)
            .Require("HighScoreButton", _links.HighScoreButton);
    }

    // Reads the run the game manager has already rebuilt: continue needs a run under way, the
    // high-score button needs a won run.
    void Start() override;

    // Button actions. Continue goes back into a stored fight when the run holds one, else to the
    // calendar.
    void ContinueGame();
    // A run still under way counts as abandoned when a new one replaces it.
    void BeginNewRun();
    void MakeHighScoreAvailable();

private:
    Links _links;
    engine::Ref<Progression::ProgressionSystem> _progression;
};

} // namespace Quorvane
