/*
 * Drives the program through RunProgram with command-line arguments and judges it by its exit
 * code, output, error text and the JSON that State() yields. One test plays a scripted run and
 * starts the program again on the same data directory; the others cover refused arguments, help,
 * version and a data directory that cannot be made.
 */
#include <gtest/gtest.h>

#include "../support/Program.h"

TEST(Program, TapsThroughMenuCalendarAndCombat)
{
    std::string data = FreshDataDir();
    std::string script = WriteTempFile("flow.txt", "# new run, go to work, win the placeholder fight\n"
                                                   "1.0 tap-object New Run Button\n"
                                                   "2.5 tap-object Go To Work Button\n"
                                                   "4.0 tap-object Win Fight Button\n");
    // The last tap falls at 4.0 s, so stopping at 5.5 leaves 1.5 s for the won fight to lead back
    // to the calendar.
    auto r = RunProgram({"--headless", "--data-dir", data, "--input", script, "--seconds", "5.5", "--dump-state"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto s = r.State();
    ASSERT_TRUE(s.is_object()) << r.out;
    EXPECT_EQ(s["state"], "Calendar");
    EXPECT_EQ(s["scene"], 2);
    EXPECT_EQ(s["records"]["Progression"]["Day"], 2);
    EXPECT_EQ(s["log"]["errors"], 0);
    // Stays false when the button is missing as well as when it is not interactable, so one check
    // covers both.
    bool sawGoToWork = false;
    for (auto& c : s["ui"]["clickable"])
        if (c["name"] == "Go To Work Button") sawGoToWork = c["interactable"].get<bool>();
    EXPECT_TRUE(sawGoToWork);

    // The run survives a restart: the same data directory opens on the same day.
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
    std::vector<Case> cases = {
        {{"--bogus"}, "unknown option"},
        {{"--size", "12"}, "--size"},
        {{"--fps", "0"}, "--fps"},
        {{"--seconds", "1", "--frames", "2"}, "--seconds and --frames"},
        {{"--runs", "3"}, "need --bot"},
        {{"--headless", "--input", badScript}, "line 3"},
        {{"--headless", "--input", badCoord}, "line 1"},
        {{"--screenshot", "shot.jpg"}, ".png"},
    };
    for (auto& c : cases) {
        auto r = RunProgram(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args[0];
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << r.err;
        // The first newline must be the last character. An empty text would pass too, since npos
        // equals 0 - 1, but the check above has then failed already.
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
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(version.out.rfind("quorvane ", 0), 0u);
    // A data directory below a regular file can never be created.
    std::string file = WriteTempFile("not-a-dir", "x");
    auto r = RunProgram({"--headless", "--data-dir", file + "/sub", "--frames", "1"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("data directory"), std::string::npos) << r.err;
}
