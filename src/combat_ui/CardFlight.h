// A played card flies from where the finger let it go to its target, and only then does it resolve.
// The resolution system asks for the flight and waits for as long as this says it takes.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Deck::Card {
class CardFormatter;
}

namespace Quorvane::Combat::UI {

class CardFlight : public engine::Component {
public:
    struct Links {
        engine::Template CardTemplate;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("CardTemplate", _links.CardTemplate); }

    // Starts a copy of the card flying at `target`; returns the flight's length in real seconds
    // (0 when there is nothing to fly).
    float Fly(const Quorvane::Deck::Card::CardFormatter* view, const engine::GameObject* target);

    static constexpr float FlightSeconds = 0.28f;

private:
    Links _links;
    float _endScale = 0.35f;
    float _aimHeight = 0.9f; // world units above the target's place
};

} // namespace Quorvane::Combat::UI
