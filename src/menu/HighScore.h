// The window with the best scores of all won runs.
#pragma once
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Label;
}
namespace Quorvane::Progression {
class Highscores;
}

namespace Quorvane::Menu {

class HighScore : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::GameObject> Window;
        engine::Ref<engine::Label> Scores;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Window", _links.Window)
            .Require("Scores", _links.Scores);
    }

    static constexpr const char* NoScores = "No scores available";

    // Fills the text from the run progression's best scores, then shows the window.
    void OpenHighScoreWindow();
    void CloseHighScoreWindow();

    // "No scores available" until a run has been won, else the four best values, one a line.
    static std::string ScoreText(const Progression::Highscores& scores);

private:
    Links _links;
};

} // namespace Quorvane::Menu
