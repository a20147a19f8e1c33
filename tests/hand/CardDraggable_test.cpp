// Cards under the pointer: real pointer events through the event system, hit-tested against what the
// last frame drew, on the combat scene's hand.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "HandFixture.h"
#include "analytics/AnalyticsEvents.h"
#include "core/SettingsManager.h"
#include "engine/render/Camera.h"

using namespace hand_test;
using engine::PointerButton;
using engine::Vec2;

// Drives a three-card hand with simulated pointer input and checks each stage of a card's life
// under it: resting, hovered, picked up, dragged over the play line, then played or sent home. The
// fixture deals the hand and keeps the rightmost card and its drag component, which the tests
// share. A pick-up needs a hover first, so tests move before they press, and they settle the hand
// before reading final positions and scales. Outcomes are read from the hand, the player's mana,
// the discard pile and the analytics reports. The struct here writes the handedness setting
// straight into the settings object, so no setter runs.
struct TestAccess {
    static void HandRightHandMode(Quorvane::Core::SettingsManager& settings, bool on)
    {
        settings._settings.RightHandMode = on;
    }
};

namespace {

// Fixture whose starting state the tests count on: three cards at rest, nothing hovered, and the
// costlier Guard card cached as the one to act on.
class Pointer : public HandTest {
protected:
    // Three cards: Block 4 (with a pop-up) at the right, where no other card covers it.
    void SetUp() override
    {
        HandTest::SetUp();
        // The third argument is the cost. Guard costs 2 against the 3 mana the tests start with,
        // so playing it leaves 1, and lowering mana to 1 makes it unaffordable.
        UseDeck({MakeCard(CardType::Attack, {{EffectType::Attack, 7}}, 1, "Big"),
                 MakeCard(CardType::Attack, {{EffectType::Attack, 3}}, 1, "Small"),
                 MakeCard(CardType::Defense, {{EffectType::Block, 4}}, 2, "Guard")});
        hand->AddCards(3);
        Settle();
        right = Views().back();
        // Guards the deal order: if another card ended up last, the cost, pop-up and Block checks
        // would test the wrong card. A fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_EQ(right->Info()->Name, "Guard");
        drag = Drag(right);
        Move({60, 1000}); // the pointer starts over nothing
    }
    // A point of the screen in the hand's own units.
    Vec2 InHand(Vec2 screen) const
    {
        return handObject->transform().InverseTransformPoint(engine::Camera::main()->ScreenToWorldPoint(screen));
    }
    // Drops z so that the result compares directly with InHand: the cards are children of the hand
    // object, so both are in the same units.
    Vec2 LocalPos(CardFormatter* view) const
    {
        return {view->transform().localPosition.x, view->transform().localPosition.y};
    }
    // True if at least one pop-up is active, so a false result means that all are hidden. A card
    // with no pop-ups also gives false.
    bool PopupsShown(CardFormatter* view) const
    {
        bool any = false;
        for (const auto& p : view->HoverList()) any = any || p->activeSelf();
        return any;
    }
    // The card edge the pop-up group hangs on: 0 left, 1 right.
    static float PopupSide(CardFormatter* view)
    {
        return view->gameObject()->Find("Keyword Group")->transform().rect()->anchorMin.x;
    }
    // Moves before pressing because only a hovered card accepts the press. A failed assertion here
    // returns from this helper alone; the calling test carries on.
    void PickUp()
    {
        const Vec2 at = ScreenCentre(right);
        Move(at);
        Press(at);
        ASSERT_TRUE(drag->IsSelected());
    }
    CardFormatter* right = nullptr;
    CardDraggable* drag = nullptr;
};

} // namespace

TEST(CardScales, RestingScaleFromTheScreen)
{
    struct Case {
        Vec2 screen;
        float scale;
    };
    // The last case shows that width counts as well as height: at 1080 high, widening from 1920 to
    // 2520 raises the scale from 0.8 to 0.8651.
    const Case cases[] = {{{2048, 1536}, 1.f}, {{1920, 1080}, 0.8f}, {{2732, 2048}, 1.2f}, {{2520, 1080}, 0.8651f}};
    for (const Case& c : cases) EXPECT_NEAR(CardDraggable::RestingScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x;
}

// The other scales are multiples of the resting 0.8: hovered 1.2 times (0.96), selected twice
// (1.6), over the play zone half (0.4). The play line is 35% of the height, 0.35 * 1080 = 378, and
// the comparison is strict, so 378 itself is still below it.
TEST_F(Pointer, ScalesOffsetAndPlayLineOnA1080pScreen)
{
    EXPECT_FLOAT_EQ(CardDraggable::OriginalScale, 0.8f);
    EXPECT_FLOAT_EQ(drag->HoveredScale(), 0.96f);
    EXPECT_FLOAT_EQ(drag->SelectedScale(), 1.6f);
    EXPECT_FLOAT_EQ(drag->ToPlayScale(), 0.4f);
    EXPECT_NEAR(drag->HandedHeldOffset().x, -19.2f, 1e-4f);
    EXPECT_NEAR(drag->HandedHeldOffset().y, 22.08f, 1e-4f);
    EXPECT_FLOAT_EQ(drag->PlayLine(), 378.f);
    EXPECT_FALSE(drag->IsInUpperScreen(378.f));
    EXPECT_TRUE(drag->IsInUpperScreen(378.5f));
}

TEST_F(Pointer, HoverLiftsTheCardAndLeavingSendsItBack)
{
    // Must be read before any hover, since hovering moves a card to the last sibling index and
    // leaving has to restore this one.
    const int home = right->transform().GetSiblingIndex();
    CardFormatter* left = Views().front();
    Move(ScreenCentre(left) + Vec2{-30, 0}); // the left card's uncovered side
    EXPECT_TRUE(Drag(left)->IsHovered());
    EXPECT_EQ(left->transform().GetSiblingIndex(), handObject->transform().childCount() - 1) << "brought to front";
    Settle();
    EXPECT_NEAR(left->transform().localScale.x, 0.96f, 1e-4f);

    EXPECT_EQ(PopupSide(left), 1.f) << "a card left of the middle shows its pop-ups on its right";

    // Goes straight from card to card with no empty spot between, so one move must both end the
    // left hover and start the right one.
    Move(ScreenCentre(right));
    EXPECT_FALSE(Drag(left)->IsHovered()) << "leaving one card for another";
    EXPECT_TRUE(drag->IsHovered());
    EXPECT_TRUE(PopupsShown(right));
    EXPECT_EQ(PopupSide(right), 0.f) << "and one right of the middle on its left";
    Settle();
    EXPECT_NEAR(left->transform().localScale.x, 0.8f, 1e-4f);
    EXPECT_NEAR(left->transform().localRotation, HandManager::FanAngle(0, 3), 1e-4f) << "back at its lean";
    EXPECT_NEAR(right->transform().localScale.x, 0.96f, 1e-4f);
    EXPECT_NEAR(right->transform().localPosition.x, drag->HomePosition().x, 1e-4f) << "a hovered card stays home";

    Move({60, 1000});
    EXPECT_FALSE(drag->IsHovered());
    EXPECT_FALSE(PopupsShown(right));
    EXPECT_EQ(right->transform().GetSiblingIndex(), home);
    Settle();
    EXPECT_NEAR(right->transform().localScale.x, 0.8f, 1e-4f);
}

TEST_F(Pointer, OnlyThePrimaryButtonOnAHoveredCardPicksItUp)
{
    const Vec2 at = ScreenCentre(right);
    engine::PointerEventData direct;
    direct.position = at;
    // Calls the handler directly, bypassing the event system. The pointer is still away from the
    // cards, so the press arrives without a hover and must be ignored.
    drag->OnPointerDown(direct);
    EXPECT_FALSE(drag->IsSelected()) << "a card that is not hovered is not picked up";

    Move(at);
    Press(at, PointerButton::Right);
    EXPECT_FALSE(drag->IsSelected());
    EXPECT_FALSE(hand->IsCardSelected);
    // Ends the right-button press first, so that the left press below starts with no button held.
    Release(at, PointerButton::Right);

    Press(at);
    EXPECT_TRUE(drag->IsSelected());
    EXPECT_TRUE(hand->IsCardSelected);
    EXPECT_EQ(hand->SelectedCard(), right);
    EXPECT_FALSE(endTurn->interactable);
    EXPECT_EQ(player.Triggers().back(), "Thinking");
    Settle();
    // The held position is the pointer converted to hand units plus the offset, which is already
    // in those units and needs no scaling.
    const Vec2 expected = InHand(at) + drag->HandedHeldOffset();
    EXPECT_NEAR(LocalPos(right).x, expected.x, 1e-3f);
    EXPECT_NEAR(LocalPos(right).y, expected.y, 1e-3f);
    EXPECT_LT(LocalPos(right).x, InHand(at).x) << "held left of the finger in right-hand mode";
    EXPECT_NEAR(right->transform().localScale.x, 1.6f, 1e-4f);
    EXPECT_NEAR(right->transform().localRotation, 0.f, 1e-4f);
    EXPECT_TRUE(PopupsShown(right));

    // A held card keeps the pointer: the other cards do not hover under it.
    CardFormatter* left = Views().front();
    Move(ScreenCentre(left) + Vec2{-30, 0});
    EXPECT_FALSE(Drag(left)->IsHovered());
    Release(ScreenCentre(left) + Vec2{-30, 0});
    EXPECT_FALSE(hand->IsCardSelected);
    EXPECT_TRUE(endTurn->interactable);
}

TEST_F(Pointer, ReleasedExactlyOnThePlayLineItGoesBackToTheFan)
{
    PickUp();
    const Vec2 line{ScreenCentre(right).x, drag->PlayLine()};
    // Stops 40 pixels short, at 338, so the card has not been dragged over the line before the
    // release lands exactly on 378.
    Move({line.x, line.y - 40});
    Release(line);
    EXPECT_FALSE(drag->IsSelected());
    EXPECT_FALSE(drag->IsHovered());
    EXPECT_FALSE(hand->IsCardSelected);
    EXPECT_EQ(hand->CardCount(), 3) << "not played";
    EXPECT_EQ(player.self->CurrentMana, 3);
    Settle();
    EXPECT_NEAR(LocalPos(right).x, drag->HomePosition().x, 1e-4f);
    EXPECT_NEAR(LocalPos(right).y, drag->HomePosition().y, 1e-4f);
    EXPECT_NEAR(right->transform().localRotation, drag->HomeRotation(), 1e-4f);
    EXPECT_NEAR(right->transform().localScale.x, 0.8f, 1e-4f);
}

TEST_F(Pointer, OverThePlayZoneItShrinksAndPlaysOnRelease)
{
    PickUp();
    const float x = ScreenCentre(right).x;
    // 700 is well above the 378 line and 200 below is well under it, so the card crosses the line
    // in both directions before it is played.
    Move({x, 700});
    EXPECT_TRUE(drag->IsOverPlayZone());
    EXPECT_FALSE(PopupsShown(right));
    Settle();
    EXPECT_NEAR(right->transform().localScale.x, 0.4f, 1e-4f);
    EXPECT_NEAR(LocalPos(right).x, InHand({x, 700}).x, 1e-3f) << "centred on the pointer";

    Move({x, 200});
    EXPECT_FALSE(drag->IsOverPlayZone());
    EXPECT_TRUE(PopupsShown(right));
    Settle();
    EXPECT_NEAR(right->transform().localScale.x, 1.6f, 1e-4f);

    // Taken before the play because the card's object is destroyed afterwards. The reference then
    // tests false, which the raw pointer could not show; do not use right or drag after the
    // release.
    engine::Ref<CardFormatter> played = right;
    Move({x, 700});
    Release({x, 700});
    EXPECT_EQ(hand->CardCount(), 2);
    EXPECT_EQ(player.self->CurrentMana, 1);
    EXPECT_EQ(hand->PlayerDeck()->DiscardPile().back()->Name, "Guard");
    EXPECT_FALSE(hand->IsCardSelected);
    Frames(1);
    EXPECT_FALSE(played) << "a played card leaves the hand";
    EXPECT_EQ(StatusAmount(*player.self, EffectType::Block), 4) << "resolved against the player";
}

TEST_F(Pointer, WithoutEnoughManaTheGaugeSignalsAndTheCardReturns)
{
    player.self->CurrentMana = 1; // one below the cost
    // Mana was written directly to the player, so the display has to be refreshed by hand.
    hand->UpdateManaDisplay();
    // Empties earlier reports so that the last one read below comes from this test.
    Quorvane::AnalyticsClient::Clear();
    PickUp();
    const float x = ScreenCentre(right).x;
    Move({x, 700});
    // Establishes that the gauge is dark while the card is merely held over the zone, so the glow
    // checked next is caused by the release.
    ASSERT_EQ(manaGlow->color.a, 0.f);
    Release({x, 700});
    EXPECT_EQ(hand->CardCount(), 3) << "not played";
    EXPECT_EQ(player.self->CurrentMana, 1);
    EXPECT_GT(manaGlow->color.a, 0.7f) << "the mana gauge flashes";
    EXPECT_FALSE(hand->IsCardSelected);
    EXPECT_TRUE(drag->IsOverPlayZone()) << "remembered until the card is dragged again";

    const auto& reports = Quorvane::AnalyticsClient::Reports();
    ASSERT_FALSE(reports.empty());
    const Quorvane::AnalyticsReport& report = reports.back();
    EXPECT_EQ(report.Name, "AttemptedToPlayCardWithoutMana");
    EXPECT_EQ(std::get<std::string>(*report.Find("Card Name")), right->gameObject()->name) << "the view's object";
    // std::get demands the exact stored type, so a cost reported as a plain int would throw here
    // instead of comparing equal.
    EXPECT_EQ(std::get<std::int64_t>(*report.Find("Card Cost")), 2);
    EXPECT_EQ(std::get<std::int64_t>(*report.Find("Remaining Mana")), 1);

    Settle();
    EXPECT_NEAR(LocalPos(right).x, drag->HomePosition().x, 1e-4f);
    EXPECT_NEAR(right->transform().localScale.x, 0.8f, 1e-4f);
}

// The setting changes after SetUp has built the cards, so the offset has to follow the current
// setting, not one captured at creation. Only x changes sign, from -19.2 to 19.2; y stays at
// 22.08.
TEST_F(Pointer, LeftHandedPlayersHoldTheCardRightOfTheFinger)
{
    auto* settings = engine::GameObject::Create("Settings", root)->AddComponent<Quorvane::Core::SettingsManager>();
    TestAccess::HandRightHandMode(*settings, false);
    EXPECT_NEAR(drag->HandedHeldOffset().x, 19.2f, 1e-4f);
    EXPECT_NEAR(drag->HandedHeldOffset().y, 22.08f, 1e-4f);
    PickUp();
    Settle();
    EXPECT_GT(LocalPos(right).x, InHand(engine::Input::PointerPosition()).x);
    EXPECT_NEAR(LocalPos(right).x - InHand(engine::Input::PointerPosition()).x, 19.2f, 1e-3f);
}

// A card held when the hand hides (a summon, the enemy's exit) goes back to the hand: the hidden card
// takes no pointer event, so the release above the play line plays nothing, and once shown again
// the card rests at home and can be picked up anew.
TEST_F(Pointer, ACardHeldWhenTheHandHidesGoesBackAndIsNotPlayed)
{
    PickUp();
    const float x = ScreenCentre(right).x;
    Move({x, 700});
    // Only the address is passed on. The same variable is used to hide and to show the hand, so it
    // must live across both calls.
    const int summonSequence = 0;
    hand->SetAnimationInProgress(true, &summonSequence);
    EXPECT_FALSE(hand->IsCardSelected) << "the held card was let go";
    Move({x, 720});
    Release({x, 720});
    EXPECT_EQ(hand->CardCount(), 3) << "not played";
    EXPECT_EQ(player.self->CurrentMana, 3);

    hand->SetAnimationInProgress(false, &summonSequence);
    EXPECT_FALSE(drag->IsSelected());
    EXPECT_FALSE(drag->IsHovered());
    // Checked before Settle on purpose: the card must already be home and at resting scale when
    // the hand reappears, not still travelling there.
    EXPECT_NEAR(LocalPos(right).x, drag->HomePosition().x, 1e-4f);
    EXPECT_NEAR(LocalPos(right).y, drag->HomePosition().y, 1e-4f);
    EXPECT_NEAR(right->transform().localScale.x, 0.8f, 1e-4f);
    Settle();
    // Leaves the card first, so that the move inside PickUp enters it afresh and gives the hover
    // that a press needs.
    Move({60, 1000});
    PickUp();
}

// A lifted finger leaves nothing hovered, so the next touch on the same card picks it up; a mouse
// that clicks stays over the card it clicked.
TEST_F(Pointer, TheNextTouchPicksUpACardJustTapped)
{
    for (const bool finger : {true, false}) {
        SCOPED_TRACE(finger ? "finger" : "mouse");
        const Vec2 at = ScreenCentre(right);
        for (int tap = 0; tap < 2; ++tap) {
            // Move and Down are queued together and handled in one frame, as a touch has no
            // earlier hover. They must stay in this order, or the press would reach a card not yet
            // hovered.
            engine::Input::Push({K::Move, at, PointerButton::Left, finger});
            engine::Input::Push({K::Down, at, PointerButton::Left, finger});
            Frames(1);
            // The second mouse press is not asserted: the release cleared the card's hover while
            // the pointer stayed on it, so no new entry is guaranteed. A finger enters again with
            // each tap.
            if (finger || tap == 0) {
                EXPECT_TRUE(drag->IsSelected()) << "tap " << tap;
            }
            engine::Input::Push({K::Up, at, PointerButton::Left, finger});
            Frames(1);
            EXPECT_FALSE(drag->IsSelected());
            EXPECT_EQ(engine::EventSystem::Hovered() != nullptr, !finger);
            Settle();
        }
        EXPECT_EQ(hand->CardCount(), 3) << "a tap below the play line plays nothing";
        // Takes the pointer off the card so that the mouse round also begins with nothing hovered.
        Move({60, 1000});
    }
}
