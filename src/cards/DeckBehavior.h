// A component wrapping a deck of cards set in the scene. Nothing in the game calls it; it forwards to
// the deck it builds when it starts.
#pragma once
#include <memory>
#include <vector>

#include "cards/CardScriptable.h"
#include "cards/Deck.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Deck {

class DeckBehavior : public engine::Component, public IDeck<Quorvane::Deck::Card::CardPtr> {
public:
    using CardPtr = Quorvane::Deck::Card::CardPtr;

    DeckBehavior() = default;
    explicit DeckBehavior(std::vector<CardPtr> cards) : _cards(std::move(cards)) {}

    void Start() override;

    void Shuffle() override;
    CardPtr DrawCard() override;
    void DiscardCard(CardPtr card) override;
    void DiscardCards(const std::vector<CardPtr>& cards) override;
    // These also remember the cards in the scene's list.
    void AddCardToDeck(CardPtr card) override;
    void AddCardsToDeck(const std::vector<CardPtr>& cards) override;

    const std::vector<CardPtr>& Cards() const { return _cards; }

private:
    std::vector<CardPtr> _cards;
    std::unique_ptr<IDeck<CardPtr>> _deckImplementation;

    // Before Start there is no deck to forward to; say so instead of dereferencing nothing.
    IDeck<CardPtr>& Implementation();
};

} // namespace Quorvane::Deck
