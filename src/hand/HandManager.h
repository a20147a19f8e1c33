// The player's hand during a fight: the fight's deck, the cards drawn from it, and the gating of the
// end-turn button while something animates.
//
// Built so far: the deck, drawing up to the hand's limit (sorted by the card order), the summon
// state for the card texts, and the gating. The card views with their fan layout, playing and
// discarding from the hand, and the turn's draw join with the hand's own work; until the card view
// exists the hand holds the drawn definitions.
#pragma once
#include <optional>
#include <vector>

#include "cards/CardScriptable.h"
#include "cards/Deck.h"
#include "cards/EffectType.h"
#include "engine/core/GameObject.h"

namespace engine {
class Button;
}
namespace Quorvane::Deck {
class CardList;
}
namespace Quorvane::Combat::CharacterSystem {
class Player;
class TargetingSystem;
} // namespace Quorvane::Combat::CharacterSystem

namespace Quorvane::Deck::Card {

class HandManager : public engine::Component {
public:
    static constexpr int MaxHandSize = 7;
    static constexpr int CardsPerTurn = 5;

    // When the player is set up for a fight. The fight's deck is then made from the run's deck
    // (NewGame) once the run progression exists.
    void Initialize(Combat::CharacterSystem::Player* player);
    // The fight's deck: a deck made of the given cards, shuffled once more.
    void NewGame(const Quorvane::Deck::CardList& playerCards);

    // One card of a Draw effect.
    void AddCard();
    // Draws up to `count` cards, stopping at the hand's limit, or when the deck has nothing left in
    // either pile; then sorts the hand.
    void AddCards(int count);
    void SortCards();
    void UpdateCardsBySummon(EffectType Summon, int gameScore);

    // True: the end-turn button is disabled and the hand, with its cards, is hidden.
    void SetAnimationInProgress(bool isActive);
    // True: the end-turn button is disabled and the hand is busy, but stays visible.
    void SetFXActive(bool isActive);
    bool IsAnimationActive() const { return _isAnimationActive; }
    void IsAnimationActive(bool value) { _isAnimationActive = value; }

    bool IsCardSelected = false;

    const std::vector<CardPtr>& Cards() const { return _cards; }
    int CardCount() const { return static_cast<int>(_cards.size()); }
    // Absent until the first NewGame.
    const Quorvane::Deck::Deck<CardPtr>* PlayerDeck() const { return _playerDeck ? &*_playerDeck : nullptr; }
    EffectType CurrentSummon() const { return _currentSummon; }
    int GameScore() const { return _gameScore; }

    // Scene links.
    void SetTargetingSystem(Combat::CharacterSystem::TargetingSystem* targetingSystem);
    void SetEndTurnButton(engine::Button* endTurn);

private:
    void GateEndTurn(bool isActive);

    engine::Ref<Combat::CharacterSystem::TargetingSystem> _targetingSystem;
    std::vector<CardPtr> _cards;
    std::optional<Quorvane::Deck::Deck<CardPtr>> _playerDeck;
    engine::Ref<Combat::CharacterSystem::Player> _player;
    EffectType _currentSummon = EffectType::None;
    int _gameScore = 3;
    bool _isAnimationActive = false;
    engine::Ref<engine::Button> _endTurn;
    bool newGame = false;
};

} // namespace Quorvane::Deck::Card
