#include "cards/CardList.h"

#include <stdexcept>
#include <string>

namespace Quorvane::Deck {

void CardList::AddCards(const Cards& cards)
{
    const Cards copy = cards; // the cards may be this very list
    _cards->insert(_cards->end(), copy.begin(), copy.end());
}

CardList::CardPtr CardList::RemoveCard(std::uint64_t cardHash)
{
    for (auto it = _cards->begin(); it != _cards->end(); ++it) {
        if (*it && (*it)->GetCustomHashcode() == cardHash) {
            CardPtr card = *it;
            _cards->erase(it);
            return card;
        }
    }
    throw std::invalid_argument("No card found in the card list with the given cardHash: " +
                                std::to_string(cardHash));
}

CardList::CardPtr CardList::RemoveCard(const Quorvane::Deck::Card::CardScriptable& card)
{
    return RemoveCard(card.GetCustomHashcode());
}

bool CardList::TryRemoveCard(std::uint64_t cardHash, CardPtr& card)
{
    try {
        card = RemoveCard(cardHash);
        return true;
    } catch (const std::invalid_argument&) {
        card.reset();
        return false;
    }
}

void CardList::SetCards(const Cards& cards)
{
    // Copy before emptying: the cards given may be the very list that is about to be emptied.
    auto next = std::make_shared<Cards>(cards);
    Reset();
    _cards = std::move(next);
}

} // namespace Quorvane::Deck
