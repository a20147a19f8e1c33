// A restart never changes the run. Seeded bot runs of the real executable are stopped at moments of
// their play (in a fight, a draft, a removal, the calendar, the menu between runs); a second launch
// on the same data must rebuild exactly what was there: the deck as a multiset, the enemies in
// order, the day and the pools.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/Program.h"

namespace {

nlohmann::json Sorted(const nlohmann::json& list)
{
    std::vector<nlohmann::json> items(list.begin(), list.end());
    std::sort(items.begin(), items.end());
    return items;
}

} // namespace

TEST(RunRestart, ARestartAtAnyMomentRebuildsTheSameRun)
{
    struct Stop {
        int seed;
        double seconds; // of game clock, when the bot is stopped
    };
    const Stop stops[] = {{3, 35},  {3, 140},  {3, 330},  {7, 90},  {7, 260},  {7, 520},
                          {11, 60}, {11, 205}, {11, 415}, {19, 170}, {19, 600}, {23, 300}};
    for (const Stop& stop : stops) {
        const std::string where = "seed " + std::to_string(stop.seed) + " at " + std::to_string(stop.seconds) + " s";
        SCOPED_TRACE(where);
        const std::string data = FreshDataDir();
        const auto played = RunProgram({"--headless", "--data-dir", data, "--bot", "--runs", "6", "--seed",
                                        std::to_string(stop.seed), "--fps", "30", "--seconds",
                                        std::to_string(stop.seconds), "--dump-state"});
        ASSERT_EQ(played.exitCode, 0) << played.err;
        const auto relaunched = RunProgram({"--headless", "--data-dir", data, "--frames", "3", "--dump-state"});
        ASSERT_EQ(relaunched.exitCode, 0) << relaunched.err;
        const auto before = played.State()["run"], after = relaunched.State()["run"];
        ASSERT_TRUE(before.is_object()) << played.out;
        ASSERT_TRUE(after.is_object()) << relaunched.out;

        EXPECT_EQ(after["day"], before["day"]);
        EXPECT_EQ(after["enemies"], before["enemies"]);
        EXPECT_EQ(after["currentEnemyLevel"], before["currentEnemyLevel"]);
        EXPECT_EQ(Sorted(after["deck"]), Sorted(before["deck"]));
        EXPECT_EQ(Sorted(after["cardDraftPool"]), Sorted(before["cardDraftPool"]));
        EXPECT_EQ(Sorted(after["enemyPool"]), Sorted(before["enemyPool"]));
        EXPECT_EQ(Sorted(after["bossPool"]), Sorted(before["bossPool"]));
        EXPECT_EQ(relaunched.State()["log"]["errors"], 0);
    }
}
