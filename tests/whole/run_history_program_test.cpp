// The run history screen of the real executable: the runs the bot played and one the player
// abandoned are listed with the lifetime counters of the stored records, and a long list scrolls
// by a drag and closes by touch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "../support/Program.h"
#include "analytics/AnalyticsLog.h"
#include "menu/RunHistoryScreen.h"

namespace {

const char* const OpenHistory = "tap-object Run History Button\n";

int Sum(const nlohmann::json& counts)
{
    int n = 0;
    for (const auto& [name, c] : counts.items()) n += c.get<int>();
    return n;
}

} // namespace

TEST(RunHistoryProgram, ListsTheBotsRunsAndAnAbandonedOneAsTheLifetimeCountersCountThem)
{
    const std::string data = FreshDataDir();
    auto bot = RunProgram({"--headless", "--data-dir", data, "--bot", "--runs", "3", "--seed", "7", "--fps", "30",
                           "--difficulty", "2", "--accuracy", "0.6"});
    ASSERT_EQ(bot.exitCode, 0) << bot.err;

    // A new run begun over one under way abandons it; back in the menu, the history opens.
    const std::string script = std::string("1.0 tap-object New Run Button\n") +
                               "3.0 tap-object Settings Gear\n3.5 tap-object Go To Menu Button\n"
                               "5.5 tap-object New Run Button\n"
                               "7.5 tap-object Settings Gear\n8.0 tap-object Go To Menu Button\n10.0 " +
                               OpenHistory;
    auto r = RunProgram({"--headless", "--data-dir", data, "--size", "2340x1080", "--input",
                         WriteTempFile("history.txt", script), "--seconds", "11", "--dump-state"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto state = r.State();
    ASSERT_TRUE(state.contains("history")) << r.out;
    const auto& history = state["history"];
    const auto& counters = state["records"]["PersistentSave"];
    const auto& life = history["lifetime"];
    EXPECT_TRUE(history["open"].get<bool>());
    EXPECT_EQ(history["skippedLines"], 0);

    // The bot's three runs and the abandoned ones: the run begun over, and the one a final victory's
    // Continue opens when the bot's last run was won.
    const auto& entries = history["entries"];
    const size_t abandoned = counters["AbandonedRuns"].get<size_t>();
    ASSERT_EQ(entries.size(), 3u + abandoned);
    EXPECT_EQ(entries[0]["result"], "Abandoned") << "newest first";
    EXPECT_EQ(entries[0]["day"], 1);
    EXPECT_EQ(life["runs"], counters["SuccessfulRuns"].get<int>() + counters["FailedRuns"].get<int>() +
                                counters["AbandonedRuns"].get<int>());
    EXPECT_EQ(life["won"], counters["SuccessfulRuns"]);
    EXPECT_EQ(life["lost"], counters["FailedRuns"]);
    EXPECT_EQ(life["abandoned"], counters["AbandonedRuns"]);
    EXPECT_EQ(abandoned, entries[abandoned]["result"] == "Won" ? 2u : 1u);
    EXPECT_EQ(Sum(life["winsByDifficulty"]), life["won"].get<int>());
    if (life["won"].get<int>() > 0) EXPECT_EQ(life["bestScore"], state["records"]["Highscores"]["HighestOverallScore"]);

    for (size_t i = abandoned; i < entries.size(); ++i) {
        const auto& e = entries[i];
        SCOPED_TRACE(e.dump());
        EXPECT_NE(e["result"], "Abandoned");
        EXPECT_TRUE(e["difficulty"] == "easy" || e["difficulty"] == "medium" || e["difficulty"] == "hard");
        EXPECT_EQ(Sum(e["cardsPlayed"]), e["cardsUsed"].get<int>()) << "every card played is in the history";
        EXPECT_GT(e["cardsUsed"].get<int>(), 0);
        EXPECT_GE(e["deck"].size(), 10u);
        EXPECT_GT(e["duration"].get<int>(), 0);
        EXPECT_EQ(e["day"].get<int>() == 5 && e["result"] == "Won", e["result"] == "Won");
    }
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_GE(entries[i - 1]["ended"].get<long long>(), entries[i]["ended"].get<long long>()) << "newest first";
    EXPECT_EQ(state["log"]["errors"], 0);
}

TEST(RunHistoryProgram, ALongListScrollsByDragAndBackCloses)
{
    // Twelve stored runs and a line torn by a kill, as a long-time player's file may hold them.
    const std::string data = FreshDataDir();
    Quorvane::RunHistory stored;
    for (int i = 0; i < 12; ++i) {
        Quorvane::RunRecord run;
        run.Started = 1790000000 + i * 3600;
        run.Ended = run.Started + 900;
        run.Result = i % 2 ? "Lost" : "Won";
        run.Difficulty = "medium";
        run.Day = i % 2 ? 3 : 5;
        run.ManaUsed = 100 + i;
        run.Deck = {"Snip", "Cape On"};
        stored.Runs.push_back(run);
    }
    std::ofstream(std::filesystem::path(data) / Quorvane::AnalyticsLog::FileName)
        << stored.FoldedText(50, 1790000000) << "{\"t\":1790099999,\"kind\":\"local\",\"ev";

    for (const char* size : {"2340x1080", "1024x768"}) {
        SCOPED_TRACE(size);
        const std::string script = std::string("1.0 ") + OpenHistory + "1.5 drag 0.7 0.8 0.7 0.3 0.4\n";
        auto dragged = RunProgram({"--headless", "--data-dir", data, "--size", size, "--input",
                                   WriteTempFile("scroll.txt", script), "--seconds", "2.5", "--dump-state"});
        ASSERT_EQ(dragged.exitCode, 0) << dragged.err;
        const auto state = dragged.State();
        const auto& h = state["history"];
        EXPECT_TRUE(h["open"].get<bool>());
        EXPECT_EQ(h["entries"].size(), 12u);
        EXPECT_EQ(h["skippedLines"], 1);
        EXPECT_EQ(h["entries"][0]["started"], 1790000000 + 11 * 3600);
        const double scroll = h["scroll"].get<double>();
        EXPECT_GT(scroll, 100.0) << "a drag up carries the list up";
        constexpr double Pitch = Quorvane::Menu::RunHistoryScreen::RowHeight + Quorvane::Menu::RunHistoryScreen::RowGap;
        EXPECT_NEAR(std::remainder(scroll, Pitch), 0.0, 1.0) << "let go, a whole run settles at the top";
        // What shows lies on the screen: rows that leave the list fade out before they reach its edge.
        const auto& ui = state["ui"];
        int w = 0, hgt = 0;
        std::sscanf(size, "%dx%d", &w, &hgt);
        for (const auto& l : ui["labels"]) {
            const auto& rect = l["rect"];
            EXPECT_GE(rect[1].get<double>(), -1.0) << l;
            EXPECT_LE(rect[1].get<double>() + rect[3].get<double>(), hgt + 1.0) << l;
            EXPECT_TRUE(l["fits"].get<bool>()) << l;
        }

        auto closed = RunProgram({"--headless", "--data-dir", data, "--size", size, "--input",
                                  WriteTempFile("back.txt", script + "2.5 tap-object Run History Back Button\n"),
                                  "--seconds", "3", "--dump-state"});
        ASSERT_EQ(closed.exitCode, 0) << closed.err;
        EXPECT_FALSE(closed.State()["history"]["open"].get<bool>());
    }
}
