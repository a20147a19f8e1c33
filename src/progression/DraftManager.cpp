#include "progression/DraftManager.h"

#include "combat/TurnSystem.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UI.h"
#include "hand/DisplayDeckManager.h"
#include "progression/DraftCard.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane::Progression {

void DraftManager::LoadCardDraft()
{
    _ending = false;
    if (auto* canvas = _links.Canvas.Get()) {
        engine::TweenManager::KillAll(canvas);
        canvas->alpha = 0.f;
        engine::Ref<DraftManager> self = this;
        // The deck's button went with the fight; it comes back once the draft covers the victory
        // panel, so the player can look at the deck while choosing.
        engine::Tween::To(
            canvas, [canvas] { return canvas->alpha; }, [canvas](float a) { canvas->alpha = a; }, 1.f, FadeDuration)
            .SetEase(engine::Ease::InOutQuad)
            .SetDelay(FadeDelay)
            .OnComplete([self] {
                auto* me = self.Get();
                auto* viewer = DisplayDeckManager::Instance.Get();
                if (me && !me->_ending && viewer) viewer->DisplayButtonActive(true);
            });
    }
    auto* progression = ProgressionSystem::Instance.Get();
    if (!progression) {
        engine::Log::Error("DraftManager: no run to draft for");
        EndCardDraft();
        return;
    }
    const bool rewards = progression->SaveState().Day == 4;
    _links.Prompt->text = rewards ? RewardPrompt : CardPrompt;
    Quorvane::Deck::Deck<Quorvane::Deck::Card::CardPtr> deck =
        rewards ? progression->RewardDraftDeck() : progression->CardDraftDeck();
    _links.Canvas->gameObject()->SetActive(true);
    deck.Shuffle();
    // Three different entries of the pool; the catalogue check guarantees at least three.
    for (const engine::Ref<DraftCard>& slot : {_links.LeftCard, _links.MiddleCard, _links.RightCard}) {
        if (!deck.HasNextCard()) break;
        Quorvane::Deck::Card::CardPtr card = deck.DrawCard();
        if (auto* view = slot.Get()) view->SetCard(card, this, SelectDelay);
    }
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
