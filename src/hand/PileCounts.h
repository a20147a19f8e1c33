// The fight's pile counts beside the hand: how many cards are left to draw and how many lie in the
// discard pile. Tapping the discard count opens the deck viewer on the discard pile.
#pragma once
#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Quorvane::Deck::Card {

class HandManager;

class PileCounts : public engine::Component {
public:
    struct Links {
        engine::Ref<HandManager> Hand;
        engine::Ref<engine::Label> DrawCount;
        engine::Ref<engine::Label> DiscardCount;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("Hand", _links.Hand).Require("DrawCount", _links.DrawCount).Require("DiscardCount", _links.DiscardCount);
    }

    void LateUpdate() override;
    // The discard count's action.
    void ShowDiscardPile();

    static std::string DrawText(size_t count) { return "Draw " + std::to_string(count); }
    static std::string DiscardText(size_t count) { return "Discard " + std::to_string(count); }

private:
    Links _links;
    size_t _shownDraw = static_cast<size_t>(-1), _shownDiscard = static_cast<size_t>(-1);
};

} // namespace Quorvane::Deck::Card
