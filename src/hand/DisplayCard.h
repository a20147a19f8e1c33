// One card of the deck viewer: an entry of the grid, or the enlarged preview of the card the player
// tapped. The preview is also the card that the removal reward takes out of the deck.
#pragma once
#include "cards/CardScriptable.h"
#include "engine/core/GameObject.h"


namespace Quorvane::Deck::Card {

class CardFormatter;

class DisplayCard : public engine::Component {
public:
    struct Links {
        engine::Ref<CardFormatter> Formatter;
        engine::Ref<engine::GameObject> SelectedCardParent;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Formatter", _links.Formatter); }

    // Keeps the preview card and its panel, then shows the card.
    void Initialize(const CardPtr& card, DisplayCard* displayCard, engine::GameObject* selectedParent);
    // Shows the card in this entry's view.
    void SetCard(const CardPtr& card);

    // The entry's button: the preview shows this card with its keyword pop-ups.
    void ChooseCard();
    // The preview's close button: its pop-ups go and the preview panel is hidden.
    void DeselectCard();
    // Takes this card out of the run's deck (the removal reward); the run progression ends the
    // viewer's removal mode.
    void RemoveCard();

    const CardPtr& Card() const { return _cardScriptable; }
    CardFormatter* Formatter() const { return _links.Formatter.Get(); }

private:
    Links _links;
    CardPtr _cardScriptable;
    engine::Ref<DisplayCard> _selectedCard;
};

} // namespace Quorvane::Deck::Card
