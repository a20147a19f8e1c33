// The deck viewer: an overlay that lays a list of cards out as a sorted grid, with an enlarged preview
// of the card the player taps. On the calendar it shows the whole deck ("Deck View"), in a fight the
// cards still to be drawn ("Remaining Cards"), and for the removal reward it asks for the card to
// take out ("Remove A Card").
//
// The grid holds as many rows as its height allows and grows sideways; the player drags it to see
// the rest (DeckScrollView), and a tap that turned into a drag does not pick a card (DeckEntryButton).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "cards/CardScriptable.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"

namespace engine {
class GridLayoutGroup;
}

namespace Quorvane::Deck {

namespace Card {
class DisplayCard;
}

class DisplayDeckManager : public engine::Component, public engine::SingleInstance<DisplayDeckManager> {
public:
    struct Links {
        engine::Ref<engine::Label> Prompt;
        engine::Ref<Card::DisplayCard> SelectedCard;
        engine::Template EntryTemplate;
        engine::Ref<engine::GameObject> Backdrop;
        engine::Ref<engine::GameObject> SelectedCardParent;
        engine::Ref<engine::GameObject> Frame;
        engine::Ref<engine::GameObject> Grid;
        engine::Ref<engine::GameObject> RemoveCardButton;
        engine::Ref<engine::GameObject> OpenButton;
    };
    void Wire(Links links) { _links = std::move(links); }

    using CardPtr = Card::CardPtr;
    using Cards = std::vector<CardPtr>;

    static constexpr const char* DeckViewPrompt = "Deck View";
    static constexpr const char* RemainingCardsPrompt = "Remaining Cards";
    static constexpr const char* RemoveCardPrompt = "Remove A Card";
    static constexpr const char* DiscardedCardsPrompt = "Discarded Cards";
    // The open button's word: it opens the viewer, and while the viewer is up it is the way back out.
    static constexpr const char* OpenButtonText = "Deck";
    static constexpr const char* CloseButtonText = "Back";
    // The narrowest grid; 701 rather than 700, as the rule has always had it.
    static constexpr float MinimumGridWidth = 701.f;

    // Follows the fight's turns: the button is offered as the player's turn begins and taken away
    // for the enemy's turn and once the fight is decided; a won fight's viewer shows the whole deck.
    void Awake() override;
    void OnDestroy() override;

    // Shows a copy of these cards: a fight's draw pile is never reordered by being looked at.
    void SetAvailableDeck(const Cards& cards);
    // Shows this very list; opening the viewer sorts it in place, so its owner sees the card order.
    void SetAvailableDeck(std::shared_ptr<Cards> cards);

    // The open button is shown exactly when asked for and the viewer is not waiting for a removal.
    void DisplayButtonActive(bool isActive);
    // The open button's action.
    void ToggleDisplayingDeck();
    void HideDeck();
    // Opens the viewer on a copy of another pile (the fight's discard pile) under its own heading;
    // the list the Deck button shows is left as it was. Not while a removal waits.
    void ShowPile(const Cards& cards, const std::string& heading);
    bool IsDisplayingDeck() const { return _isDisplayingDeck; }
    bool IsCardRemoval() const { return _isCardRemoval; }

    // The removal reward: the viewer opens on the deck and waits for the player's card.
    void StartCardRemoval();
    // The card has been removed: the viewer closes and clears the run's RemovingCard.
    void EndCardRemoval();
    // The remove button's action (removal mode only).
    void RemoveSelectedCard();

    // Width of a grid of `childCount` cells in a container `height` high: the whole rows that fit
    // (rounded up, with three spacings to a row) give the columns, each a cell and two spacings
    // wide; never below MinimumGridWidth.
    static float GridWidth(float height, engine::Vec2 cellSize, engine::Vec2 spacing, int childCount);
    // Rows of that grid (0 when the height holds none).
    static int GridRows(float height, engine::Vec2 cellSize, engine::Vec2 spacing);

    bool IsButtonActive() const;
    const Cards& AvailableDeck() const { return *_availableCards; }
    const std::vector<engine::Ref<Card::DisplayCard>>& DisplayCards() const { return _displayCards; }
    Card::DisplayCard* SelectedCard() const { return _links.SelectedCard.Get(); }
    engine::Label* Prompt() const { return _links.Prompt.Get(); }
    engine::GameObject* GridDisplay() const { return _links.Grid.Get(); }

private:
    Links _links;
    void LoadDeck();
    void SizeGridPanel();
    void ClearDisplayCards();
    void ShowWindow(bool shown);

    std::vector<engine::Ref<Card::DisplayCard>> _displayCards;
    bool _isDisplayingDeck = false;
    bool _isCardRemoval = false;
    int _turns = 0; // the subscription to the fight's turn moments
    std::shared_ptr<Cards> _availableCards = std::make_shared<Cards>();
    // The pile shown instead of the available cards until the viewer closes, and its heading.
    std::shared_ptr<Cards> _shownPile;
    std::string _shownPileHeading;
};

// Drags the deck grid sideways inside its frame, never further than its cards reach.
class DeckScrollView : public engine::Component, public engine::IDragHandler {
public:
    struct Links {
        engine::Ref<engine::RectTransform> Content;
    };
    void Wire(Links links) { _links = std::move(links); }
    void CheckLinks(engine::LinkCheck& check) const override { check.Require("Content", _links.Content); }

    void OnDrag(engine::PointerEventData& eventData) override;
    // Back to the first cards (the left end).
    void ResetScroll();
    void LateUpdate() override { Clamp(); }

private:
    Links _links;
    float ContentWidth() const;
    void Clamp();
    float _offset = 0.f; // canvas units the grid is moved to the right of the first-cards position
};

// A button that ignores a press which travelled further than a tap: that was a drag of the grid.
class DeckEntryButton : public engine::Button {
public:
    static constexpr float TapTolerance = 24.f; // screen pixels
    void OnPointerClick(engine::PointerEventData& e) override;
};

} // namespace Quorvane::Deck

namespace Quorvane {
// Most of the game reaches the viewer from the Quorvane namespace.
using Deck::DisplayDeckManager;
} // namespace Quorvane
