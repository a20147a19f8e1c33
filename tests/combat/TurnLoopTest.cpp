// The turn loop on the rules alone: a run, the combat setup, the loop, the combatants, the resolution
// system and the hand, and not one widget. What the screen would show is only heard as the loop's
// moments.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "../engine/TempDir.h"
#include "CombatFixture.h"
#include "cards/Catalogue.h"
#include "combat/CombatManager.h"
#include "combat/TurnEvents.h"
#include "combat/TurnSystem.h"
#include "engine/services/PrefsStore.h"
#include "progression/ProgressionSystem.h"
#include "scenes/CatalogueWiring.h"

using namespace combat_test;
using Quorvane::Catalogue;
using Quorvane::Combat::CombatManager;
using Quorvane::Combat::TurnEvents;
using Quorvane::Combat::TurnMoment;
using Quorvane::Combat::TurnSystem;
using Quorvane::Progression::ProgressionSystem;
using Phase = TurnSystem::TurnPhase;

namespace {

const char* Name(TurnMoment m)
{
    switch (m) {
    case TurnMoment::EnemyEntered: return "EnemyEntered";
    case TurnMoment::PlayerTurnBegins: return "PlayerTurnBegins";
    case TurnMoment::PlayerPlayBegins: return "PlayerPlayBegins";
    case TurnMoment::PlayerTurnEnds: return "PlayerTurnEnds";
    case TurnMoment::EnemyTurnBegins: return "EnemyTurnBegins";
    case TurnMoment::FightLost: return "FightLost";
    case TurnMoment::WonFightResumed: return "WonFightResumed";
    case TurnMoment::EnemyDefeated: return "EnemyDefeated";
    case TurnMoment::FightWon: return "FightWon";
    case TurnMoment::BossFightWon: return "BossFightWon";
    }
    return "?";
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    return all;
}

class TurnLoopRules : public CombatRulesTest {
protected:
    void SetUp() override
    {
        CombatRulesTest::SetUp();
        engine::PrefsStore::Open(_dir.Path());
        // The fight's client comes from the run, made by the combat setup as in the game.
        engine::Destroy(enemy.self->gameObject());
        enemy.self = nullptr;
        auto* app = engine::GameObject::Create("App");
        run = app->AddComponent<ProgressionSystem>();
        static const auto catalogue = Catalogue::Load(QUORVANE_ASSETS);
        Quorvane::Scenes::CatalogueWiring::WireProgression(*app, *run, catalogue);
        run->Initialize();
        run->BeginNewRun();
        _moments = TurnEvents().Subscribe([this](TurnMoment m) { moments.push_back(Name(m)); });
        engine::Log::ResetCounts(); // the player was dealt without a run in the bare fight's set-up
    }
    void TearDown() override
    {
        TurnEvents().Unsubscribe(_moments);
        CombatRulesTest::TearDown();
        engine::PrefsStore::Close();
    }

    // The fight of the run's current day, set up and started as the combat scene does.
    void BeginFight()
    {
        turns = engine::GameObject::Create("Turn System")->AddComponent<TurnSystem>();
        setup = engine::GameObject::Create("Combat Manager")->AddComponent<CombatManager>();
        setup->Wire({.Player = player.self,
                     .EnemyTemplate = engine::Template{"Enemy", [](engine::GameObject& r) { r.AddComponent<Enemy>(); }},
                     .Turns = turns,
                     .Targeting = targeting,
                     .Hand = hand});
        turns->Wire({.Hand = hand, .Setup = setup});
        Frames(1);
        client = setup->GetEnemy();
        ASSERT_NE(client, nullptr);
    }

    bool StepUntil(const std::function<bool()>& done, float seconds)
    {
        const double end = engine::Time::WallTimeD() + seconds;
        while (!done() && engine::Time::WallTimeD() < end) Frames(1);
        return done();
    }
    // Steps until the player's play has begun (the loop waits for the player to end the turn),
    // keeping every phase the loop went through on the way.
    bool StepToPlay(float seconds)
    {
        return StepUntil(
            [&] {
                const char* now = TurnSystem::PhaseName(turns->Phase());
                if (phases.empty() || phases.back() != now) phases.emplace_back(now);
                return turns->Phase() == Phase::Play && player.self->IsAwaitingEndOfTurn();
            },
            seconds);
    }
    static CardPtr Blow(int amount) { return MakeCard(CardType::Attack, {{EffectType::Attack, amount}}); }

    TempDir _dir;
    ProgressionSystem* run = nullptr;
    TurnSystem* turns = nullptr;
    CombatManager* setup = nullptr;
    Enemy* client = nullptr;
    std::vector<std::string> moments;
    std::vector<std::string> phases;

private:
    int _moments = 0;
};

} // namespace

TEST_F(TurnLoopRules, ATurnGoesThroughEveryPhaseAndTheNextBeginsAfterTheEnemyActs)
{
    BeginFight();
    ASSERT_TRUE(StepToPlay(Enemy::EntranceSeconds + 1.f));
    EXPECT_EQ(moments, (std::vector<std::string>{"EnemyEntered", "PlayerTurnBegins", "PlayerPlayBegins"}));
    EXPECT_EQ(phases, (std::vector<std::string>{"Upkeep", "Play"}));
    EXPECT_EQ(hand->CardCount(), HandManager::CardsPerTurn);
    EXPECT_EQ(setup->Turn(), 1);
    EXPECT_EQ(run->SaveState().TotalTurnNum, 1);
    ASSERT_TRUE(run->ResumableFight().has_value()) << "the turn is stored as it begins";
    EXPECT_EQ(run->ResumableFight()->Turn, 1);

    // The loop waits for the player as long as it takes.
    Seconds(5.f);
    EXPECT_EQ(turns->Phase(), Phase::Play);
    EXPECT_TRUE(player.self->IsAwaitingEndOfTurn());
    EXPECT_EQ(moments.size(), 3u);

    client->SetActions({Blow(4)});
    const int health = player.self->CurrentHealth();
    moments.clear();
    phases.clear();
    player.self->FinishPlay();
    ASSERT_TRUE(StepToPlay(10.f));
    EXPECT_EQ(phases, (std::vector<std::string>{"Play", "EndStep", "EnemyTurn", "Upkeep", "Play"}));
    EXPECT_EQ(moments,
              (std::vector<std::string>{"PlayerTurnEnds", "EnemyTurnBegins", "PlayerTurnBegins", "PlayerPlayBegins"}));
    EXPECT_EQ(player.self->CurrentHealth(), health - 4) << "the enemy's action landed before the next turn";
    EXPECT_EQ(hand->CardCount(), HandManager::CardsPerTurn) << "the old hand went and a new one was drawn";
    EXPECT_EQ(setup->Turn(), 2);
    EXPECT_EQ(run->SaveState().TotalTurnNum, 2);
    EXPECT_EQ(run->ResumableFight()->Turn, 2);
    EXPECT_EQ(engine::Log::ErrorCount(), 0) << Lines(engine::Log::Recent());
}

// A decided fight stops the loop and waits for its panel's hand-back, which only the rules' own call
// gives here; then the fight ends.
struct FightEnd {
    const char* name;
    int daysAhead;    // 4: the boss's day
    bool playerFalls; // to the enemy's blow; else the player fells the enemy in the play
    std::vector<std::string> moments;
    std::function<void(TurnSystem&, CombatManager&)> handBack; // the draft's, the final panel's, the defeat panel's
};

void PrintTo(const FightEnd& end, std::ostream* out) { *out << end.name; }

class TurnLoopEnds : public TurnLoopRules, public ::testing::WithParamInterface<FightEnd> {};

TEST_P(TurnLoopEnds, ADecidedFightWaitsForItsPanelThenEnds)
{
    const FightEnd& c = GetParam();
    for (int i = 0; i < c.daysAhead; ++i) run->NextEnemy();
    ASSERT_EQ(run->IsBossBattle(), c.daysAhead == 4);
    BeginFight();
    ASSERT_TRUE(StepToPlay(Enemy::EntranceSeconds + 1.f));
    moments.clear();
    if (c.playerFalls) {
        player.self->TakeDamage(player.self->CurrentHealth() - 1, EffectType::Attack);
        client->SetActions({Blow(5)});
        player.self->FinishPlay();
    } else {
        client->TakeDamage(client->CurrentHealth() + client->CurrentDefense(), EffectType::Attack);
    }
    ASSERT_TRUE(StepUntil([&] { return moments.size() >= c.moments.size(); }, 10.f));
    EXPECT_EQ(moments, c.moments);
    EXPECT_EQ(turns->Phase(), Phase::None);
    EXPECT_FALSE(run->ResumableFight().has_value()) << "a decided fight is no longer stored";

    // Nothing moves on before the hand-back: no phase, no moment, no end.
    Seconds(8.f);
    EXPECT_EQ(moments, c.moments);
    EXPECT_EQ(turns->Phase(), Phase::None);
    EXPECT_FALSE(setup->HasEnded());
    c.handBack(*turns, *setup);
    Frames(2);
    EXPECT_TRUE(setup->HasEnded());
    EXPECT_EQ(moments, c.moments);
    EXPECT_EQ(engine::Log::ErrorCount(), 0) << Lines(engine::Log::Recent());
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TurnLoopEnds,
    ::testing::Values(FightEnd{"OrdinaryWin", 0, false, {"EnemyDefeated", "FightWon"},
                               [](TurnSystem& t, CombatManager&) {
                                   EXPECT_TRUE(t.IsCardDraftActive()) << "the draft is owed";
                                   t.EndCardDraft();
                               }},
                      FightEnd{"Boss", 4, false, {"EnemyDefeated", "BossFightWon"},
                               [](TurnSystem& t, CombatManager&) {
                                   EXPECT_FALSE(t.IsCardDraftActive()) << "no draft after the boss";
                                   t.EndFinalVictoryEndScreen();
                               }},
                      FightEnd{"Loss", 0, true, {"PlayerTurnEnds", "EnemyTurnBegins", "FightLost"},
                               [](TurnSystem&, CombatManager& setup) { setup.EndCombat(false, false); }}),
    [](const ::testing::TestParamInfo<FightEnd>& info) { return std::string(info.param.name); });
