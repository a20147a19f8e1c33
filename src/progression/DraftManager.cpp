#include "progression/DraftManager.h"

#include "combat/TurnEvents.h"
#include "combat/TurnSystem.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"
#include "hand/DisplayDeckManager.h"
#include "progression/DraftCard.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Progression {

void DraftManager::Awake()
{
    engine::Ref<DraftManager> self = this;
    _turns = Combat::TurnEvents().Subscribe([self](Combat::TurnMoment moment) {
        if (auto* me = self.Get(); me && moment == Combat::TurnMoment::FightWon) me->LoadCardDraft();
    });
}

void DraftManager::OnDestroy() { Combat::TurnEvents().Unsubscribe(_turns); }

void DraftManager::LoadCardDraft()
{
    _ending = false;
    auto* canvas = _links.Canvas.Get();
    engine::TweenManager::KillAll(canvas);
    canvas->alpha = 0.f;
    engine::Ref<DraftManager> self = this;
    // The deck's button went with the fight; it comes back once the draft covers the victory panel,
    // so the player can look at the deck while choosing.
    engine::Tween::To(
        canvas, [canvas] { return canvas->alpha; }, [canvas](float a) { canvas->alpha = a; }, 1.f, FadeDuration)
        .SetEase(engine::Ease::InOutQuad)
        .SetDelay(FadeDelay)
        .OnComplete([self] {
            auto* me = self.Get();
            auto* viewer = DisplayDeckManager::Instance.Get();
            if (me && !me->_ending && viewer) viewer->DisplayButtonActive(true);
        });
    auto* progression = ProgressionSystem::Instance.Get();
    if (!progression) {
        engine::Log::Error("DraftManager: no run to draft for");
        EndCardDraft();
        return;
    }
    const bool rewards = progression->SaveState().Day == 4;
    const auto& pending = progression->PendingDraft();
    if (rewards && pending && pending->Removing) {
        // The removal reward was taken before the game was closed: its card is what is left.
        for (const auto& card : progression->RewardDraftDeck().GetAvailableCards())
            if (card && card->SpecialReward == Quorvane::Deck::Card::Reward::RemoveCard) {
                progression->ApplySpecialReward(card);
                break;
            }
        EndCardDraft();
        return;
    }
    _links.Prompt->text = rewards ? RewardPrompt : CardPrompt;
    Quorvane::Deck::Deck<Quorvane::Deck::Card::CardPtr> deck =
        rewards ? progression->RewardDraftDeck() : progression->CardDraftDeck();
    _links.Canvas->gameObject()->SetActive(true);
    deck.Shuffle();
    // Three different entries of the pool; the catalogue check guarantees at least three. A draft
    // shown before the game was closed offers what it offered then.
    std::vector<Quorvane::Deck::Card::CardPtr> offers;
    if (pending && pending->Offers.size() == 3) {
        const auto& source = rewards ? progression->RewardDraftDeck().GetAvailableCards() : progression->CardDraftPool();
        for (std::uint64_t key : pending->Offers)
            for (const auto& card : source)
                if (card && card->GetCustomHashcode() == key) {
                    offers.push_back(card);
                    break;
                }
    } else {
        while (offers.size() < 3 && deck.HasNextCard()) offers.push_back(deck.DrawCard());
    }
    std::vector<std::uint64_t> keys;
    size_t next = 0;
    for (const engine::Ref<DraftCard>& slot : {_links.LeftCard, _links.MiddleCard, _links.RightCard}) {
        if (next >= offers.size()) break;
        const Quorvane::Deck::Card::CardPtr& card = offers[next++];
        keys.push_back(card->GetCustomHashcode());
        if (auto* view = slot.Get()) view->SetCard(card, this, SelectDelay);
    }
    progression->StoreDraftOffers(keys);
}

void DraftManager::EndCardDraft()
{
    // A confirmed card must end the draft once, even if its button is pressed again meanwhile.
    if (_ending) return;
    _ending = true;
    StartRoutine(EndOfDraft());
}

engine::Routine DraftManager::EndOfDraft()
{
    _links.Canvas->gameObject()->SetActive(false);
    co_await engine::WaitWhile([] {
        auto* progression = ProgressionSystem::Instance.Get();
        return progression && progression->RemovingCard;
    });
    _links.Turns->EndCardDraft();
}

} // namespace Quorvane::Progression
