/*
 * Forwards each deck operation to a Deck built from the scene's card list, so Start must run
 * before any of them.
 */
#include "cards/DeckBehavior.h"

#include <stdexcept>

namespace Quorvane::Deck {

// The deck receives a copy, so drawing never shrinks _cards; a second Start would replace both
// piles.
void DeckBehavior::Start() { _deckImplementation = std::make_unique<Deck<CardPtr>>(_cards); }

IDeck<DeckBehavior::CardPtr>& DeckBehavior::Implementation()
{
    if (!_deckImplementation) throw std::logic_error("DeckBehavior is used before it has started");
    return *_deckImplementation;
}

void DeckBehavior::Shuffle() { Implementation().Shuffle(); }
DeckBehavior::CardPtr DeckBehavior::DrawCard() { return Implementation().DrawCard(); }
void DeckBehavior::DiscardCard(CardPtr card) { Implementation().DiscardCard(std::move(card)); }
void DeckBehavior::DiscardCards(const std::vector<CardPtr>& cards) { Implementation().DiscardCards(cards); }

void DeckBehavior::AddCardToDeck(CardPtr card)
{
    // Fetched first, so that a call before Start throws with _cards unchanged.
    IDeck<CardPtr>& deck = Implementation();
    _cards.push_back(card);
    deck.AddCardToDeck(std::move(card));
}

void DeckBehavior::AddCardsToDeck(const std::vector<CardPtr>& cards)
{
    IDeck<CardPtr>& deck = Implementation();
    // Cards() returns _cards itself; without the copy, passing it would insert the vector into
    // itself.
    const std::vector<CardPtr> copy = cards;
    _cards.insert(_cards.end(), copy.begin(), copy.end());
    deck.AddCardsToDeck(copy);
}

} // namespace Quorvane::Deck
