#include "hand/DisplayCard.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "hand/CardFormatter.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Deck::Card {

void DisplayCard::Initialize(const CardPtr& card, DisplayCard* displayCard, engine::GameObject* selectedParent)
{
    _selectedCard = displayCard;
    _links.SelectedCardParent = selectedParent;
    SetCard(card);
}

void DisplayCard::SetCard(const CardPtr& card)
{
    _cardScriptable = card;
    if (card) _links.Formatter->Initialize(card);
}

void DisplayCard::ChooseCard()
{
    DisplayCard* preview = _selectedCard.Get();
    if (!preview || !_cardScriptable) return;
    // The preview is one view reused for every card: the last card's pop-ups must not stay.
    preview->_links.Formatter->ClearTooltips();
    preview->SetCard(_cardScriptable);
    preview->_links.Formatter->DisplayEffects(true);
    if (auto* panel = _links.SelectedCardParent.Get()) panel->SetActive(true);
}

void DisplayCard::DeselectCard()
{
    _links.Formatter->ClearTooltips();
    engine::GameObject* panel = _links.SelectedCardParent.Get();
    if (!panel) panel = gameObject()->transform().parent();
    if (panel) panel->SetActive(false);
}

void DisplayCard::RemoveCard()
{
    auto* progression = Progression::ProgressionSystem::Instance.Get();
    if (!progression || !_cardScriptable) return;
    try {
        progression->RemoveCardFromDeck(_cardScriptable);
    } catch (const std::invalid_argument& e) {
        // A card the deck no longer holds: nothing is removed and the player may pick again.
        engine::Log::Error(std::string("DisplayCard: ") + e.what());
    }
}

} // namespace Quorvane::Deck::Card
