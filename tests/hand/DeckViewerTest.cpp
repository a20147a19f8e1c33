// The deck viewer: the grid's width rule, and on the real scenes its three headings, the sorted
// grid, the preview and the removal reward.
#include "../menu/MenusFixture.h"
#include <set>

#include "cards/Reward.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Player.h"
#include "scenes/CombatScene.h"
#include "hand/CardFormatter.h"
#include "hand/DisplayCard.h"
#include "hand/DisplayDeckManager.h"
#include "hand/HandManager.h"
#include "scenes/MenuScene.h"

using Quorvane::DisplayDeckManager;
using Quorvane::Deck::Card::DisplayCard;
using Quorvane::Scenes::MenuScene;

namespace {

// Rows are the height divided by the cell height plus three spacings, and columns are the cards
// divided by the rows with the remainder dropped. Each column is a cell plus two spacings wide.
// With 21 cards in 2 rows that is 10 columns, 2200 wide. A result below 700 becomes 701: 6 cards
// give 3 columns of 220, or 660, and so 701.
TEST(DeckGridWidth, WholeRowsGiveTheColumnsAndNarrowGridsTake701)
{
    struct Case {
        const char* what;
        float height;
        // For both vectors x counts towards the column width and y towards the row height.
        engine::Vec2 cell, spacing;
        int children;
        float width;
    };
    // The limit itself passes unchanged: 4 cards in 2 rows are 2 columns of 350, exactly 700. A
    // height of 0 gives no rows and must not lead to a division by zero. In the exact decimal case
    // 2 rows give 5 columns of 300.2, or 1501; counting 3 rows would give 3 columns, or 900.6. The
    // last case has 3.9 / 1.3 = 3 rows and 3 columns of 300.4, or 901.2.
    const Case cases[] = {
        // 700 / (300 + 3·20) = 1.94 → 2 rows; 20 cards → 10 columns of 200 + 2·10.
        {"two rows of twenty", 700, {200, 300}, {10, 20}, 20, 2200},
        {"an odd card stays out of the count", 700, {200, 300}, {10, 20}, 21, 2200},
        {"no cards", 700, {200, 300}, {10, 20}, 0, 701},
        {"below 700 becomes 701", 700, {200, 300}, {10, 20}, 6, 701},
        {"exactly 700 stays", 700, {330, 300}, {10, 20}, 4, 700},
        {"a height that holds no row", 0, {200, 300}, {10, 20}, 20, 701},
        // 2 / (0.7 + 3·0.1) is exactly 2 in decimals (in binary floating point a hair above 2).
        {"exact decimal rows", 2, {300, 0.7f}, {0.1f, 0.1f}, 10, 1501},
        {"a row more, rounded up", 3.9f, {300, 0.7f}, {0.2f, 0.2f}, 9, 901.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(DisplayDeckManager::GridWidth(c.height, c.cell, c.spacing, c.children), c.width);
    }
}

// A fight's draw pile is handed over as a copy and must not be reordered by a look at it; a list
// handed over itself is sorted in place, so its owner sees the card order.
TEST(DeckViewerLists, ACopyStaysAsItWasASharedListIsSorted)
{
    // This is a plain test without a fixture, so it shuts down whatever engine state an earlier
    // test left before creating its own viewer.
    engine::Engine::Shutdown();
    using Quorvane::Deck::Card::CardEffect;
    using Quorvane::Deck::Card::CardScriptable;
    using Quorvane::Deck::Card::EffectType;
    // The amount is fixed at 3, so the order of the cards depends on cost and effect type alone.
    auto card = [](int cost, EffectType type) {
        auto c = std::make_shared<CardScriptable>();
        c->Cost = cost;
        c->EffectList = {CardEffect(type, 3)};
        return Quorvane::Deck::Card::CardPtr(c);
    };
    // Sorted order is index 1, 2, 0: the lower cost comes first, and at equal cost Attack comes
    // before Block. The comparisons below are between pointers, so they check the same cards and
    // not just equal ones.
    const DisplayDeckManager::Cards unsorted = {card(2, EffectType::Block), card(1, EffectType::Attack),
                                                card(1, EffectType::Block)};
    auto* viewer = engine::GameObject::Create("Viewer")->AddComponent<DisplayDeckManager>();
    DisplayDeckManager::Cards drawPile = unsorted;
    viewer->SetAvailableDeck(drawPile);
    // Opening the viewer is what sorts the list. It works here on a bare component, without the
    // scene's grid or heading.
    viewer->ToggleDisplayingDeck();
    EXPECT_EQ(drawPile, unsorted);
    ASSERT_EQ(viewer->AvailableDeck().size(), 3u);
    EXPECT_EQ(viewer->AvailableDeck()[0], unsorted[1]) << "what the viewer shows is sorted";
    // The viewer must be closed first, otherwise the next toggle would close it instead of opening
    // it on the shared list.
    viewer->HideDeck();

    // Passing the list by shared pointer lets the viewer work on the caller's own vector, so the
    // sort shows through this pointer afterwards.
    auto shared = std::make_shared<DisplayDeckManager::Cards>(unsorted);
    viewer->SetAvailableDeck(shared);
    viewer->ToggleDisplayingDeck();
    EXPECT_EQ(*shared, (DisplayDeckManager::Cards{unsorted[1], unsorted[2], unsorted[0]}));
    engine::Engine::Shutdown();
}

// The helpers look up the viewer and the scene objects anew on each call, so a test may go on
// using them after a scene change.
class DeckViewerTest : public MenusTest {
protected:
    DisplayDeckManager& Viewer() { return *DisplayDeckManager::Instance; }
    std::string Heading() { return LabelNamed(MenuScene::DeckHeadingName)->text; }
    bool ButtonShown() { return Viewer().IsButtonActive(); }
    // The preview is one card that outlives its closing: a test can still read its pop-up list
    // after the preview is hidden.
    DisplayCard& Preview() { return *Viewer().SelectedCard(); }
    std::string TextOfButton(const std::string& name)
    {
        return Object(name)->GetComponentInChildren<engine::Label>()->text;
    }
    // References to destroyed entries are skipped, so after the viewer closes the result is empty
    // and not a list of dead pointers.
    std::vector<DisplayCard*> Entries()
    {
        std::vector<DisplayCard*> out;
        for (const auto& e : Viewer().DisplayCards())
            if (e) out.push_back(e.Get());
        return out;
    }
};

TEST_F(DeckViewerTest, OnTheCalendarTheWholeDeckInCardOrderWithAPreview)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    ASSERT_TRUE(ButtonShown());
    TapObject("Deck Button");
    ASSERT_TRUE(Viewer().IsDisplayingDeck());
    EXPECT_EQ(Heading(), "Deck View");
    EXPECT_TRUE(Shown("Deck Frame"));
    EXPECT_EQ(TextOfButton("Deck Button"), "Back") << "the way out of the viewer says so";

    const auto entries = Entries();
    // Fatal, since the checks below rely on the grid holding the complete deck.
    ASSERT_EQ(entries.size(), Run().AllPlayerCards().size());
    // Neighbours may compare equal, because a deck can hold the same card more than once.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1]->Card()->CompareTo(*entries[i]->Card()), 0) << "entry " << i;
    // Ten cards in a grid 800 units high: two rows, five columns.
    const float width = Object(MenuScene::DeckGridName)->transform().rect()->Size().x;
    // The width is checked twice: against five columns worked out by hand, and against GridWidth
    // for ten cards. The second shows that the scene feeds the rule its own height, cell and
    // spacing.
    EXPECT_FLOAT_EQ(width, 5 * (MenuScene::GridCellSize.x + 2 * MenuScene::GridSpacing.x));
    EXPECT_FLOAT_EQ(width, DisplayDeckManager::GridWidth(MenuScene::GridHeight, MenuScene::GridCellSize,
                                                         MenuScene::GridSpacing, 10));

    // A tap previews the card with its keyword pop-ups and withdraws the open button meanwhile.
    TapObject("Display Card");
    EXPECT_TRUE(Shown(MenuScene::CardPreviewName));
    // The tap lands on the first entry of the grid, so the preview must hold that entry's card.
    EXPECT_EQ(Preview().Card(), entries.front()->Card());
    EXPECT_FALSE(ButtonShown());
    for (const auto& popup : Preview().Formatter()->HoverList()) EXPECT_TRUE(popup && popup->activeSelf());
    TapObject(MenuScene::PreviewBackButtonName);
    EXPECT_FALSE(Shown(MenuScene::CardPreviewName));
    EXPECT_TRUE(Preview().Formatter()->HoverList().empty());
    EXPECT_TRUE(ButtonShown()) << "so that the viewer can be closed";

    // The same button opens and closes the viewer; its text changes between Deck and Back to
    // match.
    TapObject("Deck Button");
    EXPECT_FALSE(Viewer().IsDisplayingDeck());
    EXPECT_FALSE(Shown("Deck Frame"));
    EXPECT_EQ(TextOfButton("Deck Button"), "Deck");
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(Object(MenuScene::DeckGridName, true)->transform().childCount(), 0) << "the entries are destroyed";

    // A scene change that closes the viewer while a card is previewed takes the preview with it.
    TapObject("Deck Button");
    TapObject("Display Card");
    // Closes the viewer from code, without the preview's own back button. The preview had
    // withdrawn the open button, so it is switched on again before the next tap.
    Viewer().HideDeck();
    Viewer().DisplayButtonActive(true);
    Frames(1);
    EXPECT_FALSE(Shown(MenuScene::CardPreviewName));
    // Opening again must show the grid alone, with no preview left over from before.
    TapObject("Deck Button");
    EXPECT_FALSE(Shown(MenuScene::CardPreviewName));
}

TEST_F(DeckViewerTest, InAFightTheCardsStillToBeDrawn)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    OpenFight();
    auto* hand = engine::FindObjectOfType<Quorvane::Deck::Card::HandManager>(true);
    ASSERT_NE(hand, nullptr);
    // Waits for both conditions: the button can only be judged once the turn has begun, and the
    // draw pile is settled once five cards are in the hand.
    ASSERT_TRUE(StepUntil([this, hand] { return ButtonShown() && hand->Cards().size() == 5; }, 6.f))
        << "the player's turn offers the viewer";
    TapObject("Deck Button");
    EXPECT_EQ(Heading(), "Remaining Cards");
    ASSERT_NE(hand->PlayerDeck(), nullptr);
    // In a fight the viewer shows the draw pile, not the whole deck as on the calendar.
    EXPECT_EQ(Entries().size(), hand->PlayerDeck()->DrawPile().size());
    EXPECT_LT(Entries().size(), Run().AllPlayerCards().size()) << "the hand holds the rest";
}

TEST_F(DeckViewerTest, TheDiscardCountOpensTheDiscardPileAndTheDeckButtonStillTheDrawPile)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    OpenFight();
    auto* hand = engine::FindObjectOfType<Quorvane::Deck::Card::HandManager>(true);
    auto* player = engine::FindObjectOfType<Quorvane::Combat::CharacterSystem::Player>();
    auto* turns = engine::FindObjectOfType<Quorvane::Combat::TurnSystem>();
    // The Play phase alone is not enough: the player must be awaiting the end of the turn, the
    // button must exist, be visible and accept input, and the hand must have stopped moving. The
    // null check stands before the uses of the button because it may not be found.
    auto playable = [&] {
        auto* endTurn = ButtonNamed(Quorvane::Scenes::CombatScene::EndTurnButtonName);
        return turns->Phase() == Quorvane::Combat::TurnSystem::TurnPhase::Play && player->IsAwaitingEndOfTurn() &&
               endTurn && endTurn->gameObject()->activeInHierarchy() && endTurn->IsInteractable() &&
               !hand->IsAnimationActive();
    };
    ASSERT_TRUE(StepUntil(playable, 6.f));
    TapObject(Quorvane::Scenes::CombatScene::EndTurnButtonName);
    // Waits for the Play phase to end first. Without this the next wait could succeed at once on
    // the turn that was just ended.
    ASSERT_TRUE(StepUntil([&] { return turns->Phase() != Quorvane::Combat::TurnSystem::TurnPhase::Play; }, 3.f));
    ASSERT_TRUE(StepUntil(playable, 15.f)) << "the next turn";
    // Gives the pile labels a moment to catch up before their counts are read.
    Frames(2);
    const auto& deck = *hand->PlayerDeck();
    // With an empty pile the comparisons further down would pass without proving anything.
    ASSERT_FALSE(deck.DiscardPile().empty());
    EXPECT_EQ(LabelNamed(Quorvane::Scenes::CombatScene::DrawPileCountName)->text,
              "Draw " + std::to_string(deck.DrawPile().size()));
    EXPECT_EQ(TextOfButton(Quorvane::Scenes::CombatScene::DiscardPileButtonName),
              "Discard " + std::to_string(deck.DiscardPile().size()));

    // A copy taken before the viewer opens; the deck reference is live and would show a reordering
    // on both sides of the comparison.
    const std::vector<Quorvane::Deck::Card::CardPtr> discardBefore = deck.DiscardPile();
    TapObject(Quorvane::Scenes::CombatScene::DiscardPileButtonName);
    ASSERT_TRUE(Viewer().IsDisplayingDeck());
    EXPECT_EQ(Heading(), "Discarded Cards");
    // Multisets ignore the order, which the viewer changes, but keep duplicates, so one missing
    // copy of a repeated card is noticed.
    std::multiset<std::string> shown, discarded;
    const auto entries = Entries();
    for (auto* e : entries) shown.insert(e->Card()->Name);
    for (const auto& c : deck.DiscardPile()) discarded.insert(c->Name);
    EXPECT_EQ(shown, discarded) << "exactly the discard pile";
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LE(entries[i - 1]->Card()->CompareTo(*entries[i]->Card()), 0) << "sorted as the viewer sorts";
    EXPECT_EQ(deck.DiscardPile(), discardBefore) << "looking does not reorder the pile";

    EXPECT_EQ(TextOfButton("Deck Button"), "Back");
    TapObject("Deck Button"); // closes the viewer
    EXPECT_FALSE(Viewer().IsDisplayingDeck());
    // The viewer does not stay on the discard pile: opened through this button it goes back to the
    // draw pile.
    TapObject("Deck Button");
    EXPECT_EQ(Heading(), "Remaining Cards");
    EXPECT_EQ(Entries().size(), deck.DrawPile().size());
}

TEST_F(DeckViewerTest, TheRemovalRewardWaitsForTheCardAndTakesItOut)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    // The reward card is taken from the run's own draft deck, so the test uses the real card and
    // not one built by hand.
    Quorvane::Deck::Card::CardPtr removal;
    for (const auto& card : Run().RewardDraftDeck().GetAvailableCards())
        if (card->SpecialReward == Quorvane::Deck::Card::Reward::RemoveCard) removal = card;
    ASSERT_NE(removal, nullptr);
    const size_t before = Run().AllPlayerCards().size();

    // Applying the reward opens the viewer in removal mode by itself, with no tap on the deck
    // button.
    Run().ApplySpecialReward(removal);
    EXPECT_TRUE(Run().RemovingCard);
    EXPECT_TRUE(Viewer().IsCardRemoval());
    EXPECT_TRUE(Viewer().IsDisplayingDeck());
    EXPECT_EQ(Heading(), "Remove A Card");
    EXPECT_FALSE(ButtonShown());
    // A request to show the button is ignored while a removal is pending; otherwise the player
    // could close the viewer without choosing.
    Viewer().DisplayButtonActive(true);
    EXPECT_FALSE(ButtonShown()) << "no way out but picking a card";

    Frames(1);
    TapObject("Display Card");
    ASSERT_TRUE(Shown(MenuScene::RemoveCardButtonName));
    // The pointer is kept before the removal, because the chosen card's hash is needed after the
    // preview has closed.
    const auto picked = Preview().Card();
    TapObject(MenuScene::RemoveCardButtonName);

    EXPECT_EQ(Run().AllPlayerCards().size(), before - 1);
    // The save records the removed card by its custom hash code, and holds exactly one entry after
    // one removal.
    EXPECT_EQ(Run().SaveState().RemovedCards, std::vector<std::uint64_t>{picked->GetCustomHashcode()})
        << "a starter card";
    // Removing the card ends the mode as a whole: both flags are cleared, viewer and preview
    // close, and the open button returns.
    EXPECT_FALSE(Run().RemovingCard);
    EXPECT_FALSE(Viewer().IsCardRemoval());
    EXPECT_FALSE(Viewer().IsDisplayingDeck());
    EXPECT_FALSE(Shown(MenuScene::CardPreviewName));
    EXPECT_FALSE(Shown(MenuScene::RemoveCardButtonName));
    EXPECT_TRUE(ButtonShown());

    // Open again on the new deck: one card fewer, no remove button.
    TapObject("Deck Button");
    EXPECT_EQ(Heading(), "Deck View");
    EXPECT_EQ(Entries().size(), before - 1);
    // An ordinary preview must not offer removal, which shows that the mode did not carry over
    // from the reward.
    TapObject("Display Card");
    EXPECT_FALSE(Shown(MenuScene::RemoveCardButtonName));
}

} // namespace
