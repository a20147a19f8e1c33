#include "progression/DraftCard.h"

#include "cards/Reward.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"
#include "progression/DraftManager.h"
#include "progression/calendar/CalendarManager.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Progression {

using Quorvane::Deck::Card::CardType;

void DraftCard::Start()
{
    _progression = ProgressionSystem::Instance.Get();
    // Only the preset cards of the opening pose-card choice are shown here. An offer starts when its
    // panel first shows, after SetCard has shown its card: showing it again would double its pop-ups.
    if (!_cardScriptable || _offered) return;
    Show();
    // The difficulty is chosen with the first pose card, and only by a player who has played before.
    ProgressionSystem* progression = _progression.Get();
    const bool offerDifficulty =
        progression && !progression->HasChosenPoseCard() && progression->PersistentSave().TotalRuns() > 0;
    if (auto* slider = _links.DifficultySlider.Get()) slider->gameObject()->SetActive(offerDifficulty);
}

void DraftCard::ChooseInitialPoseCard()
{
    ProgressionSystem* progression = ProgressionSystem::Instance.Get();
    if (!progression || !_cardScriptable || progression->HasChosenPoseCard()) return; // one choice per run
    progression->SelectInitialPoseCard(_cardScriptable);
    if (auto* calendar = _links.Calendar.Get()) calendar->DisplayPoseDraft(false);
    if (auto* slider = _links.DifficultySlider.Get()) {
        progression->Difficulty(static_cast<int>(slider->value()));
        slider->gameObject()->SetActive(false);
    }
}

void DraftCard::SetCard(const CardPtr& card, DraftManager* draftManager, float canSelectDelay)
{
    _cardScriptable = card;
    _offered = true;
    _confirmed = false;
    // A view shows one card after another (the enlarged view every chosen card in turn): a card shown
    // before must not leave its pop-ups behind.
    _links.Formatter->ClearTooltips();
    Show();
    _draftManager = draftManager;
    _links.MakeSelection->interactable = false;
    StartRoutine(EnableSelectionAfter(canSelectDelay));
}

engine::Routine DraftCard::EnableSelectionAfter(float seconds)
{
    co_await engine::WaitForSecondsRealtime(seconds);
    _links.MakeSelection->interactable = true;
}

bool DraftCard::CanSelect() const
{
    return _links.MakeSelection->interactable;
}

void DraftCard::Show()
{
    if (!_cardScriptable) return;
    _links.Formatter->Initialize(_cardScriptable);
    const bool hasCost = _cardScriptable->SpecialReward == Quorvane::Deck::Card::Reward::None;
    for (const auto& part : _links.CostParts)
        if (auto* g = part.Get()) g->SetActive(hasCost);
}

void DraftCard::ChooseCard()
{
    DraftCard* enlarged = _links.SelectedCard.Get();
    if (!enlarged) return;
    if (auto* parent = _links.SelectedCardParent.Get()) parent->SetActive(true);
    enlarged->SetCard(_cardScriptable, _draftManager.Get(), 0.f);
    if (auto* view = enlarged->_links.Formatter.Get()) view->DisplayEffects(true);
}

void DraftCard::DeselectSelected()
{
    if (DraftCard* enlarged = _links.SelectedCard.Get())
        if (auto* view = enlarged->_links.Formatter.Get()) view->ClearTooltips();
    if (auto* parent = _links.SelectedCardParent.Get()) parent->SetActive(false);
}

void DraftCard::AddCard()
{
    // One confirmation per offer: a double tap must not add the card twice.
    if (_confirmed || !_cardScriptable) return;
    _confirmed = true;
    if (auto* progression = ProgressionSystem::Instance.Get()) {
        if (_cardScriptable->Type == CardType::SpecialReward)
            progression->ApplySpecialReward(_cardScriptable);
        else
            progression->AddCardToDeck(_cardScriptable);
    }
    if (auto* draft = _draftManager.Get()) draft->EndCardDraft();
}

} // namespace Quorvane::Progression
