/*
 * Runs a fight's hand of cards between the deck and the screen. A draw takes cards from the deck,
 * gives each a view, sorts the views, fans them out and refreshes their cost and text, in that
 * order, because the fan positions follow from the sorted list. A card that leaves the hand goes
 * to the deck's discard pile before its object is destroyed. The deck must be made by Initialize,
 * NewGame or RestoreTurn before a turn can draw. Play is gated by two separate switches on the
 * end-turn button, one for a selected card and one for the list of holders.
 */
#include "hand/HandManager.h"

#include <algorithm>
#include <utility>

#include "audio/AudioManager.h"
#include "cards/CardList.h"
#include "combat/characters/Player.h"
#include "combat/characters/TargetingSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"
#include "hand/CardDraggable.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Deck::Card {

using Audio::SoundEffects;
using Combat::CharacterSystem::Animation::AnimationTriggers;
using engine::Vec3;

namespace {
// The card gap at the reference screen width, in the hand's units.
constexpr float CardGapAtBaseWidth = 15.5f;

void PlaySound(SoundEffects sound)
{
    if (auto* audio = Audio::AudioManager::Instance.Get()) audio->PlaySoundEffect(sound);
}
} // namespace

// The gap scales with the layout width: 2048 gives 15.5, 1024 would give 7.75. It is computed once
// here, so a later change of screen size does not alter it.
void HandManager::Awake()
{
    _maxCardGap = CardDraggable::LayoutSize(engine::Input::ScreenSize()).x / _baseScreenWidth * CardGapAtBaseWidth;
}

// ---- the player's calls ----------------------------------------------------------------------------

void HandManager::Initialize(Combat::CharacterSystem::Player* player)
{
    _player = player;
    newGame = true;
    NewGame();
}

// Without a run progression this logs and returns early, leaving whatever deck was there before
// untouched.
void HandManager::NewGame()
{
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    if (!progression) {
        engine::Log::Error("HandManager: no run progression to take the fight's deck from");
        return;
    }
    _playerDeck.emplace(progression->PlayerDeck());
    _playerDeck->Shuffle();
}

void HandManager::NewGame(const Quorvane::Deck::CardList& playerCards)
{
    _playerDeck.emplace(playerCards.MakeDeck());
    _playerDeck->Shuffle();
}

void HandManager::NewTurn()
{
    if (newGame) {
        PlaySound(SoundEffects::ShuffleDeck);
        newGame = false;
    } else {
        PlaySound(SoundEffects::RuffleDeck);
    }
    // The draw comes before the viewer update, so the pile shown there already lacks the cards
    // just drawn.
    AddCards(CardsPerTurn);
    ShowDrawPileInViewer();
    DeselectCard();
}

void HandManager::RestoreTurn(Quorvane::Deck::Deck<CardPtr> deck, const std::vector<CardPtr>& hand)
{
    // The old hand is discarded into the old deck, which the next line replaces. In the opposite
    // order those cards would end up in the restored deck's discard pile.
    RemoveAllCards();
    _playerDeck.emplace(std::move(deck));
    newGame = false; // the fight's opening shuffle was heard before the interruption
    for (const CardPtr& card : hand)
        if (!AddCardView(card)) break;
    HandleCardPositions();
    UpdateManaDisplay();
    UpdateCardsBySummon(_currentSummon, _gameScore);
    ShowDrawPileInViewer();
    DeselectCard();
}

void HandManager::ShowDrawPileInViewer()
{
    if (auto* viewer = DisplayDeckManager::Instance.Get())
        viewer->SetAvailableDeck(_playerDeck ? _playerDeck->GetAvailableCards() : std::vector<CardPtr>{});
}

void HandManager::RemoveAllCards()
{
    for (auto it = _cards.rbegin(); it != _cards.rend(); ++it) {
        CardFormatter* view = it->Get();
        if (!view) continue;
        if (_playerDeck && view->Info()) _playerDeck->DiscardCard(view->Info());
        // The layout tweens hold a raw pointer to the card's transform, so they are stopped before
        // the object goes.
        engine::TweenManager::KillAll(view->gameObject());
        engine::Destroy(view->gameObject());
    }
    _cards.clear();
}

void HandManager::UpdateCardsBySummon(EffectType Summon, int gameScore)
{
    // Both values are kept so that cards drawn or restored later get the same text as those
    // already in the hand.
    _currentSummon = Summon;
    _gameScore = gameScore;
    for (CardFormatter* view : CardViews()) view->FormatBySummon(Summon, gameScore);
}

// ---- drawing and laying out ------------------------------------------------------------------------

void HandManager::AddCard() { AddCards(1); }

void HandManager::AddCards(int count)
{
    if (!_playerDeck && count > 0) engine::Log::Error("HandManager: cards were drawn before the fight's deck was made");
    // The hand size is checked again before each draw: with four cards held and a count of five,
    // three are drawn and the loop ends at seven.
    for (int i = 0; i < count && CardCount() < MaxHandSize; ++i) {
        // Both piles empty: the draw ends quietly instead of failing mid-turn.
        if (!_playerDeck || !_playerDeck->HasNextCard()) break;
        CardPtr drawn = _playerDeck->DrawCard();
        if (!AddCardView(drawn)) {
            // The card has already left the draw pile, so without a view it is discarded rather
            // than lost to the deck.
            _playerDeck->DiscardCard(std::move(drawn));
            break;
        }
    }
    SortCards();
    HandleCardPositions();
    UpdateManaDisplay();
    UpdateCardsBySummon(_currentSummon, _gameScore);
}

bool HandManager::AddCardView(const CardPtr& card)
{
    engine::GameObject* object = engine::Instantiate(_links.CardTemplate, gameObject());
    auto* view = object->GetComponent<CardFormatter>();
    if (!view) {
        engine::Log::Error("HandManager: the card template has no card view");
        engine::Destroy(object);
        return false;
    }
    view->Initialize(card);
    if (auto* draggable = view->Draggable()) draggable->Initialize(this);
    _cards.emplace_back(view);
    return true;
}

// A card moves left only past cards it compares strictly below, so equal cards keep their draw
// order. Only the list changes here; the objects' positions and drawing order follow when
// FanOutCards runs.
void HandManager::SortCards()
{
    // The card order compares only the common prefix of two effect lists, so it is not a strict weak
    // order; std::sort may misbehave on it. An insertion sort is safe with any comparison, and the
    // hand holds at most seven cards.
    for (size_t i = 1; i < _cards.size(); ++i) {
        engine::Ref<CardFormatter> card = _cards[i];
        size_t j = i;
        for (; j > 0 && card.Get() && card->CompareTo(_cards[j - 1].Get()) < 0; --j) _cards[j] = _cards[j - 1];
        _cards[j] = std::move(card);
    }
}

void HandManager::HandleCardPositions()
{
    if (_cards.empty()) return;
    FanOutCards();
}

// Offsets are centred on the hand's origin. With five cards and a gap of 15.5, the first sits at
// -31, the third at 0 and the last at 31.
Vec3 HandManager::FanPosition(int i, int n) const
{
    return {_maxCardGap * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.f), 0.f, 0.f};
}

// Each card gets an equal share of the 30 degrees, centred on zero: five cards are 6 degrees
// apart, from 12 at the left to -12 at the right. The count must be at least 1, since it is a
// divisor.
float HandManager::FanAngle(int i, int n)
{
    return (FanSpreadDegrees / static_cast<float>(n)) * (static_cast<float>(n - 1) / 2.f - static_cast<float>(i));
}

void HandManager::FanOutCards()
{
    const int n = CardCount();
    for (int i = 0; i < n; ++i) {
        CardFormatter* view = _cards[static_cast<size_t>(i)].Get();
        // An emptied reference is still counted in n, so its place in the fan stays open.
        if (!view) continue;
        const Vec3 home = FanPosition(i, n);
        const float angle = FanAngle(i, n);
        if (auto* draggable = view->Draggable()) draggable->SetHomePos(home, angle);
        // Running tweens are left alone; these start beside them.
        TweenHome(*view->gameObject(), home, Quorvane::CardDraggable::OriginalScale, angle);
        // Cards further right are drawn on top.
        view->transform().SetAsLastSibling();
    }
}

void HandManager::TweenHome(engine::GameObject& card, Vec3 position, float scale, float angle)
{
    engine::Transform* t = &card.transform();
    engine::Tween::To(
        &card, [t] { return t->localPosition; }, [t](Vec3 v) { t->localPosition = v; }, position, LayoutSeconds);
    engine::Tween::To(
        &card, [t] { return t->localScale; }, [t](Vec3 v) { t->localScale = v; }, Vec3{scale, scale, scale},
        LayoutSeconds);
    engine::Tween::To(
        &card, [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; }, angle, LayoutSeconds);
}

// ---- the pointer interaction's calls ---------------------------------------------------------------

void HandManager::SetSelectedCard(CardFormatter* card)
{
    if (auto* player = _player.Get()) player->PlayAnimation(AnimationTriggers::Thinking);
    _selectedCard = card;
    SetIsCardSelected(true);
}

void HandManager::DeselectCard()
{
    if (auto* player = _player.Get()) player->PlayAnimation(AnimationTriggers::Idle);
    _selectedCard = nullptr;
    SetIsCardSelected(false);
}

void HandManager::PlayCard(CardFormatter* playedCard)
{
    // Once a side has no health left the fight is decided: the card stays in the hand.
    if (!CanPlayCards()) return;
    // The card is still in the hand while it resolves and counts towards the limit of seven.
    // RemoveCard comes last because it destroys the view.
    _links.Targeting->PlayCard(playedCard);
    UpdateManaDisplay();
    RemoveCard(playedCard);
}

void HandManager::BringToFront(CardFormatter* card)
{
    if (card) card->transform().SetAsLastSibling();
}

// Undoes BringToFront by giving the card its hand index as sibling index again. Only the rotation
// is tweened here, not the position.
void HandManager::SendToHand(CardFormatter* card)
{
    const int i = IndexOf(card);
    if (i < 0) return;
    card->transform().SetSiblingIndex(i);
    engine::Transform* t = &card->transform();
    engine::Tween::To(
        card->gameObject(), [t] { return t->localRotation; }, [t](float v) { t->localRotation = v; },
        FanAngle(i, CardCount()), LayoutSeconds);
}

void HandManager::RemoveCard(CardFormatter* card)
{
    if (!card || !card->Info() || card->Info()->EffectList.empty() || !_playerDeck) return;
    const int i = IndexOf(card);
    if (i < 0) return;
    PlaySound(SoundEffects::PlayCard);
    _playerDeck->DiscardCard(card->Info());
    // The card leaves the list before the layout runs, so the remaining cards close the gap.
    _cards.erase(_cards.begin() + i);
    engine::TweenManager::KillAll(card->gameObject());
    engine::Destroy(card->gameObject());
    HandleCardPositions();
}

void HandManager::UpdateManaDisplay()
{
    const auto* player = _player.Get();
    if (!player) return;
    for (CardFormatter* view : CardViews()) view->UpdateManaDisplay(player->CurrentMana);
}

void HandManager::SetIsCardSelected(bool isSelected)
{
    // This uses interactable while Hold uses SetEnabled, so deselecting a card does not lift a
    // hold, nor the other way round.
    if (auto* button = _links.EndTurn.Get()) button->interactable = !isSelected;
    IsCardSelected = isSelected;
}

void HandManager::PlayCardWithInsufficientMana(CardFormatter* attemptToPlayCard)
{
    _links.Targeting->PlayCardWithInsufficientMana(attemptToPlayCard);
}

// ---- gating ----------------------------------------------------------------------------------------

void HandManager::Hold(bool isActive, const void* holder, bool hides)
{
    // A holder has at most one entry: holding twice only updates its hides flag, and a single
    // release ends it. Releasing without holding changes nothing in the list.
    auto it = std::find_if(_holders.begin(), _holders.end(), [holder](const Holder& h) { return h.who == holder; });
    if (isActive) {
        if (it == _holders.end())
            _holders.push_back({holder, hides});
        else
            it->hides = hides;
    } else if (it != _holders.end()) {
        _holders.erase(it);
    }
    if (auto* button = _links.EndTurn.Get()) button->SetEnabled(_holders.empty());
    // Only the holders that hide the hand show it again: the fight's end hides it for good on its own.
    if (hides) {
        // Visibility depends only on the hiding holders. If one object hides the hand and another
        // holds it for effects, the first one's release shows the hand again while the end-turn
        // button stays disabled.
        const bool hidden =
            std::any_of(_holders.begin(), _holders.end(), [](const Holder& h) { return h.hides; });
        gameObject()->SetActive(!hidden);
    }
}

void HandManager::SetAnimationInProgress(bool isActive, const void* holder) { Hold(isActive, holder, true); }

void HandManager::SetFXActive(bool isActive, const void* holder) { Hold(isActive, holder, false); }

bool HandManager::CanPlayCards() const
{
    // This is also false when a parent object is inactive, not just when a holder hides the hand.
    if (!gameObject()->activeInHierarchy()) return false;
    return !_links.Targeting->IsFightDecided();
}

// ---- reading and links -----------------------------------------------------------------------------

std::vector<CardFormatter*> HandManager::CardViews() const
{
    // Emptied references are skipped, so the result can be shorter than CardCount() and its
    // positions need not match hand indices.
    std::vector<CardFormatter*> views;
    views.reserve(_cards.size());
    for (const auto& card : _cards)
        if (auto* view = card.Get()) views.push_back(view);
    return views;
}

std::vector<CardPtr> HandManager::Cards() const
{
    std::vector<CardPtr> cards;
    for (CardFormatter* view : CardViews()) cards.push_back(view->Info());
    return cards;
}

int HandManager::IndexOf(const CardFormatter* card) const
{
    // Without this check a null card would match an emptied reference in the list.
    if (!card) return -1;
    for (size_t i = 0; i < _cards.size(); ++i)
        if (_cards[i].Get() == card) return static_cast<int>(i);
    return -1;
}

} // namespace Quorvane::Deck::Card
