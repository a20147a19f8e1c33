#include <gtest/gtest.h>

#include <filesystem>

#include "../support/Program.h"
#include "FightScript.h"

TEST(Program, TapsThroughMenuCalendarAndPlaysAFightToAWin)
{
    // New run, go to work, then play the fight with the pointer alone: attack cards dragged above the
    // play line, the end-turn button tapped, and after the win the first card of the draft taken.
    fight_script::ScriptedFight fight({"--seed", "11"},
                                      "# new run, go to work\n"
                                      "1.0 tap-object New Run Button\n"
                                      "2.5 tap-object Go To Work Button\n",
                                      6.0, fight_script::ScriptedFight::Goal::Win);
    nlohmann::json s = fight.Play();
    ASSERT_TRUE(s.is_object()) << fight.Last().out << fight.Last().err;
    ASSERT_EQ(fight.Last().exitCode, 0) << fight.Last().err;
    ASSERT_EQ(s["state"], "Calendar") << "script so far:\n" << fight.Script();
    EXPECT_EQ(s["scene"], 2);
    EXPECT_GT(fight.CardsPlayed(), 0);
    const auto& record = s["records"]["Progression"];
    EXPECT_EQ(record["Day"], 2);
    EXPECT_EQ(record["DraftedCards"].size(), 1u) << "the draft's card joined the deck";
    EXPECT_EQ(record["TotalCardsUsed"], fight.CardsPlayed()) << "every drag played its card";
    EXPECT_GE(record["TotalTurnNum"], 1);
    EXPECT_GT(record["CurrentRunDuration"], 0);
    EXPECT_GT(record["RunHealth"], 0) << "the health left after the win is carried to day 2";
    EXPECT_EQ(s["log"]["errors"], 0) << fight.Last().err;
    bool sawGoToWork = false;
    for (auto& c : s["ui"]["clickable"])
        if (c["name"] == "Go To Work Button") sawGoToWork = c["interactable"].get<bool>();
    EXPECT_TRUE(sawGoToWork);

    // Mid-fight, the dump tells the fight as it stands: the phase and the client with its next move.
    nlohmann::json mid = fight.Run(8.0);
    ASSERT_TRUE(mid["combat"].is_object()) << mid.dump();
    EXPECT_EQ(mid["combat"]["phase"], "Play");
    EXPECT_EQ(mid["combat"]["enemy"]["level"], 0);
    EXPECT_EQ(mid["combat"]["enemy"]["identity"], mid["records"]["Progression"]["DrawnEnemies"][0]);
    EXPECT_FALSE(mid["combat"]["enemy"]["nextAction"].get<std::string>().empty());

    // The run survives a restart: the same data directory opens on the same day.
    std::string data = FreshDataDir();
    std::string script = WriteTempFile("flow.txt", fight.Script());
    auto first = RunProgram({"--headless", "--seed", "11", "--size", "1920x1080", "--data-dir", data, "--input", script,
                             "--seconds", std::to_string(fight.Time()), "--dump-state"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_EQ(first.State()["records"]["Progression"]["Day"], 2);
    auto again = RunProgram({"--headless", "--data-dir", data, "--frames", "3", "--dump-state"});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.State()["records"]["Progression"]["Day"], 2);
    EXPECT_EQ(again.State()["state"], "Menu");
}

TEST(Program, RefusesBadArgumentsAndScriptsBeforeRunning)
{
    struct Case {
        std::vector<std::string> args;
        std::string expect;
    };
    std::string badScript = WriteTempFile("bad.txt", "0.5 tap 0.5 0.5\n# fine so far\n1.0 wiggle 0.2 0.3\n");
    std::string badCoord = WriteTempFile("badcoord.txt", "0.5 tap 1.5 0.5\n");
    std::string withNul = WriteTempFile("nul.txt", std::string("0.5 tap 0.5 0.5\n1.0 tap 0.5\0 0.5\n", 33));
    const std::string folder = std::filesystem::path(badScript).parent_path().string();
    std::vector<Case> cases = {
        {{"--bogus"}, "unknown option"},
        {{"--size", "12"}, "--size"},
        {{"--fps", "0"}, "--fps"},
        {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames"},
        {{"--runs", "3"}, "need --bot"},
        {{"--headless", "--input", badScript}, "line 3"},
        {{"--headless", "--input", badCoord}, "line 1"},
        {{"--screenshot", "shot.jpg"}, ".png"},
        {{"--headless", "--input", withNul}, "line 2: a NUL byte"},
        {{"--headless", "--input", folder}, "not a regular file"},
        {{"--headless", "--assets", folder + "/no-such-folder"}, "--assets"},
        {{"--monkey", "10", "--bot"}, "--monkey"},
        {{"--hold-when", "records/Day=1"}, "--hold-when"},
        {{"--hold-when", "/records/Day=one"}, "--hold-when"},
        {{"--hold-when", "/records/a~9=1"}, "not a JSON pointer"},
    };
    for (auto& c : cases) {
        auto r = RunProgram(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args[0];
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        EXPECT_TRUE(r.out.empty()) << "nothing ran: " << r.out;
    }
}

TEST(Program, HelpVersionAndUnwritableDataDir)
{
    auto help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--dump-state"), std::string::npos);
    auto version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("quorvane ", 0), 0u);
    // A data directory below a regular file can never be created.
    std::string file = WriteTempFile("not-a-dir", "x");
    auto r = RunProgram({"--headless", "--data-dir", file + "/sub", "--frames", "1"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}

// A window's first frame is the game's first moment: the menu's fade-in has not begun, so the
// curtain hides the whole screen and is all that is drawn (the menu's pictures are made for the
// next frame, which shows them through the opening curtain).
TEST(ProgramStartUp, AWindowsFirstFrameIsTheCurtainAloneAndTheNextShowsTheMenu)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    struct Case {
        const char* frames;
        bool menuDrawn;
    };
    for (const Case& c : {Case{"1", false}, Case{"2", true}}) {
        auto run = RunProgram({"--size", "640x360", "--data-dir", FreshDataDir(), "--frames", c.frames, "--dump-state"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const int calls = run.State()["render"]["drawCalls"].get<int>();
        if (c.menuDrawn) {
            EXPECT_GT(calls, 5) << "frame " << c.frames;
        } else {
            EXPECT_EQ(calls, 1) << "frame " << c.frames;
        }
    }
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_AUDIODRIVER");
}
