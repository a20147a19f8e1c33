// The bot plays whole runs of the real executable through the pointer path; afterwards the stored
// records must tell the same story as its report.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "../support/Program.h"

namespace {
// The report is the first line of standard output, the state dump the last.
nlohmann::json FirstLine(const std::string& out)
{
    std::istringstream in(out);
    std::string line;
    std::getline(in, line);
    return nlohmann::json::parse(line, nullptr, false);
}
} // namespace

TEST(Bot, ThreeSeededRunsEndAndLeaveConsistentRecords)
{
    const std::string data = FreshDataDir();
    auto r = RunProgram({"--headless", "--data-dir", data, "--bot", "--runs", "3", "--seed", "7", "--fps", "30",
                         "--dump-state"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto report = FirstLine(r.out);
    const auto state = r.State();
    ASSERT_TRUE(report.is_object()) << r.out;
    ASSERT_TRUE(state.is_object()) << r.out;

    EXPECT_EQ(report["runs"], 3);
    EXPECT_EQ(report["stuck"], 0) << "every run ended in a final victory or a defeat";
    const int wins = report["wins"], losses = report["losses"];
    EXPECT_EQ(wins + losses, 3);
    EXPECT_EQ(report["fightsWonPerRun"].size(), 3u);
    for (int fights : report["fightsWonPerRun"]) EXPECT_LE(fights, 5);
    EXPECT_EQ(report["scores"].size(), static_cast<size_t>(wins));

    // The tables of the report agree with its totals: one loss per lost run, in the day it was lost;
    // one health reading per fight, never above the maximum; one pick per draft (after each of the
    // first four won fights) out of three offers.
    int lossesByDay = 0;
    for (int n : report["lossesByDay"]) lossesByDay += n;
    EXPECT_EQ(report["lossesByDay"].size(), 5u);
    EXPECT_EQ(lossesByDay, losses);
    ASSERT_EQ(report["healthAtFightStart"].size(), report["turnsPerFight"].size());
    for (const auto& h : report["healthAtFightStart"]) {
        EXPECT_GT(h["health"].get<int>(), 0) << h;
        EXPECT_LE(h["health"].get<int>(), h["maximum"].get<int>()) << h;
    }
    int drafts = 0, picked = 0, offered = 0;
    for (int fights : report["fightsWonPerRun"]) drafts += std::min(fights, 4);
    for (const auto& [name, c] : report["cards"].items()) {
        picked += c["picked"].get<int>();
        offered += c["offered"].get<int>();
        EXPECT_LE(c["picked"].get<int>(), c["offered"].get<int>()) << name;
        EXPECT_LE(c["winsWith"].get<int>(), c["runsWith"].get<int>()) << name;
        EXPECT_LE(c["runsWith"].get<int>(), c["picked"].get<int>()) << name;
    }
    EXPECT_EQ(picked, drafts);
    EXPECT_EQ(offered, 3 * drafts);

    const auto& counters = state["records"]["PersistentSave"];
    EXPECT_EQ(counters["SuccessfulRuns"], wins);
    EXPECT_EQ(counters["FailedRuns"], losses);
    EXPECT_EQ(counters["AbandonedRuns"], 0);

    const auto& best = state["records"]["Highscores"];
    EXPECT_EQ(best["IsValid"], wins > 0);
    if (wins > 0) {
        auto scores = report["scores"].get<std::vector<int>>();
        EXPECT_EQ(best["HighestOverallScore"], *std::min_element(scores.begin(), scores.end()));
    }
    // After the last run the record is empty again (a defeat) or a fresh run's first day (a victory
    // leads through the calendar into the next run): no counter of an ended run survives.
    const auto& run = state["records"]["Progression"];
    EXPECT_LE(run["Day"].get<int>(), 1);
    EXPECT_EQ(run["TotalManaUsed"], 0);
    EXPECT_EQ(run["TotalCardsUsed"], 0);
    EXPECT_EQ(run["TotalTurnNum"], 0);
    EXPECT_EQ(state["log"]["errors"], 0);
}

// Reduced motion changes how blows, zooms, flights and floating numbers look, never what happens or
// when: the same seeded runs end the same way, frame for frame, with it on.
TEST(Bot, SeededRunsPlayOutTheSameWithReducedMotion)
{
    auto play = [](bool reducedMotion) {
        const std::string data = FreshDataDir();
        if (reducedMotion) std::ofstream(data + "/prefs.json") << R"({"ReducedMotion":"{\"On\":true}"})";
        auto r = RunProgram({"--headless", "--data-dir", data, "--bot", "--runs", "2", "--seed", "11", "--fps", "30",
                             "--dump-state"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        nlohmann::json report = FirstLine(r.out);
        const nlohmann::json state = r.State();
        EXPECT_EQ(state["records"]["ReducedMotion"].value("On", false), reducedMotion);
        report.erase("cpuSeconds"); // the machine's, not the game's
        report.erase("framesPerSecond");
        for (const char* key : {"Progression", "PersistentSave", "Highscores"}) report[key] = state["records"][key];
        return report;
    };
    const nlohmann::json moving = play(false), still = play(true);
    ASSERT_TRUE(moving.contains("frames") && moving.contains("turnsPerFight")) << moving;
    EXPECT_EQ(still, moving);
}

// The bot presses a card where that card, not a neighbour of the fan, is on top, and only on the
// screen: every card the game reports played is the one the bot meant to play. (It used to press
// the card's pivot near its lower edge, where the next card of the fan lies on top, and played
// that one instead about two times in three.)
TEST(Bot, PlaysTheCardsItChooses)
{
    const std::string data = FreshDataDir();
    setenv("QUORVANE_BOT_TRACE", "1", 1);
    auto r = RunProgram({"--headless", "--data-dir", data, "--bot", "--runs", "2", "--seed", "1234", "--fps", "30",
                         "--difficulty", "2"});
    unsetenv("QUORVANE_BOT_TRACE");
    ASSERT_EQ(r.exitCode, 0) << r.err;

    std::vector<std::string> meant;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);) {
        const auto drag = line.find(" drag "), from = line.find(" from ");
        if (line.rfind("bot ", 0) != 0 || drag == std::string::npos || from == std::string::npos) continue;
        meant.push_back(line.substr(drag + 6, from - drag - 6));
        float x = -1, y = -1;
        ASSERT_EQ(std::sscanf(line.c_str() + from + 6, "%f,%f", &x, &y), 2) << line;
        EXPECT_TRUE(x >= 0 && y >= 0 && x < 1280 && y < 720) << "a press off the screen: " << line;
    }
    std::vector<std::string> played;
    std::ifstream analytics(data + "/analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "CardPlayed") played.push_back(event["params"]["Card"]);
    }
    ASSERT_GT(played.size(), 20u);
    // Each play answers one drag; a drag the game refused (no mana, the fight decided) plays nothing.
    size_t d = 0;
    for (const std::string& card : played) {
        while (d < meant.size() && meant[d] != card) ++d;
        ASSERT_LT(d, meant.size()) << card << " was played without being chosen";
        ++d;
    }
    EXPECT_LE(meant.size() - played.size(), meant.size() / 10) << "drags that played nothing";
}

TEST(Bot, ARunThatEndsBeforeItsTimeStillSavesItsLastFrameAsTheScreenshot)
{
    // The bot is done when its run is, long before the time asked for: the frame it stops on is the
    // screenshot's and must be drawn, not a blank target saved as if it were one.
    const std::string data = FreshDataDir();
    const std::string shot = data + "/last.png";
    auto r = RunProgram({"--headless", "--data-dir", data, "--bot", "--runs", "1", "--seed", "9", "--difficulty", "2",
                         "--accuracy", "0", "--size", "640x360", "--seconds", "100000", "--screenshot", shot,
                         "--dump-state"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const nlohmann::json state = r.State();
    ASSERT_TRUE(state.is_object()) << r.out;
    EXPECT_GT(state["render"]["drawCalls"].get<int>(), 0);
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(pixels, nullptr);
    std::set<Uint32> colours;
    for (int y = 0; y < pixels->h; y += 4)
        for (int x = 0; x < pixels->w; x += 4)
            colours.insert(static_cast<const Uint32*>(pixels->pixels)[y * (pixels->pitch / 4) + x]);
    SDL_FreeSurface(pixels);
    EXPECT_GT(colours.size(), 50u) << "the screenshot is (nearly) one colour: nothing was drawn";
}
