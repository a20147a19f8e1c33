// The pointer storm: it reaches the game's screens without harm, and it does notice a screen that
// offers nothing to press.
#include <gtest/gtest.h>

#include <sstream>

#include "../engine/EngineFixture.h"
#include "../support/Program.h"
#include "bot/Monkey.h"

// Runs the real executable in a child process, so the storm is judged only by its exit code and
// the JSON report on the first line of its output.
TEST(Monkey, AStormThroughTheRealGameEndsWithItsReportAndNothingStuck)
{
    const std::string data = FreshDataDir();
    auto r = RunProgram({"--headless", "--data-dir", data, "--monkey", "200", "--seed", "11", "--dump-state"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    // With exceptions off, malformed text parses to a discarded value, which fails the object
    // check below and prints the raw output instead of throwing.
    const auto report = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    EXPECT_GE(report["events"].get<long>(), 200);
    EXPECT_TRUE(report["stuck"].is_null()) << report.dump();
    EXPECT_EQ(report["errors"], 0) << r.err;
}

class MonkeyWatch : public EngineTest {};

TEST_F(MonkeyWatch, AScreenWithNothingToPressIsReportedAfterAMinute)
{
    // The huge event count keeps the storm from finishing by quota, leaving the stuck check to end
    // it.
    Quorvane::Bot::Monkey monkey(1, 1000000000);
    double now = 0;
    // The cap of twice the limit makes a missed detection fail the assertion below rather than
    // loop forever.
    while (!monkey.Done() && now < 2 * Quorvane::Bot::Monkey::StuckSeconds) {
        now += Step;
        monkey.Feed(now);
        Frames(1);
    }
    ASSERT_TRUE(monkey.Done());
    // Guards against giving up too early: now still holds the time of the last feed.
    EXPECT_GE(now, Quorvane::Bot::Monkey::StuckSeconds);
    EXPECT_TRUE(monkey.Report()["stuck"].is_string()) << monkey.Report().dump();
}
