// A stored record may hold any 32-bit value; reading it brings each field into range (one log
// line), and counting on from the ends of the range never wraps into negative scores.
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "../engine/EngineFixture.h"
#include "../engine/TempDir.h"
#include "engine/core/Log.h"
#include "engine/core/Saturating.h"
#include "cards/Catalogue.h"
#include "engine/services/PrefsStore.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"
#include "progression/SaveManager.h"
#include "scenes/CatalogueWiring.h"

using engine::Log;
using engine::PrefsStore;
using namespace Quorvane::Progression;

namespace {
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

// Gives each test the engine and a store on its own folder. Tests save their records first and
// then call Start, because the system reads the store in Initialize.
class StoredRangesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        Log::SetEcho(false, false);
        PrefsStore::Open(_dir.Path());
    }
    void TearDown() override
    {
        // The base tear-down runs while the store is still open, so code it sets off can still
        // reach the records.
        EngineTest::TearDown();
        PrefsStore::Close();
    }
    ProgressionSystem& Start()
    {
        // Loaded once for all tests in the process, and static so that it outlives each system
        // wired to it.
        static const auto catalogue = Quorvane::Catalogue::Load(QUORVANE_ASSETS);
        engine::GameObject* app = engine::GameObject::Create("App");
        app->AddComponent<Quorvane::DisplayDeckManager>();
        auto* p = app->AddComponent<ProgressionSystem>();
        Quorvane::Scenes::CatalogueWiring::WireProgression(*app, *p, catalogue);
        // Reset after the wiring, so the warnings a test counts come from Initialize and what
        // follows.
        Log::ResetCounts();
        p->Initialize();
        return *p;
    }
    // A run as the game stores it on day one, so that the run reads back as one to continue.
    Save DayOne()
    {
        ProgressionSystem& p = Start();
        p.BeginNewRun();
        Save run = p.SaveState();
        // The test calls Start again later; switching this object off keeps the first system from
        // running beside the second.
        p.gameObject()->SetActive(false);
        return run;
    }
    TempDir _dir;
};
} // namespace

TEST(SaturatingTest, SumsStopAtTheEndsOfTheRange)
{
    // Max + Min is -1 and fits, so opposite signs must give the exact sum and not an end of the
    // range.
    struct Case {
        std::int32_t a, b, sum;
    } cases[] = {{Max, 1, Max}, {Max, Max, Max}, {Min, -1, Min}, {Min, Min, Min}, {Max, Min, -1}, {5, -7, -2}};
    for (const Case& c : cases) EXPECT_EQ(engine::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    // Max + 1 stays at Max, then -1 gives Max - 1. Adding everything up first and clamping once
    // would give Max.
    EXPECT_EQ(engine::SaturatingAdd(Max, 1, -1), Max - 1) << "each step saturates, left to right";
}

TEST_F(StoredRangesTest, ExtremeStoredValuesAreBroughtIntoRangeWithOneLogLine)
{
    // Starting from a real first day keeps the rest of the record valid, so only the numbers set
    // below are extreme.
    Save run = DayOne();
    run.Day = Max;
    run.Difficulty = Max;
    run.RunHealth = Min;
    run.MaxHealth = Min;
    run.MaxMana = Max;
    run.TotalManaUsed = Max;
    run.TotalTurnNum = Max;
    run.TotalCardsUsed = Min;
    run.CurrentRunDuration = Max;
    SaveManager::Save(run);
    PersistentSaveInfo lifetime;
    lifetime.AbandonedRuns = lifetime.FailedRuns = lifetime.SuccessfulRuns = Max;
    SaveManager::Save(lifetime);
    SaveManager::Save(Highscores(Min, Max, Max, Min));

    ProgressionSystem& p = Start();
    // One warning stands for all the corrected fields of the three records together.
    EXPECT_EQ(Log::WarningCount(), 1);
    const Save& s = p.SaveState();
    EXPECT_LE(s.Day, 1000);
    EXPECT_EQ(s.Difficulty, 2);
    EXPECT_EQ(s.MaxHealth, 1);
    // The low end for RunHealth is -1, not 0, while MaxHealth stops at 1.
    EXPECT_EQ(s.RunHealth, -1);
    EXPECT_GE(s.TotalCardsUsed, 0);
    EXPECT_GT(p.PersistentSave().TotalRuns(), 0);
    EXPECT_GE(p.CurrentEnemyLevel(), 0);

    // Counting on from there: every counter stays non-negative, the best score stays a score.
    for (int i = 0; i < 3; ++i) {
        p.IncreaseTotalTurnNum();
        // Adding Max again and again is the hard case: with wrapping 32-bit sums, Max + Max would
        // be -2.
        p.IncreaseTotalManaUsed(Max);
        p.IncreaseTotalCardsUsed();
    }
    p.UpdateHighscores();
    EXPECT_GT(p.SaveState().TotalManaUsed, 0);
    EXPECT_GT(p.SaveState().TotalTurnNum, 0);
    EXPECT_GT(p.PersistentSave().SuccessfulRuns, 0);
    EXPECT_GT(p.Highscores().HighestOverallScore, 0);
    // -1 is allowed here, unlike for the counters above.
    EXPECT_GE(p.Highscores().LowestTotalManaUsed, -1);

    // What was written back reads without another warning.
    Log::ResetCounts();
    // The test saves nothing after Start, so the corrected values can only be in the store if the
    // system wrote them itself.
    p.Initialize();
    EXPECT_EQ(Log::WarningCount(), 0);
}

// The counterpart to the extreme case: correction must not touch or report values that are already
// in range.
TEST_F(StoredRangesTest, OrdinaryRecordsAreLeftAlone)
{
    Save run = DayOne();
    run.Day = 3;
    run.Difficulty = 1;
    run.RunHealth = 12;
    run.TotalManaUsed = 40;
    SaveManager::Save(run);
    // The last number is the sum of the other three, 30 + 20 + 10 = 60, and must come back
    // unchanged.
    SaveManager::Save(Highscores(30, 20, 10, 60));
    ProgressionSystem& p = Start();
    EXPECT_EQ(Log::WarningCount(), 0);
    EXPECT_EQ(p.SaveState().Day, 3);
    EXPECT_EQ(p.SaveState().RunHealth, 12);
    EXPECT_EQ(p.Highscores().HighestOverallScore, 60);
}
