// The panel the combat scene shows when a fight is decided, in three forms: victory after an
// ordinary win (the card draft follows), defeat (try again with a new run, or back to the menu), and
// the final victory after the boss, which closes the run: it reports it, updates the best scores,
// shows the run's score with its new-best markers and empties the run.
//
// A run's score is mana spent + cards played + player turns taken over the whole run; lower is
// better.
//
// It opens when the turn loop tells that the fight is lost or won, and hides the fight's controls
// when a won fight is brought back; the loop never calls it.
//
// On a victory or a defeat the figures are lifted onto the "End Screen" drawing layer, above the
// panel's backdrop, in list order (the editor's sprites first, then the client's); the final victory
// hides the player and leaves the rest behind its own backdrop.
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
class Label;
}
namespace Quorvane::Progression {
class ProgressionSystem;
}

namespace Quorvane {

class EndScreen : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::GameObject> VictoryPanel;
        engine::Ref<engine::GameObject> DefeatPanel;
        engine::Ref<engine::GameObject> FinalVictoryPanel;
        engine::Ref<engine::Label> ManaUsed;
        engine::Ref<engine::Label> CardsUsed;
        engine::Ref<engine::Label> Turns;
        engine::Ref<engine::Label> FinalScore;
        engine::Ref<engine::GameObject> ManaUsedBest;
        engine::Ref<engine::GameObject> CardsUsedBest;
        engine::Ref<engine::GameObject> TurnsBest;
        engine::Ref<engine::GameObject> FinalScoreBest;
        engine::Ref<engine::GameObject> Player;
        std::vector<engine::Ref<engine::GameObject>> HiddenAtEnd;
        engine::Ref<engine::GameObject> SummoningMask;
        // Drawn above the panel, back to front; the client's follow when it arrives (InsertEnemy).
        std::vector<engine::Ref<engine::SpriteRenderer>> FrontSprites;
        engine::Ref<engine::SpriteMask> PlayerMask;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("VictoryPanel", _links.VictoryPanel)
            .Require("DefeatPanel", _links.DefeatPanel)
            .Require("FinalVictoryPanel", _links.FinalVictoryPanel)
            .Require("ManaUsed", _links.ManaUsed)
            .Require("CardsUsed", _links.CardsUsed)
            .Require("Turns", _links.Turns)
            .Require("FinalScore", _links.FinalScore)
            .Require("ManaUsedBest", _links.ManaUsedBest)
            .Require("CardsUsedBest", _links.CardsUsedBest)
            .Require("TurnsBest", _links.TurnsBest)
            .Require("FinalScoreBest", _links.FinalScoreBest)
            .Require("Player", _links.Player);
    }

    static constexpr const char* EndScreenLayer = "End Screen";
    static constexpr int EndScreenFrontOrder = 23;

    // Listens to the turn loop from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    // The enemy's chair, figure and chair arm, drawn above the panel.
    void InsertEnemy(const std::vector<engine::SpriteRenderer*>& enemy);
    // bossEndScreen is looked at first: the final victory wins over the plain victory.
    // The fight's controls, captions and hand go, as under every panel; also when a won fight is
    // brought back, before its client leaves again.
    void HideFightControls();
    void OpenEndScreen(bool playerWon, bool bossEndScreen);
    // After a defeat: try again with a new run at once.
    void ReturnToMenu();
    // After a defeat: end the lost fight and go back to the main menu.
    void GoToMenu();


private:
    Links _links;
    void FinalVictory();
    void BringSpritesToFront();
    void Won(bool bossEndScreen);

    engine::Ref<Progression::ProgressionSystem> _progression;
    bool _leaving = false; // a defeat's button was pressed: the other one must not act as well
    int _turns = 0;
};

} // namespace Quorvane
