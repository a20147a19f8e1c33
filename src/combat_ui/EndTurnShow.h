// When the end-turn button stands: from the client's arrival and from each of the player's plays on,
// until the enemy's turn begins. It follows the turn loop's moments; the rules never touch the
// button's place on the screen (the hand only withdraws it while something plays).
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Combat::UI {

class EndTurnShow : public engine::Component {
public:
    struct Links {
        engine::Ref<engine::GameObject> Button;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Button", _links.Button); }

    // Listens from waking until it is destroyed; so it must not sit on the button, which starts
    // hidden.
    void Awake() override;
    void OnDestroy() override;

private:
    Links _links;
    int _turns = 0;
};

} // namespace Quorvane::Combat::UI
