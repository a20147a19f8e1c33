// The end panels on the real combat scene: the final victory's score and its new-best markers
// against earlier bests, the defeat panel's two ways out, and the figures drawn above the panels.
#include "../combat/FightFixture.h"
#include "analytics/AnalyticsEvents.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/services/PrefsStore.h"
#include "menu/EndScreen.h"
#include "progression/Highscores.h"

using namespace fight_test;

namespace {
const CardPtr Finisher = Card("Finisher", CardType::Attack, {{EffectType::Attack, 99}});

std::string Text(const std::string& name)
{
    engine::GameObject* g = engine::FindObjectByName(name, true);
    auto* l = g ? g->GetComponent<engine::Label>() : nullptr;
    return l ? l->text : std::string("<none>");
}
} // namespace

TEST_F(FightTest, FinalVictoryScoresTheRunMarksTheBestsAndEmptiesIt)
{
    // The boss fight of a run that has used 40 mana, 29 cards and 14 turns; this fight adds one card
    // and one turn.
    EnterFight([](ProgressionSystem& run) {
        auto& r = run.SaveState();
        r.Day = 5;
        r.TotalManaUsed = 40;
        r.TotalCardsUsed = 29;
        r.TotalTurnNum = 14;
    });
    Quorvane::AnalyticsClient::Clear();
    PlayWhenReady(Finisher);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Final Victory Panel"); }, 10.f));
    EXPECT_FALSE(ObjectActive("Victory Panel")) << "the final victory wins over the plain one";
    EXPECT_FALSE(ObjectActive("Draft Panel")) << "no draft after the boss";
    EXPECT_EQ(Text("Score Line 0"), "Amount of Mana Used: 40");
    EXPECT_EQ(Text("Score Line 1"), "Number of Cards Used: 30");
    EXPECT_EQ(Text("Score Line 2"), "Number of Turns: 15");
    EXPECT_EQ(Text("Score Line 3"), "Final Score: 85");
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(ObjectActive("New Best " + std::to_string(i))) << "the first won run: " << i;
    EXPECT_EQ(Run().Highscores().HighestOverallScore, 85);
    EXPECT_EQ(Run().PersistentSave().SuccessfulRuns, 1);
    EXPECT_EQ(Run().SaveState().Day, 0) << "the run is emptied before the panel can be left";
    EXPECT_FALSE(ThePlayer()->gameObject()->activeSelf());

    // The fight waits for the player to leave the panel.
    Seconds(3.f);
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Combat);
    TapObject(CombatScene::ContinueButtonName);
    EXPECT_EQ(GameManager::Instance->State(), GameManager::GameState::Calendar);
    EXPECT_EQ(Run().SaveState().Day, 1) << "a fresh run begins with its first enemy";
    int finished = 0;
    for (const auto& r : Quorvane::AnalyticsClient::Reports()) finished += r.Name == "CombatFinished";
    EXPECT_EQ(finished, 1) << "the boss fight is reported once, by the panel";
}

struct DefeatExit {
    const char* name;
    const char* button;
    GameManager::GameState state;
    int day;
};

class DefeatPanelTest : public FightTest, public ::testing::WithParamInterface<DefeatExit> {};

TEST_P(DefeatPanelTest, EachWayOutCountsTheFailedRunOnce)
{
    const DefeatExit exit = GetParam();
    EnterFight();
    ASSERT_TRUE(StepUntilPhase(Phase::Play));
    const int failed = Run().PersistentSave().FailedRuns;
    ThePlayer()->TakeDamage(99, EffectType::Recoil);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Defeat Panel"); }, 10.f));
    // Counted and stored emptied when the player fell: a game killed on the panel has no run left.
    EXPECT_EQ(Run().PersistentSave().FailedRuns, failed + 1);
    EXPECT_EQ(engine::PrefsStore::GetString("Progression"), Quorvane::Progression::Save::Default().ToString());
    EXPECT_GT(Run().SaveState().Day, 0) << "the panel still shows the run it ends";
    TapObject(exit.button);
    // A second press (a double tap that got through) must not count the run again.
    auto* screen = engine::FindObjectOfType<Quorvane::EndScreen>(true);
    ASSERT_NE(screen, nullptr);
    screen->ReturnToMenu();
    screen->GoToMenu();
    Seconds(2.f);
    EXPECT_EQ(Run().PersistentSave().FailedRuns, failed + 1);
    EXPECT_EQ(GameManager::Instance->State(), exit.state);
    EXPECT_EQ(Run().SaveState().Day, exit.day);
}

INSTANTIATE_TEST_SUITE_P(FightTest, DefeatPanelTest,
                         ::testing::Values(DefeatExit{"TryAgain", CombatScene::TryAgainButtonName,
                                                      GameManager::GameState::Calendar, 1},
                                           DefeatExit{"MainMenu", CombatScene::MainMenuButtonName,
                                                      GameManager::GameState::Menu, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Which figures stand above the panel. The editor's sprites come first (the demon, then the
// player), the client's chair, figure and chair arm after them (InsertEnemy, on a win only); the
// player's mask moves to the same layer. The final victory lifts nothing: the player is gone and the
// rest stays behind the panel.
struct LiftCase {
    const char* name;
    enum { Victory, Defeat, FinalVictory } end;
    const char* panel;
    std::vector<std::string> lifted; // in sorting order from 23
    std::vector<std::string> unlifted;
};

class EndScreenLayerTest : public FightTest, public ::testing::WithParamInterface<LiftCase> {};

TEST_P(EndScreenLayerTest, FiguresAboveThePanelInListOrder)
{
    const LiftCase c = GetParam();
    EnterFight([&c](ProgressionSystem& run) {
        if (c.end == LiftCase::FinalVictory) run.SaveState().Day = 5;
    });
    if (c.end == LiftCase::Defeat) {
        ASSERT_TRUE(StepUntilPhase(Phase::Play));
        ThePlayer()->TakeDamage(99, EffectType::Recoil);
    } else {
        PlayWhenReady(Finisher);
    }
    ASSERT_TRUE(StepUntil([this, &c] { return ObjectActive(c.panel); }, 10.f));
    const auto renderer = [](const std::string& name) {
        engine::GameObject* g = engine::FindObjectByName(name, true);
        return g ? g->GetComponent<engine::SpriteRenderer>() : nullptr;
    };
    for (size_t i = 0; i < c.lifted.size(); ++i) {
        auto* sr = renderer(c.lifted[i]);
        ASSERT_NE(sr, nullptr) << c.lifted[i];
        EXPECT_EQ(sr->sortingLayerName, "End Screen") << c.lifted[i];
        EXPECT_EQ(sr->sortingOrder, 23 + static_cast<int>(i)) << c.lifted[i];
    }
    for (const std::string& name : c.unlifted) {
        auto* sr = renderer(name);
        ASSERT_NE(sr, nullptr) << name;
        EXPECT_EQ(sr->sortingLayerName, "Characters") << name;
    }
    auto* mask = engine::FindObjectByName("Player Mask", true)->GetComponent<engine::SpriteMask>();
    const bool liftsMask = c.end != LiftCase::FinalVictory;
    EXPECT_EQ(mask->frontSortingLayerName, liftsMask ? "End Screen" : "Characters");
    if (liftsMask) {
        EXPECT_EQ(mask->frontSortingOrder, 23);
    }
    EXPECT_FALSE(ObjectActive("Combat Canvas")) << "the fight's own widgets make way";
    EXPECT_FALSE(ObjectActive("Player HUD"));
    EXPECT_FALSE(ObjectActive("Hand"));
    if (c.end == LiftCase::Victory) {
        EXPECT_EQ(TheEnemy()->GetEnemyInChair()[1]->sprite, TheEnemy()->Scriptable()->EnemyAfterSprite)
            << "the client leaves happy";
    }
}

INSTANTIATE_TEST_SUITE_P(
    FightTest, EndScreenLayerTest,
    ::testing::Values(
        LiftCase{"Victory", LiftCase::Victory, "Victory Panel",
                 {"Demon", "Player Figure", "Chair", "Enemy Figure", "Chair Arm"}, {}},
        LiftCase{"Defeat", LiftCase::Defeat, "Defeat Panel", {"Demon", "Player Figure"}, {"Chair", "Enemy Figure", "Chair Arm"}},
        LiftCase{"FinalVictory", LiftCase::FinalVictory, "Final Victory Panel", {},
                 {"Demon", "Player Figure", "Chair", "Enemy Figure", "Chair Arm"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The new-best markers against the best scores stored before the run: each shows exactly when the
// run's value equals the best just updated, so a tie with an earlier best shows it too.
struct MarkerCase {
    const char* name;
    Quorvane::Progression::Highscores before;
    bool mana, cards, turns, score;
};

class FinalVictoryMarkerTest : public FightTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(FinalVictoryMarkerTest, MarkersShowWhereTheRunIsTheBest)
{
    const MarkerCase c = GetParam();
    // A boss fight that brings the run to 40 mana, 30 cards and 15 turns (score 85).
    EnterFight([&c](ProgressionSystem& run) {
        run.Highscores() = c.before;
        auto& r = run.SaveState();
        r.Day = 5;
        r.TotalManaUsed = 40;
        r.TotalCardsUsed = 29;
        r.TotalTurnNum = 14;
    });
    PlayWhenReady(Finisher);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Final Victory Panel"); }, 10.f));
    EXPECT_EQ(Text("Score Line 3"), "Final Score: 85");
    EXPECT_EQ(ObjectActive("New Best 0"), c.mana) << "mana";
    EXPECT_EQ(ObjectActive("New Best 1"), c.cards) << "cards";
    EXPECT_EQ(ObjectActive("New Best 2"), c.turns) << "turns";
    EXPECT_EQ(ObjectActive("New Best 3"), c.score) << "score";
    const auto& best = Run().Highscores();
    EXPECT_EQ(best.LowestTotalManaUsed, std::min(c.before.LowestTotalManaUsed, 40));
    EXPECT_EQ(best.LowestTotalCardsUsed, std::min(c.before.LowestTotalCardsUsed, 30));
    EXPECT_EQ(best.HighestOverallScore, std::min(c.before.HighestOverallScore, 85));
}

INSTANTIATE_TEST_SUITE_P(
    FightTest, FinalVictoryMarkerTest,
    ::testing::Values(
        // More mana but fewer cards than the bests, the same turns, a higher score.
        MarkerCase{"FewerCardsMoreMana", {30, 35, 15, 80}, false, true, true, false},
        // Ties everywhere but mana, which is a new low.
        MarkerCase{"TiesShowTheMarker", {45, 30, 15, 85}, true, true, true, true},
        // Worse in every line.
        MarkerCase{"NoNewBest", {20, 20, 10, 50}, false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });
