// The core operations of a draw-and-discard pile.
#pragma once
#include <vector>

namespace Quorvane::Deck {

template <class T>
class IDeck {
public:
    virtual ~IDeck() = default;
    virtual void Shuffle() = 0;
    virtual T DrawCard() = 0;
    virtual void DiscardCard(T card) = 0;
    virtual void DiscardCards(const std::vector<T>& cards) = 0;
    virtual void AddCardToDeck(T card) = 0;
    virtual void AddCardsToDeck(const std::vector<T>& cards) = 0;
};

} // namespace Quorvane::Deck
