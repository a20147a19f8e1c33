// The combat scene as a screen: everything a player reads during a fight is drawn, on screen and
// large enough at the aspect ratios we support; the start order that keeps the carried-over health;
// the fight's part of the state dump.
#include <string>

#include "../combat/FightFixture.h"
#include "combat/characters/EnemyHair.h"
#include "core/DumpState.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UI.h"
#include "hand/CardFormatter.h"

using namespace fight_test;

namespace {

struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    bool Found() const { return maxX >= minX; }
    bool Inside(engine::Vec2 screen) const { return minX >= 0 && minY >= 0 && maxX <= screen.x && maxY <= screen.y; }
    bool Overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
};

// Where this frame drew the label of the named object, and at what size.
Box DrawnLabel(const std::string& name, float* fontPixels = nullptr)
{
    Box box;
    for (const engine::DrawItem& d : engine::RenderSystem::Current().items) {
        if (d.kind != engine::DrawItem::Kind::Text || !d.label || d.label->gameObject()->name != name) continue;
        for (const engine::Vec2& c : d.corners) {
            box.minX = std::min(box.minX, c.x);
            box.maxX = std::max(box.maxX, c.x);
            box.minY = std::min(box.minY, c.y);
            box.maxY = std::max(box.maxY, c.y);
        }
        if (fontPixels) *fontPixels = d.fontPixels;
    }
    return box;
}

std::string LabelText(const std::string& name)
{
    engine::GameObject* g = engine::FindObjectByName(name, true);
    auto* l = g ? g->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : std::string("<none>");
}

} // namespace

class CombatScreenTest : public FightTest, public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(CombatScreenTest, EverythingAFightNeedsIsDrawnOnScreenAndLegible)
{
    const engine::Vec2 screen = GetParam();
    engine::Input::SetScreenSize(screen);
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    // The caption's fade is over and the hand has settled.
    Seconds(2.f);
    TheEnemy()->ApplyStatus(EffectType::Burn, 2);
    ThePlayer()->ApplyStatus(EffectType::Block, 3);
    ThePlayer()->IncreaseGuard(4);
    Seconds(1.f); // the badges have popped in to full size

    struct Readout {
        const char* object;
        std::string text;
        float minPixels;
    };
    const int enemyMax = TheEnemy()->MaximumHealth();
    const Readout readouts[] = {
        {"Player Health Text", "20", 24},
        {"Enemy Health Text", std::to_string(enemyMax), 24},
        {"Player Guard Number", "4", 24},
        {"Player Status Number 0", "3", 18}, // Block
        {"Enemy Status Number 1", "2", 18},  // Burn
        {"Mana Number", "3", 40},
        {"End Turn Button Label", "End Turn", 24},
        {"Title", "<b>Day 1</b>", 24},
        {"Enemy Name", TheEnemy()->Scriptable()->Name, 24},
    };
    Box boxes[std::size(readouts)];
    for (size_t i = 0; i < std::size(readouts); ++i) {
        const Readout& r = readouts[i];
        SCOPED_TRACE(r.object);
        EXPECT_EQ(LabelText(r.object), r.text);
        float pixels = 0;
        boxes[i] = DrawnLabel(r.object, &pixels);
        ASSERT_TRUE(boxes[i].Found()) << "not drawn";
        EXPECT_TRUE(boxes[i].Inside(screen)) << "off screen";
        EXPECT_GE(pixels, r.minPixels) << "too small to read";
    }
    EXPECT_FALSE(boxes[std::size(readouts) - 1].Overlaps(boxes[1])) << "the client's name runs into its health";
    EXPECT_FALSE(boxes[0].Overlaps(boxes[1])) << "the two health bars run into each other: " << boxes[0].minX << ".."
                                              << boxes[0].maxX << " and " << boxes[1].minX << ".." << boxes[1].maxX;

    // The intent: the first action's icon, with its attack's amount when it has one.
    auto* intent = engine::FindObjectByName("Enemy Intent", true)->GetComponent<engine::Image>();
    EXPECT_TRUE(intent->enabled());
    EXPECT_EQ(intent->sprite, TheEnemy()->Actions().front()->Image);
    bool attacks = false;
    for (const auto& e : TheEnemy()->Actions().front()->EffectList) attacks = attacks || e.Type == EffectType::Attack;
    if (attacks) {
        Box number = DrawnLabel("Enemy Intent Number");
        ASSERT_TRUE(number.Found());
        EXPECT_TRUE(number.Inside(screen));
    }
    // The client in the chair with its hair rig, and the player, all within the screen.
    for (const char* figure : {"Player Figure", "Enemy Figure", "Chair"}) {
        SCOPED_TRACE(figure);
        auto* sr = engine::FindObjectByName(figure, true)->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(sr->sprite, nullptr);
        const engine::Vec2 at = engine::Camera::main()->WorldToScreenPoint(
            {sr->transform().position().x, sr->transform().position().y});
        EXPECT_GT(at.x - sr->size.x * 0.5f * engine::Camera::main()->PixelsPerUnit(), 0.f);
        EXPECT_LT(at.x + sr->size.x * 0.5f * engine::Camera::main()->PixelsPerUnit(), screen.x);
    }
    ASSERT_NE(TheEnemy()->GetEnemyHair(), nullptr);
    EXPECT_FALSE(TheEnemy()->GetEnemyHair()->HairSpriteRenderers().empty());

    // The demon, at the top of its idle bob (assets/animators/demon.json), stays below the stylist's
    // widgets and beside the turn's caption, which would otherwise cover one another.
    constexpr float DemonBob = 0.14f;
    auto worldBox = [](const char* name) {
        engine::Vec2 c[4];
        engine::FindObjectByName(name, true)->transform().rect()->GetWorldCorners(c);
        return Box{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    };
    const engine::Vec3 demonAt = engine::FindObjectByName("Demon Anchor", true)->transform().position();
    const float demonHalf =
        0.5f * engine::FindObjectByName("Demon", true)->GetComponent<engine::SpriteRenderer>()->size.y;
    const Box demon{demonAt.x - demonHalf, demonAt.y - demonHalf, demonAt.x + demonHalf, demonAt.y + demonHalf + DemonBob};
    for (const char* widget : {"Player Summon", "Player Health Bar", "Player Guard", "Phase Caption Backing"}) {
        SCOPED_TRACE(widget);
        EXPECT_FALSE(worldBox(widget).Overlaps(demon));
    }

    // The wall's sign keeps its share of the screen's height, and its top the same share below the
    // screen's top, as on a 16:9 screen (where it is 1.3 of 10.8 high, its top 2.4 below the top).
    const engine::Bounds sign = engine::FindObjectByName("Salon Sign", true)->GetComponent<engine::SpriteRenderer>()->WorldBounds();
    const float viewHeight = 2.f * engine::Camera::main()->orthographicSize;
    EXPECT_NEAR(2.f * sign.extents.y / viewHeight, 1.3f / 10.8f, 1e-3f);
    EXPECT_NEAR((0.5f * viewHeight - (sign.center.y + sign.extents.y)) / viewHeight, 2.4f / 10.8f, 1e-3f);

    // The end panels cover the whole view, also where a 4:3 screen shows more above and below.
    const Box end = worldBox("End Screen");
    const float viewWidth = viewHeight * engine::Camera::main()->aspect();
    EXPECT_TRUE(end.minX <= -0.5f * viewWidth && end.maxX >= 0.5f * viewWidth && end.minY <= -0.5f * viewHeight &&
                end.maxY >= 0.5f * viewHeight)
        << end.minX << ".." << end.maxX << " × " << end.minY << ".." << end.maxY;
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
    EXPECT_EQ(engine::Log::WarningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, CombatScreenTest,
                         ::testing::Values(engine::Vec2{1920, 1080}, engine::Vec2{2520, 1080},
                                           engine::Vec2{2048, 1536}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

// The combat setup complains when the player would start after it (its carried-over health would be
// lost); the scene builder makes the player first, so a real fight never does.
TEST_F(FightTest, PlayerMustStartBeforeTheCombatSetup)
{
    EnterFight([](ProgressionSystem& run) { run.SaveState().RunHealth = 7; });
    EXPECT_FALSE(engine::Log::Contains("the player must start before the fight is set up"));
    EXPECT_EQ(ThePlayer()->CurrentHealth(), 7);
    EXPECT_EQ(LabelText("Player Health Text"), "7");

    // The same parts made in the wrong order: the setup starts first and says so.
    engine::Engine::Shutdown();
    engine::Log::ResetCounts();
    auto* setup = engine::GameObject::Create("Setup")->AddComponent<CombatManager>();
    auto* late = engine::GameObject::Create("Late Player")->AddComponent<Player>();
    setup->Wire({.Player = late});
    Frames(1);
    EXPECT_TRUE(engine::Log::Contains("the player must start before the fight is set up"));
}

TEST_F(FightTest, StateDumpTellsThePhaseAndTheClientsNextMove)
{
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    const nlohmann::json combat = Quorvane::Core::DumpState::Build()["combat"];
    ASSERT_TRUE(combat.is_object());
    EXPECT_EQ(combat["phase"], "Play");
    const Enemy* enemy = TheEnemy();
    EXPECT_EQ(combat["enemy"]["identity"], enemy->Scriptable()->GetHashCode());
    EXPECT_EQ(combat["enemy"]["name"], enemy->Scriptable()->AssetName);
    EXPECT_EQ(combat["enemy"]["level"], 0);
    EXPECT_EQ(combat["enemy"]["nextAction"], enemy->Actions().front()->Name);
    EXPECT_EQ(combat["player"]["mana"], 3);
    EXPECT_EQ(combat["hand"].size(), static_cast<size_t>(HandManager::CardsPerTurn)) << "the hand's part stays";
    EXPECT_TRUE(combat.contains("drawPile"));

    // The enemy's turn moves the next action on.
    EndTurn();
    ASSERT_TRUE(StepUntilPhase(Phase::EnemyTurn));
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    const nlohmann::json later = Quorvane::Core::DumpState::Build()["combat"];
    EXPECT_EQ(later["enemy"]["nextAction"], enemy->Actions()[1 % enemy->Actions().size()]->Name);
}

// A finger that rests on a card shows it large, readable on a phone, until it lifts or drags; a
// finger that drags at once never sees the close-up. Either way the card goes with the finger.
TEST_F(FightTest, AFingerRestingOnACardShowsItLargeUntilItLiftsOrDrags)
{
    const engine::Vec2 screen{2340, 1080};
    engine::Input::SetScreenSize(screen);
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    ASSERT_TRUE(StepUntil([this] { return Hand() && !Hand()->IsAnimationActive() && Hand()->CardCount() > 0; }));
    Seconds(0.5f);
    using K = engine::Input::Event::Kind;
    engine::GameObject* closeUp = engine::FindObjectByName(CombatScene::CloseUpName, true);
    ASSERT_NE(closeUp, nullptr);
    auto* card = Hand()->CardViews().back();
    const engine::Vec2 on =
        engine::Camera::main()->WorldToScreenPoint(card->gameObject()->Find("Hit Area")->transform().position().xy());
    const engine::Vec2 at{on.x, on.y + 60}; // a little into the card, away from its edge

    struct Case {
        const char* what;
        float restFor;   // seconds before the finger moves
        float moveBy;    // pixels up the screen, then
        bool expectShown; // while still down
    } cases[] = {
        {"rests, stays still", 0.45f, 0.f, true},
        {"rests, then drags", 0.45f, 200.f, false},
        {"drags at once", 0.05f, 200.f, false},
        {"lifts before the moment", 0.15f, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Input::Push({K::Move, {screen.x * 0.5f, screen.y * 0.6f}}); // off the hand first
        Seconds(0.4f);
        engine::Input::Push({K::Move, at});
        Seconds(0.4f); // hovered
        engine::Input::Push({K::Down, at});
        Seconds(c.restFor);
        const bool shownWhileResting = closeUp->activeSelf();
        EXPECT_EQ(shownWhileResting, c.restFor >= 0.3f);
        if (c.moveBy > 0) {
            engine::Input::Push({K::Move, {at.x, at.y + c.moveBy * 0.5f}});
            engine::Input::Push({K::Move, {at.x, at.y + c.moveBy}});
            Seconds(0.2f);
            EXPECT_TRUE(Hand()->SelectedCard() != nullptr) << "the drag goes on with the card";
        }
        EXPECT_EQ(closeUp->activeSelf(), c.expectShown);
        auto inside = [](engine::GameObject* root, engine::GameObject* g) {
            for (; g; g = g->transform().parent())
                if (g == root) return true;
            return false;
        };
        // Draw order, back to front, of the first text of the close-up and the last of the held card.
        const auto& items = engine::RenderSystem::Current().items;
        auto* held = Hand()->SelectedCard();
        size_t firstOfCloseUp = items.size(), lastOfHeld = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const engine::DrawItem& d = items[i];
            if (d.kind != engine::DrawItem::Kind::Text || !d.label) continue;
            if (inside(closeUp, d.label->gameObject())) firstOfCloseUp = std::min(firstOfCloseUp, i);
            if (held && inside(held->gameObject(), d.label->gameObject())) lastOfHeld = i;
        }
        if (c.expectShown) {
            // The large card's description at 48 pixels or more a line, and its keyword pop-up with it.
            float pixels = 0;
            for (const engine::DrawItem& d : items)
                if (d.kind == engine::DrawItem::Kind::Text && d.label && d.label->gameObject()->name == "Description" &&
                    inside(closeUp, d.label->gameObject()))
                    pixels = std::max(pixels, d.fontPixels);
            EXPECT_GE(pixels, 48.f);
            ASSERT_NE(held, nullptr);
            EXPECT_LT(lastOfHeld, firstOfCloseUp) << "the held card stands in front of its own close-up";
        } else if (c.moveBy > 0) {
            ASSERT_NE(held, nullptr);
            EXPECT_TRUE(held->gameObject()->GetComponentInChildren<engine::Canvas>(true)->drawAboveOverlays)
                << "a dragged card goes above the widgets";
        }
        engine::Input::Push({K::Up, {at.x, at.y + c.moveBy}});
        Seconds(0.6f);
        EXPECT_FALSE(closeUp->activeSelf()) << "a lifted finger takes the close-up away";
        EXPECT_EQ(Hand()->SelectedCard(), nullptr);
    }
}
