// The one draw-and-discard pile of the game: the fight's deck, the draft pools and the enemy pools.
// The draw pile is taken from the front; the discard pile is shuffled under it whenever the draw pile
// runs dry or a shuffle is asked for. Elements are shared references; the deck owns none of them.
#pragma once
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

#include "cards/IDeck.h"
#include "engine/core/Random.h"

namespace Quorvane::Deck {

template <class T>
class Deck : public IDeck<T> {
public:
    // Every element starts in a freshly shuffled draw pile.
    explicit Deck(std::vector<T> cards) : _discardPile(std::move(cards)) { ShuffleDiscardIntoDeck(); }
    Deck() = default;
    // A deck exactly as it was: the draw pile in draw order and the discard pile, nothing shuffled.
    static Deck FromPiles(std::vector<T> drawPile, std::vector<T> discardPile)
    {
        Deck deck;
        deck._deck.assign(drawPile.begin(), drawPile.end());
        deck._discardPile = std::move(discardPile);
        return deck;
    }

    // The draw pile in draw order; the discard pile is not included.
    std::vector<T> GetAvailableCards() const { return std::vector<T>(_deck.begin(), _deck.end()); }

    // Everything, the rest of the draw pile first, goes back into one newly shuffled draw pile.
    void Shuffle() override
    {
        _discardPile.insert(_discardPile.end(), _deck.begin(), _deck.end());
        _deck.clear();
        ShuffleDiscardIntoDeck();
    }

    // Throws std::out_of_range("Queue empty.") when both piles are empty; the deck is then unchanged.
    T DrawCard() override
    {
        if (_deck.empty()) ShuffleDiscardIntoDeck();
        if (_deck.empty()) throw std::out_of_range("Queue empty.");
        T card = std::move(_deck.front());
        _deck.pop_front();
        return card;
    }

    void DiscardCard(T card) override { _discardPile.push_back(std::move(card)); }
    void DiscardCards(const std::vector<T>& cards) override { Append(cards); }

    bool HasNextCard() const { return !_deck.empty() || !_discardPile.empty(); }

    // A new element is shuffled in at once, together with everything already discarded.
    void AddCardToDeck(T card) override
    {
        _discardPile.push_back(std::move(card));
        Shuffle();
    }
    void AddCardsToDeck(const std::vector<T>& cards) override
    {
        Append(cards);
        Shuffle();
    }

    // Read-only views for tests and debugging tools.
    const std::deque<T>& DrawPile() const { return _deck; }
    const std::vector<T>& DiscardPile() const { return _discardPile; }

private:
    std::deque<T> _deck;
    std::vector<T> _discardPile;

    void Append(const std::vector<T>& cards)
    {
        if (&cards == &_discardPile) { // inserting a vector into itself would read moved storage
            const std::vector<T> copy = cards;
            _discardPile.insert(_discardPile.end(), copy.begin(), copy.end());
        } else {
            _discardPile.insert(_discardPile.end(), cards.begin(), cards.end());
        }
    }

    // The swap partner comes from the whole pile at every position, one draw per position in order.
    // That is not an unbiased shuffle, but it is the game's shuffle; keep the draw count at n.
    void ShuffleDiscardIntoDeck()
    {
        const int n = static_cast<int>(_discardPile.size());
        for (int idx = 0; idx < n; ++idx) {
            const int j = engine::Random::Range(0, n);
            std::swap(_discardPile[static_cast<size_t>(idx)], _discardPile[static_cast<size_t>(j)]);
        }
        _deck.insert(_deck.end(), _discardPile.begin(), _discardPile.end());
        _discardPile.clear();
    }
};

} // namespace Quorvane::Deck
