// The panel the combat scene shows when a fight is decided, in three forms: victory after an
// ordinary win (the card draft follows), defeat (try again with a new run, or back to the menu), and
// the final victory after the boss, which closes the run: it reports it, updates the best scores,
// shows the run's score with its new-best markers and empties the run.
//
// A run's score is mana spent + cards played + player turns taken over the whole run; lower is
// better.
//
// On a victory or a defeat the figures are lifted onto the "End Screen" drawing layer, above the
// panel's backdrop, in list order (the editor's sprites first, then the client's); the final victory
// hides the player and leaves the rest behind its own backdrop.
#pragma once
#include <string>
#include <vector>

#include "core/Wiring.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Label;
}
namespace Quorvane::Progression {
class ProgressionSystem;
}
namespace Quorvane::Scenes {
class CombatScene;
}

namespace Quorvane {

class EndScreen : public engine::Component {
    QV_WIRED
    friend class ::Quorvane::Scenes::CombatScene;

public:
    static constexpr const char* EndScreenLayer = "End Screen";
    static constexpr int EndScreenFrontOrder = 23;

    void Start() override;

    // The enemy's chair, figure and chair arm, drawn above the panel.
    void InsertEnemy(const std::vector<engine::SpriteRenderer*>& enemy);
    // bossEndScreen is looked at first: the final victory wins over the plain victory.
    void OpenEndScreen(bool playerWon, bool bossEndScreen);
    // After a defeat: try again with a new run at once.
    void ReturnToMenu();
    // After a defeat: end the lost fight and go back to the main menu.
    void GoToMenu();


private:
    void FinalVictory();
    void BringSpritesToFront();

    engine::Ref<Progression::ProgressionSystem> _progression;
    engine::Ref<engine::GameObject> _defeatScreen;
    engine::Ref<engine::GameObject> _victoryScreen;
    engine::Ref<engine::GameObject> _finalVictoryScreen;
    engine::Ref<engine::Label> _manaUsed;
    engine::Ref<engine::Label> _numCardsUsed;
    engine::Ref<engine::Label> _numOfTurns;
    engine::Ref<engine::Label> _finalScore;
    engine::Ref<engine::GameObject> _manaUsedNewHighscore;
    engine::Ref<engine::GameObject> _numCardsNewHighscore;
    engine::Ref<engine::GameObject> _numTurnsNewHighscore;
    engine::Ref<engine::GameObject> _finalScoreNewHighscore;
    std::vector<engine::Ref<engine::SpriteRenderer>> _endScreenSprites;
    engine::Ref<engine::GameObject> _summoningMask;
    std::vector<engine::Ref<engine::GameObject>> _disableOnEnd;
    engine::Ref<engine::GameObject> _player;
    engine::Ref<engine::SpriteMask> _playerMask;
    bool _leaving = false; // a defeat's button was pressed: the other one must not act as well
};

} // namespace Quorvane
