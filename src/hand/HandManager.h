// The player's hand during a fight: the fight's deck, the turn's draw of five up to a hand of seven,
// the card order, the fan the cards rest in, handing a played card to the resolution system and
// discarding it, discarding the hand at the end of the turn, each card's cost colouring and demon-
// adjusted text, and the gating of the end-turn button while a card is held or something animates.
//
// The fan is laid out in the hand's own space around its origin (the hand object's position), so the
// hand object's scale sets how large the layout's units are in the world.
//
// When a card is to be drawn and the fight's deck has nothing left in either pile, the hand simply
// stops drawing: a long fight with a thin deck never fails mid-turn.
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

class CardFormatter;

class HandManager : public engine::Component {
public:
    struct Links {
        engine::Template CardTemplate;
        engine::Ref<Combat::CharacterSystem::TargetingSystem> Targeting;
        // Withdrawn while a card is held or something plays; optional, as a fight of rules alone has
        // no screen (and the button may go before the hand when the scene is torn down).
        engine::Ref<engine::Button> EndTurn;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override
    {
        check.Require("CardTemplate", _links.CardTemplate).Require("Targeting", _links.Targeting);
    }

    static constexpr int MaxHandSize = 7;
    static constexpr int CardsPerTurn = 5;
    static constexpr float FanSpreadDegrees = 30.f;
    static constexpr float LayoutSeconds = 0.5f;

    void Awake() override;

    // ---- the player's calls ------------------------------------------------------------------------
    // When the player is set up for a fight: the fight's deck is made from the run's deck.
    void Initialize(Combat::CharacterSystem::Player* player);
    // The fight's deck: the run progression's player deck, shuffled once more.
    void NewGame();
    // The same from a given list (fights set up without a run).
    void NewGame(const Quorvane::Deck::CardList& playerCards);
    // The upkeep's draw: a shuffle sound for the fight's first turn, a ruffle after; five cards; the
    // deck viewer learns the remaining draw pile.
    void NewTurn();
    // The end step: every card back to the discard pile, right to left. No sound, no layout.
    void RemoveAllCards();
    void UpdateCardsBySummon(EffectType Summon, int gameScore);
    // A stored turn's start comes back: the fight's deck as it was and these cards in the hand, left
    // to right, laid out; nothing is drawn or shuffled.
    void RestoreTurn(Quorvane::Deck::Deck<CardPtr> deck, const std::vector<CardPtr>& hand);

    // ---- drawing and laying out --------------------------------------------------------------------
    // One card of a Draw effect.
    void AddCard();
    // Up to `count` cards, stopping at seven in the hand (or when the deck is empty); then sorts,
    // lays out and refreshes every card's cost colour and text.
    void AddCards(int count);
    void SortCards();
    void HandleCardPositions();
    void FanOutCards();
    // Home position and rotation of card i of n in the fan, in the hand's space.
    engine::Vec3 FanPosition(int i, int n) const;
    static float FanAngle(int i, int n);

    // ---- the pointer interaction's calls --------------------------------------------------------
    void SetSelectedCard(CardFormatter* card);
    void DeselectCard();
    // Only for a card whose cost the player's mana covers: resolves it, then discards it.
    void PlayCard(CardFormatter* playedCard);
    void BringToFront(CardFormatter* card);
    void SendToHand(CardFormatter* card);
    // A card without effects stays in the hand.
    void RemoveCard(CardFormatter* card);
    void UpdateManaDisplay();
    void SetIsCardSelected(bool isSelected);
    void PlayCardWithInsufficientMana(CardFormatter* attemptToPlayCard);

    // ---- gating ------------------------------------------------------------------------------------
    // Several things hold the hand at once (each side's effect player, the summon sequence, the
    // enemy's exit): each holds and lets go for itself, and the hand stays locked, End Turn withdrawn,
    // until the last holder lets go. One finishing first must never free the hand for the others.
    // True: the end-turn button is disabled and the hand, with its cards, is hidden.
    void SetAnimationInProgress(bool isActive, const void* holder);
    // True: the end-turn button is disabled, but the hand stays visible.
    void SetFXActive(bool isActive, const void* holder);
    // The same, held by the hand itself (callers that are the only holder).
    void SetAnimationInProgress(bool isActive) { SetAnimationInProgress(isActive, this); }
    void SetFXActive(bool isActive) { SetFXActive(isActive, this); }
    bool IsAnimationActive() const { return !_holders.empty(); }
    void IsAnimationActive(bool value) { SetFXActive(value, this); }
    int HolderCount() const { return static_cast<int>(_holders.size()); }
    // A card may be played now: the hand is not hidden and the fight is not decided.
    bool CanPlayCards() const;

    bool IsCardSelected = false;

    // ---- reading -----------------------------------------------------------------------------------
    // The card views, left to right.
    std::vector<CardFormatter*> CardViews() const;
    // The definitions they show, left to right.
    std::vector<CardPtr> Cards() const;
    int CardCount() const { return static_cast<int>(_cards.size()); }
    // Absent until the first NewGame.
    const Quorvane::Deck::Deck<CardPtr>* PlayerDeck() const { return _playerDeck ? &*_playerDeck : nullptr; }
    CardFormatter* SelectedCard() const { return _selectedCard.Get(); }
    EffectType CurrentSummon() const { return _currentSummon; }
    int GameScore() const { return _gameScore; }
    float MaxCardGap() const { return _maxCardGap; }

private:
    Links _links;
    void Hold(bool isActive, const void* holder, bool hides);
    // A new card view in the hand, at its right end; false when the template has no card view.
    bool AddCardView(const CardPtr& card);
    void ShowDrawPileInViewer();
    int IndexOf(const CardFormatter* card) const;
    void TweenHome(engine::GameObject& card, engine::Vec3 position, float scale, float angle);

    std::vector<engine::Ref<CardFormatter>> _cards;
    std::optional<Quorvane::Deck::Deck<CardPtr>> _playerDeck;
    engine::Ref<CardFormatter> _selectedCard;
    engine::Ref<Combat::CharacterSystem::Player> _player;
    float _baseScreenWidth = 2048.f;
    float _maxCardGap = 15.5f;
    EffectType _currentSummon = EffectType::None;
    int _gameScore = 3;
    struct Holder {
        const void* who;
        bool hides;
    };
    std::vector<Holder> _holders;
    bool newGame = false;
};

} // namespace Quorvane::Deck::Card
