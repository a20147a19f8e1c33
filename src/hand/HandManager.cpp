#include "hand/HandManager.h"

#include <utility>

#include "cards/CardList.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "engine/ui/UI.h"

namespace Quorvane::Deck::Card {

void HandManager::Initialize(Combat::CharacterSystem::Player* player)
{
    _player = player;
    newGame = true;
}

void HandManager::NewGame(const Quorvane::Deck::CardList& playerCards)
{
    _playerDeck.emplace(playerCards.MakeDeck());
    _playerDeck->Shuffle();
}

void HandManager::AddCard() { AddCards(1); }

void HandManager::AddCards(int count)
{
    for (int i = 0; i < count && CardCount() < MaxHandSize; ++i) {
        // An empty deck (both piles) ends the draw quietly rather than failing mid-turn.
        if (!_playerDeck || !_playerDeck->HasNextCard()) break;
        _cards.push_back(_playerDeck->DrawCard());
    }
    SortCards();
    UpdateCardsBySummon(_currentSummon, _gameScore);
}

void HandManager::SortCards()
{
    // The card order only compares the common prefix of two effect lists, so "equal" is not
    // transitive; std::sort needs a strict weak order and may misbehave without one. A plain
    // insertion sort is safe with any comparison and the hand holds at most seven cards.
    for (size_t i = 1; i < _cards.size(); ++i) {
        CardPtr card = _cards[i];
        size_t j = i;
        for (; j > 0 && card->CompareTo(_cards[j - 1].get()) < 0; --j) _cards[j] = _cards[j - 1];
        _cards[j] = std::move(card);
    }
}

void HandManager::UpdateCardsBySummon(EffectType Summon, int gameScore)
{
    _currentSummon = Summon;
    _gameScore = gameScore;
}

void HandManager::GateEndTurn(bool isActive)
{
    if (auto* button = _endTurn.Get()) button->SetEnabled(!isActive);
    _isAnimationActive = isActive;
}

void HandManager::SetAnimationInProgress(bool isActive)
{
    GateEndTurn(isActive);
    gameObject()->SetActive(!isActive);
}

void HandManager::SetFXActive(bool isActive) { GateEndTurn(isActive); }

void HandManager::SetTargetingSystem(Combat::CharacterSystem::TargetingSystem* targetingSystem)
{
    _targetingSystem = targetingSystem;
}

void HandManager::SetEndTurnButton(engine::Button* endTurn) { _endTurn = endTurn; }

} // namespace Quorvane::Deck::Card
