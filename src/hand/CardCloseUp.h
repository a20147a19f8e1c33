// Reading a card on a phone: a finger that rests on a card of the hand for a moment, without moving,
// shows that card large in the middle of the screen with its keyword pop-ups. The close-up goes as
// soon as the finger lifts or starts to drag; the drag itself goes on as any drag of a card does.
//
// It only watches: the card is picked up and moved by its own pointer handling, and the close-up
// takes no pointer events, so play is the same with or without it.
#pragma once
#include "engine/core/GameObject.h"

namespace Quorvane::Deck::Card {

class CardFormatter;
class HandManager;

class CardCloseUp : public engine::Component {
public:
    struct Links {
        engine::Ref<HandManager> Hand;
        engine::Ref<engine::GameObject> Panel; // shown while the close-up is up
        engine::Ref<CardFormatter> View; // the large card
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Hand", _links.Hand)
            .Require("Panel", _links.Panel)
            .Require("View", _links.View);
    }

    // How long the finger rests before the close-up shows, in real seconds.
    static constexpr float HoldSeconds = 0.3f;
    // How far the finger may wander, as a share of the screen height, and still count as resting.
    static constexpr float RestingSlop = 0.02f;

    void Update() override;
    bool Showing() const;

private:
    Links _links;
    void Show(CardFormatter& held);
    void Hide();

    engine::Ref<CardFormatter> _pressed; // the card the finger came down on
    engine::Vec2 _pressPosition{0, 0};
    double _pressTime = 0.0;
    bool _spent = false; // this press has dragged or shown already
};

} // namespace Quorvane::Deck::Card
