// A run survives quitting: the real executable plays into a run headless, quits, and a second launch
// with the same data directory continues it from the main menu.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../support/Program.h"
#include "FightScript.h"

namespace fs = std::filesystem;

namespace {
// Loses one run (a lifetime counter moves), then begins another and wins its first fight, both with
// the pointer alone; returns the state dumped at the exit.
nlohmann::json PlayIntoARun(const std::string& data)
{
    using fight_script::ScriptedFight;
    ScriptedFight fight({"--seed", "5"}, "1.0 tap-object New Run Button\n2.5 tap-object Go To Work Button\n", 6.0,
                        ScriptedFight::Goal::Lose);
    EXPECT_EQ(fight.Play(200)["state"], "Menu") << fight.Script();
    // A run after the first opens with the pose-card choice.
    fight.Wait(2.5);
    fight.Append("tap-object New Run Button");
    fight.Wait(4.0);
    fight.Append("tap-object Pose Card 1");
    fight.Wait(1.0);
    fight.Append("tap-object Confirm Pose Button");
    fight.Wait(2.0);
    fight.Append("tap-object Go To Work Button");
    fight.Wait(3.5);
    fight.SetGoal(ScriptedFight::Goal::Win);
    EXPECT_EQ(fight.Play()["state"], "Calendar") << fight.Script();

    const std::string play = WriteTempFile("progression-play.txt", fight.Script());
    auto first = RunProgram({"--headless", "--seed", "5", "--size", "1920x1080", "--data-dir", data, "--input", play,
                             "--seconds", std::to_string(fight.Time()), "--dump-state"});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    const auto state = first.State();
    EXPECT_TRUE(state.is_object()) << first.out;
    return state.is_object() ? state : nlohmann::json::object();
}

// The deck as a sorted list: a rebuilt run lists its drafted cards before its pose cards, while the
// run that was played got its pose card first; a fight shuffles its deck either way.
nlohmann::json SortedDeck(const nlohmann::json& run)
{
    std::vector<std::string> deck = run["deck"].get<std::vector<std::string>>();
    std::sort(deck.begin(), deck.end());
    return deck;
}

void ExpectTheSameRun(const nlohmann::json& after, const nlohmann::json& before)
{
    EXPECT_EQ(after["run"]["day"], before["run"]["day"]);
    EXPECT_EQ(after["run"]["enemies"], before["run"]["enemies"]) << "enemies in order";
    EXPECT_EQ(after["run"]["currentEnemyLevel"], before["run"]["currentEnemyLevel"]);
    EXPECT_EQ(SortedDeck(after["run"]), SortedDeck(before["run"])) << "the same cards";
    EXPECT_EQ(after["records"]["Progression"], before["records"]["Progression"]) << "run counters included";
    EXPECT_EQ(after["records"]["PersistentSave"], before["records"]["PersistentSave"]);
    EXPECT_EQ(after["records"]["Highscores"], before["records"]["Highscores"]);
    EXPECT_EQ(after["log"]["errors"], 0);
}
} // namespace

TEST(ProgramProgression, AFightWonThenARestartFindsTheSameRun)
{
    const std::string data = FreshDataDir();
    const auto before = PlayIntoARun(data);
    ASSERT_EQ(before["state"], "Calendar");
    const auto& run = before["run"];
    ASSERT_TRUE(run.is_object()) << before.dump();
    EXPECT_EQ(run["day"], 2);
    EXPECT_EQ(run["enemies"].size(), 2u);
    EXPECT_EQ(run["enemies"], before["records"]["Progression"]["DrawnEnemies"]);
    EXPECT_EQ(run["currentEnemyLevel"], 1);
    EXPECT_EQ(run["deck"].size(), 13u) << "the starter deck, the pose card with its unsummon card, the drafted card";
    EXPECT_EQ(before["records"]["PersistentSave"]["FailedRuns"], 1);
    EXPECT_EQ(before["log"]["errors"], 0);

    auto second = RunProgram({"--headless", "--data-dir", data, "--frames", "3", "--dump-state"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto after = second.State();
    ASSERT_TRUE(after.is_object()) << second.out;
    EXPECT_EQ(after["state"], "Menu");
    ExpectTheSameRun(after, before);
}

TEST(ProgramProgression, ContinueAfterARestartOpensTheSavedRun)
{
    const std::string data = FreshDataDir();
    const auto before = PlayIntoARun(data);
    ASSERT_EQ(before["state"], "Calendar");

    const std::string resume = WriteTempFile("progression-continue.txt", "1.0 tap-object Continue Button\n");
    auto second = RunProgram({"--headless", "--data-dir", data, "--input", resume, "--seconds", "2.5", "--dump-state"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto after = second.State();
    ASSERT_TRUE(after.is_object()) << second.out;
    EXPECT_EQ(after["state"], "Calendar") << "continue opens the calendar of the saved run";
    ExpectTheSameRun(after, before);
}

TEST(ProgramProgression, ABrokenCatalogueStopsStartUpWithOneLine)
{
    // A copy of the assets whose run has no boss to fight.
    const fs::path assets = fs::path(FreshDataDir()) / "assets";
    fs::create_directories(assets);
    const fs::path built = fs::path(QUORVANE_ASSETS);
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.path().filename() != "sounds")
            fs::copy(entry.path(), assets / entry.path().filename(), fs::copy_options::recursive);
    std::ifstream in(assets / "run.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto at = text.find("\"Bosses\"");
    ASSERT_NE(at, std::string::npos);
    text = text.substr(0, at) + "\"Bosses\": []\n}\n";
    std::ofstream(assets / "run.json", std::ios::trunc) << text;

    auto r = RunProgram({"--headless", "--assets", assets.string(), "--data-dir", FreshDataDir(), "--frames", "2",
                         "--dump-state"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.rfind("quorvane: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("run.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Bosses"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
}
