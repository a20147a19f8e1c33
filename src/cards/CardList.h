// An ordered, editable list of card definitions: the player's deck, the starter deck and the draft
// pools. The list object is shared: whoever took GetCards() sees every later change to it, and
// SetCards empties that object before it moves on to a new one.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "cards/CardScriptable.h"
#include "cards/Deck.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Deck {

class CardList : public engine::Component {
public:
    using CardPtr = Quorvane::Deck::Card::CardPtr;
    using Cards = std::vector<CardPtr>;

    CardList() : _cards(std::make_shared<Cards>()) {}

    // The live list itself, not a copy.
    std::shared_ptr<Cards> GetCards() const { return _cards; }
    Cards::const_iterator begin() const { return _cards->begin(); }
    Cards::const_iterator end() const { return _cards->end(); }
    size_t size() const { return _cards->size(); }

    void Reset() { _cards->clear(); }
    void AddCard(CardPtr card) { _cards->push_back(std::move(card)); }
    void AddCards(const Cards& cards);

    // A shuffled deck of the current contents; later changes to the list do not reach it.
    Deck<CardPtr> MakeDeck() const { return Deck<CardPtr>(*_cards); }

    // Removes and returns the first card whose name key is cardHash. Throws std::invalid_argument
    // "No card found in the card list with the given cardHash: <key>" and leaves the list alone.
    CardPtr RemoveCard(std::uint64_t cardHash);
    // By this card's key: the first card with the same name goes, which need not be this object.
    CardPtr RemoveCard(const Quorvane::Deck::Card::CardScriptable& card);
    // False (and `card` emptied) when no card has the key.
    bool TryRemoveCard(std::uint64_t cardHash, CardPtr& card);

    // Empties the current list object in place (every holder sees it empty), then holds a new list.
    void SetCards(const Cards& cards);
    void SetCards(const CardList& cardList) { SetCards(*cardList._cards); }

private:
    std::shared_ptr<Cards> _cards;
};

} // namespace Quorvane::Deck
