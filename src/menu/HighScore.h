// The window with the best scores of all won runs.
#pragma once
#include <string>

#include "core/Wiring.h"
#include "engine/core/GameObject.h"

namespace engine {
class Label;
}
namespace Quorvane::Progression {
class Highscores;
}
namespace Quorvane::Scenes {
class MenuScene;
}

namespace Quorvane::Menu {

class HighScore : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::MenuScene;

public:
    static constexpr const char* NoScores = "No scores available";

    // Fills the text from the run progression's best scores, then shows the window.
    void OpenHighScoreWindow();
    void CloseHighScoreWindow();

    // "No scores available" until a run has been won, else the four best values, one a line.
    static std::string ScoreText(const Progression::Highscores& scores);

private:
    engine::Ref<engine::GameObject> _window;
    engine::Ref<engine::Label> _scores;
};

} // namespace Quorvane::Menu
