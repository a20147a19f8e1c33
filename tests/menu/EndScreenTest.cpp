// The end panels on the real combat scene: the final victory's score and its new-best markers, the
// defeat panel's two ways out, and the victory panel's client drawn above it.
#include "../combat/FightFixture.h"
#include "analytics/AnalyticsEvents.h"
#include "engine/render/SpriteRenderer.h"
#include "menu/EndScreen.h"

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
    ThePlayer()->TakeDamage(99, EffectType::Recoil);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Defeat Panel"); }, 10.f));
    const int failed = Run().PersistentSave().FailedRuns;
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

TEST_F(FightTest, VictoryPanelDrawsTheClientInItsChairAboveIt)
{
    EnterFight();
    PlayWhenReady(Finisher);
    ASSERT_TRUE(StepUntil([this] { return ObjectActive("Victory Panel"); }, 10.f));
    const char* parts[] = {"Chair", "Enemy Figure", "Chair Arm"};
    for (int i = 0; i < 3; ++i) {
        auto* sr = engine::FindObjectByName(parts[i], true)->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sr->sortingLayerName, Quorvane::EndScreen::EndScreenLayer) << parts[i];
        EXPECT_EQ(sr->sortingOrder, Quorvane::EndScreen::EndScreenFrontOrder + i) << parts[i];
    }
    EXPECT_EQ(TheEnemy()->GetEnemyInChair()[1]->sprite, TheEnemy()->Scriptable()->EnemyAfterSprite)
        << "the client leaves happy";
    EXPECT_FALSE(ObjectActive("Combat Canvas")) << "the fight's own widgets make way";
}
