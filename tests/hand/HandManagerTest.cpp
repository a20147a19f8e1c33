// The hand of a fight: drawing, order, the fan, playing, discarding and gating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "HandFixture.h"
#include "hand/CardInteraction.h"
#include "hand/DisplayDeckManager.h"

using namespace hand_test;

namespace {

// The amount is part of the name, so a list of names shows which card stands where: Attack(6, 2)
// is "Attack 6" and costs 2.
CardPtr Attack(int amount, int cost = 1)
{
    return MakeCard(CardType::Attack, {{EffectType::Attack, amount}}, cost, "Attack " + std::to_string(amount));
}

// The amounts run from 1 to count with no two alike, so the hand's sorting has one possible
// result: Attacks(3) is dealt as 1, 2, 3 and lies in the hand as 3, 2, 1.
std::vector<CardPtr> Attacks(int count)
{
    std::vector<CardPtr> cards;
    for (int i = 0; i < count; ++i) cards.push_back(Attack(i + 1));
    return cards;
}

// Keeps the order of the cards, so comparing two results checks the order of a pile as well as its
// contents.
std::vector<std::string> Names(const std::vector<CardPtr>& cards)
{
    std::vector<std::string> names;
    for (const auto& c : cards) names.push_back(c->Name);
    return names;
}

class Hand : public HandTest {};

} // namespace

// The fan around the hand's origin: one gap between neighbours, 30 degrees spread over the hand,
// leftmost leaning left, every card at the resting scale and later cards drawn on top.
TEST_F(Hand, FanPositionsAndAngles)
{
    // The gap follows the screen width that the fixture sets: 1920 / 2048 * 15.5 = 14.53125.
    const float g = 1920.f / 2048.f * 15.5f;
    EXPECT_FLOAT_EQ(hand->MaxCardGap(), g);
    struct Case {
        int n;
        std::vector<float> x, angle;
    };
    // Card i of n lies at (i - (n - 1) / 2) * g and leans ((n - 1) / 2 - i) * 30 / n degrees. With
    // two cards the step is 15 degrees, giving 7.5 and -7.5; with five it is 6, giving 12 down to
    // -12.
    const Case cases[] = {
        {1, {0}, {0}},
        {2, {-g / 2, g / 2}, {7.5f, -7.5f}},
        {5, {-2 * g, -g, 0, g, 2 * g}, {12, 6, 0, -6, -12}},
    };
    const engine::Vec3 origin = handObject->transform().position();
    for (const Case& c : cases) {
        // The cards of the previous case have to leave the hand first, or they would count towards
        // this case's size and shift its fan.
        hand->RemoveAllCards();
        UseDeck(Attacks(c.n));
        hand->AddCards(c.n);
        // The cards reach their places by tweens, so positions read before this wait could be
        // those of a card still on its way.
        Settle();
        const auto views = Views();
        ASSERT_EQ(static_cast<int>(views.size()), c.n);
        for (int i = 0; i < c.n; ++i) {
            const engine::Transform& t = views[static_cast<size_t>(i)]->transform();
            SCOPED_TRACE("card " + std::to_string(i) + " of " + std::to_string(c.n));
            EXPECT_NEAR(t.localPosition.x, c.x[static_cast<size_t>(i)], 1e-4f);
            EXPECT_NEAR(t.localPosition.y, 0.f, 1e-4f);
            EXPECT_NEAR(t.localRotation, c.angle[static_cast<size_t>(i)], 1e-4f);
            EXPECT_NEAR(t.localScale.x, 0.8f, 1e-4f) << "the resting scale of a 1920 x 1080 screen";
            // In the world the hand's own scale applies; every card shares the hand's height.
            EXPECT_NEAR(t.position().x, origin.x + handObject->transform().localScale.x * c.x[static_cast<size_t>(i)], 1e-4f);
            EXPECT_NEAR(t.position().y, origin.y, 1e-4f);
            // The draggable keeps its own record of the card's place, which must agree with the
            // transform once the card has come to rest.
            const CardDraggable* d = Drag(views[static_cast<size_t>(i)]);
            EXPECT_NEAR(d->HomePosition().x, c.x[static_cast<size_t>(i)], 1e-4f);
            EXPECT_NEAR(d->HomeRotation(), c.angle[static_cast<size_t>(i)], 1e-4f);
            // The first card has no left neighbour, and without this check the unsigned index i -
            // 1 would wrap round.
            if (i > 0) {
                EXPECT_GT(t.GetSiblingIndex(), views[static_cast<size_t>(i) - 1]->transform().GetSiblingIndex());
            }
        }
    }
}

// The limit cuts a draw short rather than refusing it: of twelve cards, four and then three are
// drawn, which leaves five in the pile. A draw that adds nothing must still do the rest of its
// work, which the second half checks.
TEST_F(Hand, AddCardsStopsAtSevenButAlwaysRefreshes)
{
    UseDeck(Attacks(12));
    hand->AddCards(4);
    ASSERT_EQ(hand->CardCount(), 4);
    hand->AddCards(5);
    EXPECT_EQ(hand->CardCount(), 7) << "with 4 in hand, 3 of 5 are drawn";
    EXPECT_EQ(hand->PlayerDeck()->DrawPile().size(), 5u);
    Settle();

    // Disturb the hand, then ask for more with a full hand: nothing is drawn, but the hand is sorted
    // again, laid out again and every card refreshed.
    std::vector<CardFormatter*> views = Views();
    // The 40 degrees lie outside the fan of seven, and the mana is written straight into the
    // player's field. Both checks below therefore depend on AddCards doing its layout and refresh
    // with no new card.
    views.front()->transform().localRotation = 40.f;
    player.self->CurrentMana = 0;
    hand->AddCards(5);
    EXPECT_EQ(hand->CardCount(), 7) << "nothing is drawn into a full hand";
    EXPECT_EQ(hand->PlayerDeck()->DrawPile().size(), 5u);
    for (CardFormatter* view : Views()) EXPECT_EQ(view->Mana, 0);
    Settle();
    // By the step of 30 / n degrees, the leftmost of seven leans 3 * 30 / 7, about 12.86 degrees.
    EXPECT_NEAR(Views().front()->transform().localRotation, HandManager::FanAngle(0, 7), 1e-4f);
    const auto cards = hand->Cards();
    // Starts at the second card and compares it with the one before. The strict comparison holds
    // because Attacks gives no two cards the same amount.
    for (size_t i = 1; i < cards.size(); ++i)
        EXPECT_GT(cards[i - 1]->EffectList[0].Amount, cards[i]->EffectList[0].Amount) << "larger attacks first";
}

TEST_F(Hand, TheEndStepDiscardsRightToLeft)
{
    // The deal order 3, 9, 6 differs from the sorted hand 9, 6, 3 and from its reverse. A discard
    // pile of 3, 6, 9 can thus come only from walking the sorted hand from its right end, not from
    // the order of drawing.
    UseDeck({Attack(3), Attack(9), Attack(6)});
    hand->AddCards(3);
    ASSERT_EQ(Names(hand->Cards()), (std::vector<std::string>{"Attack 9", "Attack 6", "Attack 3"}));
    // The references are kept because they turn false once their object is destroyed, while plain
    // pointers would dangle after the frame below.
    std::vector<engine::Ref<CardFormatter>> views;
    for (CardFormatter* v : Views()) views.emplace_back(v);
    // Drops what the draw above recorded, so that the silence checked below concerns the discard
    // alone.
    ClearPresentationRecords();
    hand->RemoveAllCards();
    EXPECT_EQ(hand->CardCount(), 0);
    EXPECT_EQ(Names(hand->PlayerDeck()->DiscardPile()), (std::vector<std::string>{"Attack 3", "Attack 6", "Attack 9"}));
    EXPECT_TRUE(NewSounds().empty()) << "the end step is silent";
    Frames(1);
    for (const auto& v : views) EXPECT_FALSE(v) << "every view is gone";
}

TEST_F(Hand, TurnsDrawFiveWithTheirSoundsAndStopQuietlyWhenTheDeckRunsOut)
{
    auto* viewer = engine::GameObject::Create("Deck Viewer", root)->AddComponent<Quorvane::DisplayDeckManager>();
    // Seven cards make the first turn take five and leave two, so the next turn cannot be filled
    // from the draw pile alone.
    UseDeck(Attacks(7));
    ClearPresentationRecords();
    hand->NewTurn();
    EXPECT_EQ(hand->CardCount(), 5);
    EXPECT_EQ(NewSounds(), std::vector<SoundEffects>{SoundEffects::ShuffleDeck});
    EXPECT_EQ(Names(viewer->AvailableDeck()), Names(hand->PlayerDeck()->GetAvailableCards()));
    EXPECT_EQ(viewer->AvailableDeck().size(), 2u) << "the viewer shows what is left to draw";
    EXPECT_EQ(NewPlayerTriggers().back(), "Idle") << "a new turn starts with nothing held";

    // This puts five cards on the discard pile. The next turn takes the two that are left,
    // shuffles those five in and takes three of them, which leaves two to draw.
    hand->RemoveAllCards();
    ClearPresentationRecords();
    hand->NewTurn();
    EXPECT_EQ(NewSounds(), std::vector<SoundEffects>{SoundEffects::RuffleDeck});
    EXPECT_EQ(hand->CardCount(), 5) << "two left, then the discard pile is shuffled in";

    // A deck of seven with five in hand and two drawn by effects: both piles are empty.
    hand->AddCards(2);
    ASSERT_EQ(hand->CardCount(), 7);
    hand->RemoveAllCards();
    UseDeck({Attack(1), Attack(2)});
    hand->AddCards(2);
    // Resets the count after the setup, so the error check covers just the two requests made on an
    // empty deck, a single draw and a whole turn.
    engine::Log::ResetCounts();
    hand->AddCard();
    hand->NewTurn();
    EXPECT_EQ(hand->CardCount(), 2) << "an empty deck ends the draw";
    EXPECT_EQ(engine::Log::ErrorCount(), 0) << "and that is not a fault";
}

TEST_F(Hand, PlayingResolvesPaysDiscardsAndClosesTheGap)
{
    // The hand sorts to Attack 9, Attack 6, Blank, so index 1 is the attack costing 2. The player
    // starts with 3 mana and keeps 1. Blank has no effects, which the last step of the test needs.
    UseDeck({Attack(9), Attack(6, 2), MakeCard(CardType::Status, {}, 5, "Blank")});
    hand->AddCards(3);
    Settle();
    CardFormatter* played = Views().at(1);
    ASSERT_EQ(played->Info()->Name, "Attack 6");
    ClearPresentationRecords();
    hand->PlayCard(played);
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 6) << "the first effect resolves at once";
    EXPECT_EQ(player.self->CurrentMana, 1);
    EXPECT_EQ(Names(hand->Cards()), (std::vector<std::string>{"Attack 9", "Blank"}));
    EXPECT_EQ(Names(hand->PlayerDeck()->DiscardPile()), std::vector<std::string>{"Attack 6"});
    const auto sounds = NewSounds();
    // Counts the one sound instead of comparing the whole list, so other sounds made while the
    // card resolves do not matter.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundEffects::PlayCard), 1);
    for (CardFormatter* view : Views()) EXPECT_EQ(view->Mana, 1) << "the cost colours follow the mana";
    Settle();
    // Two cards remain, so the right one moves from x = g to x = g / 2.
    EXPECT_NEAR(Views().at(1)->transform().localPosition.x, hand->MaxCardGap() / 2, 1e-4f) << "the fan closes up";

    // A card without effects is never taken out of the hand.
    hand->RemoveCard(Views().at(1));
    EXPECT_EQ(hand->CardCount(), 2);
}

// Two separate switches on the button are at work: a selected card clears its interactable flag,
// while an animation or effect disables the component itself. Each part of the test reads the
// switch that belongs to it.
TEST_F(Hand, SelectionAndAnimationGateTheEndTurnButton)
{
    UseDeck(Attacks(3));
    hand->AddCards(3);
    ClearPresentationRecords();
    hand->SetSelectedCard(Views().front());
    EXPECT_TRUE(hand->IsCardSelected);
    EXPECT_EQ(hand->SelectedCard(), Views().front());
    EXPECT_FALSE(endTurn->interactable);
    hand->DeselectCard();
    EXPECT_FALSE(hand->IsCardSelected);
    EXPECT_EQ(hand->SelectedCard(), nullptr);
    EXPECT_TRUE(endTurn->interactable);
    EXPECT_EQ(NewPlayerTriggers(), (std::vector<std::string>{"Thinking", "Idle"}));

    hand->SetAnimationInProgress(true);
    EXPECT_TRUE(hand->IsAnimationActive());
    EXPECT_FALSE(endTurn->enabled());
    EXPECT_FALSE(handObject->activeInHierarchy()) << "the hand hides with its cards";
    hand->SetAnimationInProgress(false);
    EXPECT_FALSE(hand->IsAnimationActive());
    EXPECT_TRUE(endTurn->enabled());
    EXPECT_TRUE(handObject->activeInHierarchy());

    // Effects and animations lock the turn alike; they differ in whether the hand object stays
    // active.
    hand->SetFXActive(true);
    EXPECT_TRUE(hand->IsAnimationActive());
    EXPECT_FALSE(endTurn->enabled());
    EXPECT_TRUE(handObject->activeInHierarchy()) << "effects leave the hand in view";
    hand->SetFXActive(false);
    EXPECT_TRUE(endTurn->enabled());
}

// Each side's effect player, the summon sequence and the enemy's exit hold the hand for themselves:
// the first to finish must not give the turn back while another still holds it.
TEST_F(Hand, TheHandStaysLockedUntilItsLastHolderLetsGo)
{
    // The values are never read. Each variable serves as an identity through its address, so there
    // must be three separate objects even though all hold 0.
    const int playerEffects = 0, enemyEffects = 0, summon = 0;
    struct Step {
        const int* holder;
        bool hides, hold;
        bool lockedAfter, hiddenAfter;
    };
    // The holders after each step are: player; player and summon; summon; summon and enemy; enemy;
    // none; none. The lock lasts while the set has a member, and the hand is hidden while the
    // summon is in it. The last step shows why a plain counter would not do: it would drop below
    // zero on the second release.
    const Step steps[] = {
        {&playerEffects, false, true, true, false},
        {&summon, true, true, true, true},
        {&playerEffects, false, false, true, true}, // the card's effect ends during the minigame
        {&enemyEffects, false, true, true, true},
        {&summon, true, false, true, false},        // the demon is in: the hand shows, the enemy's effect still plays
        {&enemyEffects, false, false, false, false},
        {&enemyEffects, false, false, false, false}, // letting go twice frees nobody else's hold
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        if (s.hides)
            hand->SetAnimationInProgress(s.hold, s.holder);
        else
            hand->SetFXActive(s.hold, s.holder);
        EXPECT_EQ(hand->IsAnimationActive(), s.lockedAfter);
        EXPECT_EQ(endTurn->enabled(), !s.lockedAfter);
        EXPECT_EQ(handObject->activeSelf(), !s.hiddenAfter);
    }
}

TEST_F(Hand, TheSummonInForceFormatsEveryCardAndLaterDraws)
{
    UseDeck(Attacks(4));
    hand->AddCards(2);
    // The summon is set with two cards in hand, and a third is drawn afterwards without setting it
    // again. The new card must take the type and score from the hand.
    hand->UpdateCardsBySummon(EffectType::Summon_Status, 0);
    for (CardFormatter* view : Views())
        EXPECT_NE(view->DescriptionLabel()->text.find("#D4024Bff"), std::string::npos) << "attacks weakened";
    hand->AddCard();
    EXPECT_EQ(hand->CardCount(), 3);
    for (CardFormatter* view : Views()) {
        EXPECT_EQ(view->CurrentSummon(), EffectType::Summon_Status);
        EXPECT_EQ(view->GameScore(), 0);
    }
    // With no summon in force the descriptions must lose their bold markup, so formatting has to
    // start again from the plain text and not build on the weakened one.
    hand->UpdateCardsBySummon(EffectType::Summon_None, 3);
    for (CardFormatter* view : Views()) EXPECT_EQ(view->DescriptionLabel()->text.find("<b>"), std::string::npos);
}

// A hovered card leaves the fan's drawing order; sending it back restores it and its lean.
TEST_F(Hand, FrontAndBackInTheDrawingOrder)
{
    UseDeck(Attacks(3));
    hand->AddCards(3);
    Settle();
    CardFormatter* left = Views().front();
    // Read before the card is raised, as this is the index that SendToHand has to restore.
    const int home = left->transform().GetSiblingIndex();
    hand->BringToFront(left);
    EXPECT_EQ(left->transform().GetSiblingIndex(), handObject->transform().childCount() - 1);
    // Straightened by hand, so the 10 degrees checked at the end (30 / 3, for the leftmost of
    // three) must come from SendToHand. The drawing order is back at once, but the lean needs the
    // wait.
    left->transform().localRotation = 0.f;
    hand->SendToHand(left);
    EXPECT_EQ(left->transform().GetSiblingIndex(), home);
    Settle();
    EXPECT_NEAR(left->transform().localRotation, 10.f, 1e-4f);
}

// The tap-twice card: the first tap only picks it, the second plays it.
TEST_F(Hand, CardInteractionPlaysOnTheSecondSelect)
{
    // This card is placed under the root and not in the hand, so the test drives the interaction
    // on its own, without the fan moving the card.
    engine::GameObject* card = engine::Instantiate(HandBuilder::CardTemplate(), root);
    card->GetComponent<CardFormatter>()->Initialize(Attack(4));
    // Set before the component is added and the frame is run, because this is the place the card
    // must return to when the pointer leaves.
    card->transform().localPosition = {1, 2, 0};
    auto* interaction = card->AddComponent<Quorvane::Deck::Card::CardInteraction>();
    Frames(1);
    interaction->SelectCard();
    EXPECT_TRUE(interaction->IsClicked());
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth);
    interaction->SelectCard();
    EXPECT_FALSE(interaction->IsClicked());
    EXPECT_EQ(enemy.self->CurrentHealth(), EnemyHealth - 4);

    // Moves the card away from its starting place, so the exit event has something to undo.
    card->transform().localPosition = {5, 5, 0};
    engine::PointerEventData leave;
    interaction->OnPointerExit(leave);
    EXPECT_EQ(card->transform().localPosition, (engine::Vec3{1, 2, 0}));
}
