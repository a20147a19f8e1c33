// The pulsing glow drawn over a button that wants pressing (end turn, go to work): after 0.75 s it
// fades in over 0.75 s (out-circ) and out over 0.75 s (in-circ), again and again.
#pragma once
#include "engine/core/GameObject.h"

namespace engine {
class CanvasGroup;
}
namespace Quorvane::Combat::CharacterSystem {
class Player;
}

namespace Quorvane::Combat::UI {

void StartButtonGlow(engine::CanvasGroup* glow);
// Stops the pulse where it stands and hides the glow.
void StopButtonGlow(engine::CanvasGroup* glow);

// The end-turn button's glow follows the player's mana and the turn: it pulses once the player has
// spent its last mana (a card of cost 0 played at 0 restarts it) and goes out when the gauge is
// refilled and as the player's turn begins and ends. The rules never touch it.
class EndTurnGlow : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::CanvasGroup> Glow;
        engine::Ref<CharacterSystem::Player> Player;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Glow", _links.Glow).Require("Player", _links.Player);
    }

    // Listens from waking until it is destroyed.
    void Awake() override;
    void OnDestroy() override;

private:
    Links _links;
    int _mana = 0;
    int _turns = 0;
};

} // namespace Quorvane::Combat::UI
