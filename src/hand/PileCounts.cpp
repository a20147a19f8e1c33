/*
 * Keeps the two pile labels in step with the player's deck and opens the viewer on the discard
 * pile. With no deck, both counts read 0 and the viewer stays shut.
 */
#include "hand/PileCounts.h"

#include "hand/DisplayDeckManager.h"
#include "hand/HandManager.h"

namespace Quorvane::Deck::Card {

void PileCounts::LateUpdate()
{
    const auto* deck = _links.Hand->PlayerDeck();
    const size_t draw = deck ? deck->DrawPile().size() : 0;
    const size_t discard = deck ? deck->DiscardPile().size() : 0;
    // Texts change only with the piles, so the labels are not laid out again every frame.
    if (draw != _shownDraw)
        _links.DrawCount->text = DrawText(draw);
    // _shownDiscard starts at the largest size_t, so the first frame writes "Discard 0" even for
    // an empty pile.
    if (discard != _shownDiscard)
        _links.DiscardCount->text = DiscardText(discard);
    _shownDraw = draw;
    _shownDiscard = discard;
}

void PileCounts::ShowDiscardPile()
{
    const auto* deck = _links.Hand->PlayerDeck();
    auto* viewer = DisplayDeckManager::Instance.Get();
    if (!deck || !viewer) return;
    const auto& pile = deck->DiscardPile();
    viewer->ShowPile(DisplayDeckManager::Cards(pile.begin(), pile.end()), DisplayDeckManager::DiscardedCardsPrompt);
}

} // namespace Quorvane::Deck::Card
