// Cards under the pointer: real pointer events through the event system, hit-tested against what the
// last frame drew, on the combat scene's hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <variant>

#include "HandFixture.h"
#include "analytics/AnalyticsEvents.h"
#include "core/SettingsManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Toggle.h"

using namespace hand_test;
using engine::PointerButton;
using engine::Vec2;


namespace {

class Pointer : public HandTest {
protected:
    // Three cards: Block 4 (with a pop-up) at the right, where no other card covers it.
    void SetUp() override
    {
        HandTest::SetUp();
        UseDeck({MakeCard(CardType::Attack, {{EffectType::Attack, 7}}, 1, "Big"),
                 MakeCard(CardType::Attack, {{EffectType::Attack, 3}}, 1, "Small"),
                 MakeCard(CardType::Defense, {{EffectType::Block, 4}}, 2, "Guard")});
        hand->AddCards(3);
        Settle();
        right = Views().back();
        ASSERT_EQ(right->Info()->Name, "Guard");
        drag = Drag(right);
        Move({60, 1000}); // the pointer starts over nothing
    }
    // A point of the screen in the hand's own units.
    Vec2 InHand(Vec2 screen) const
    {
        return handObject->transform().InverseTransformPoint(engine::Camera::main()->ScreenToWorldPoint(screen));
    }
    Vec2 LocalPos(CardFormatter* view) const
    {
        return {view->transform().localPosition.x, view->transform().localPosition.y};
    }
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
    const Case cases[] = {{{2048, 1536}, 1.f}, {{1920, 1080}, 0.8f}, {{2732, 2048}, 1.2f}, {{2520, 1080}, 0.8651f}};
    for (const Case& c : cases) EXPECT_NEAR(CardDraggable::RestingScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x;
}

// The screen the hand is laid out on: a 4:3 one at any pixel count as 2048 x 1536, a 16:9 or wider
// one below 1080 pixels high as 1080 high, so that its fan is as open as on a 1080p screen.
TEST(CardScales, TheHandIsLaidOutAlikeAtAnyPixelCount)
{
    struct Case {
        Vec2 screen, counted;
    };
    const Case cases[] = {{{1024, 768}, {2048, 1536}}, {{2048, 1536}, {2048, 1536}}, {{1280, 720}, {1920, 1080}},
                          {{1920, 1080}, {1920, 1080}}, {{2340, 1080}, {2340, 1080}}, {{1560, 720}, {2340, 1080}},
                          {{2560, 1440}, {2560, 1440}}};
    for (const Case& c : cases) {
        const Vec2 got = CardDraggable::LayoutSize(c.screen);
        EXPECT_NEAR(got.x, c.counted.x, 0.01f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(got.y, c.counted.y, 0.01f) << c.screen.x << "x" << c.screen.y;
    }
}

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
    const int home = right->transform().GetSiblingIndex();
    CardFormatter* left = Views().front();
    Move(ScreenCentre(left) + Vec2{-30, 0}); // the left card's uncovered side
    EXPECT_TRUE(Drag(left)->IsHovered());
    EXPECT_EQ(left->transform().GetSiblingIndex(), handObject->transform().childCount() - 1) << "brought to front";
    Settle();
    EXPECT_NEAR(left->transform().localScale.x, 0.96f, 1e-4f);

    EXPECT_EQ(PopupSide(left), 1.f) << "a card left of the middle shows its pop-ups on its right";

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
    drag->OnPointerDown(direct);
    EXPECT_FALSE(drag->IsSelected()) << "a card that is not hovered is not picked up";

    Move(at);
    Press(at, PointerButton::Right);
    EXPECT_FALSE(drag->IsSelected());
    EXPECT_FALSE(hand->IsCardSelected);
    Release(at, PointerButton::Right);

    Press(at);
    EXPECT_TRUE(drag->IsSelected());
    EXPECT_TRUE(hand->IsCardSelected);
    EXPECT_EQ(hand->SelectedCard(), right);
    EXPECT_FALSE(endTurn->interactable);
    EXPECT_EQ(player.Triggers().back(), "Thinking");
    Settle();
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
    hand->UpdateManaDisplay();
    Quorvane::AnalyticsClient::Clear();
    PickUp();
    const float x = ScreenCentre(right).x;
    Move({x, 700});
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
    EXPECT_EQ(std::get<std::int64_t>(*report.Find("Card Cost")), 2);
    EXPECT_EQ(std::get<std::int64_t>(*report.Find("Remaining Mana")), 1);

    Settle();
    EXPECT_NEAR(LocalPos(right).x, drag->HomePosition().x, 1e-4f);
    EXPECT_NEAR(right->transform().localScale.x, 0.8f, 1e-4f);
}

TEST_F(Pointer, LeftHandedPlayersHoldTheCardRightOfTheFinger)
{
    // Wired as the app's overlay wires it, with bare objects for the panel's parts.
    const engine::Template settingsTemplate{"Settings", [](engine::GameObject& g) {
        auto part = [&g](const char* name) { return engine::GameObject::Create(name, &g); };
        g.AddComponent<Quorvane::Core::SettingsManager>()->Wire(
            {part("Panel"), part("Gear"), part("Abandon Run"), part("Go To Menu"), part("Abandon Confirm"),
             part("Right Hand")->AddComponent<engine::Toggle>()});
    }};
    auto* settings = engine::Instantiate(settingsTemplate, root)->GetComponent<Quorvane::Core::SettingsManager>();
    settings->RightHandMode(false);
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
    EXPECT_NEAR(LocalPos(right).x, drag->HomePosition().x, 1e-4f);
    EXPECT_NEAR(LocalPos(right).y, drag->HomePosition().y, 1e-4f);
    EXPECT_NEAR(right->transform().localScale.x, 0.8f, 1e-4f);
    Settle();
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
            engine::Input::Push({K::Move, at, PointerButton::Left, finger});
            engine::Input::Push({K::Down, at, PointerButton::Left, finger});
            Frames(1);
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
        Move({60, 1000});
    }
}

// A plain tap must never play a card: on every screen from 4:3 to 21:9 no part of a resting or a
// hovered card of a full hand reaches the play line.
class HandPlacement : public HandTest, public ::testing::WithParamInterface<Vec2> {
protected:
    void SetUp() override
    {
        screen = GetParam();
        HandTest::SetUp();
    }
    static float Top(CardFormatter* view)
    {
        Vec2 c[4];
        view->gameObject()->Find("Hit Area")->transform().rect()->GetScreenCorners(c);
        return std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    }
    // A point where the pointer reaches this card and no other.
    static bool PointOn(CardFormatter* view, Vec2& at)
    {
        Vec2 c[4];
        view->gameObject()->Find("Hit Area")->transform().rect()->GetScreenCorners(c);
        for (float v : {0.5f, 0.3f, 0.7f})
            for (float u : {0.5f, 0.25f, 0.75f, 0.1f, 0.9f}) {
                at = engine::Lerp(engine::Lerp(c[0], c[3], u), engine::Lerp(c[1], c[2], u), v);
                engine::GameObject* hit = engine::EventSystem::RaycastTop(at);
                if (hit && hit->GetComponentInParent<CardFormatter>() == view) return true;
            }
        return false;
    }
};

TEST_P(HandPlacement, NoRestingOrHoveredCardReachesThePlayLine)
{
    std::vector<CardPtr> cards;
    for (int i = 0; i < HandManager::MaxHandSize; ++i)
        cards.push_back(MakeCard(CardType::Attack, {{EffectType::Attack, 1 + i}}, 1, "Card " + std::to_string(i)));
    UseDeck(cards);
    hand->AddCards(HandManager::MaxHandSize);
    Settle();
    const float line = CardDraggable::PlayLineShare * screen.y;
    for (CardFormatter* view : Views()) EXPECT_LT(Top(view), line) << view->Info()->Name << " at rest";
    for (CardFormatter* view : Views()) {
        Vec2 at;
        ASSERT_TRUE(PointOn(view, at)) << view->Info()->Name;
        Move(at);
        ASSERT_TRUE(Drag(view)->IsHovered()) << view->Info()->Name;
        Settle();
        EXPECT_LT(Top(view), line) << view->Info()->Name << " hovered";
        EXPECT_GT(Top(view), 0.5f * line) << "the card is still a card, not a sliver";
        Move({10, screen.y - 10}); // off every card, so the next one is not covered by this one
        Settle();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HandPlacement,
                         ::testing::Values(Vec2{1024, 768}, Vec2{2048, 1536}, Vec2{1920, 1080}, Vec2{2340, 1080},
                                           Vec2{2520, 1080}, Vec2{3088, 1440}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

// A held card sits beside the finger: the fingertip covers neither its name nor its cost, and it is
// drawn (and hit) above every widget the screen lays over the fight.
TEST_P(HandPlacement, AHeldCardShowsItsNameAndCostBesideTheFingerAboveTheWidgets)
{
    UseDeck({MakeCard(CardType::Attack, {{EffectType::Attack, 3}}, 1, "Held")});
    hand->AddCards(1);
    Settle();
    CardFormatter* view = Views().front();
    Vec2 at;
    ASSERT_TRUE(PointOn(view, at));
    Move(at);
    Press(at);
    ASSERT_TRUE(Drag(view)->IsSelected());
    const Vec2 finger{at.x, 0.25f * screen.y}; // held below the play line
    Move(finger);
    Settle();

    // A fingertip of about 8 mm on a phone: a twentieth of the screen's height across.
    const float fingertip = 0.05f * screen.y;
    for (const char* part : {"Name", "Cost Gem"}) {
        Vec2 c[4];
        view->gameObject()->Find(part)->transform().rect()->GetScreenCorners(c);
        const float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
        const float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
        const float dx = std::max({minX - finger.x, 0.f, finger.x - maxX});
        const float dy = std::max({minY - finger.y, 0.f, finger.y - maxY});
        EXPECT_GT(std::hypot(dx, dy), fingertip) << part << " is under the finger";
    }

    // A widget over the whole screen, as the fight's bars, buttons and captions are.
    auto* overlay = engine::GameObject::Create("Widgets", root);
    overlay->AddComponent<engine::Canvas>();
    auto* widget = engine::CreateUIObject("Widget", overlay, {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<engine::Image>();
    widget->raycastTarget = true;
    Frames(1);
    for (const char* part : {"Name", "Cost Gem"}) {
        engine::GameObject* hit =
            engine::EventSystem::RaycastTop(view->gameObject()->Find(part)->transform().rect()->ScreenCenter());
        EXPECT_TRUE(hit && hit->GetComponentInParent<CardFormatter>() == view) << part << " is under a widget";
    }
    Release(finger);
    Frames(1);
    EXPECT_EQ(engine::EventSystem::RaycastTop(view->gameObject()->Find("Name")->transform().rect()->ScreenCenter()),
              widget->gameObject())
        << "back in the hand the card is under the widgets again";
}
