// The run history speaks the player's words: a difficulty is shown by the name the player chose it
// by on the difficulty switch, not by the name the log keeps.
#include <gtest/gtest.h>

#include "menu/RunHistoryScreen.h"

using Quorvane::Menu::RunHistoryScreen;

TEST(RunHistoryText, DifficultiesReadAsTheSwitchNamesThem)
{
    struct Case {
        const char* logged;
        const char* shown;
    } cases[] = {{"easy", "Normal"}, {"medium", "Intermediate"}, {"hard", "Master"}, {"custom", "Custom"}};
    Quorvane::LifetimeTotals totals;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        Quorvane::RunRecord run;
        run.Result = "Won";
        run.Difficulty = c.logged;
        const std::string heading = RunHistoryScreen::HeadingText(run);
        EXPECT_NE(heading.find(std::string(" ") + c.shown + " "), std::string::npos) << heading;
        totals.WinsByDifficulty[c.logged] = 2;
    }
    totals.WinsByDifficulty["medium"] = 1;
    const std::string lifetime = RunHistoryScreen::LifetimeText(totals);
    for (const char* line : {"\nNormal: 2\n", "\nIntermediate: 1\n", "\nMaster: 2\n"})
        EXPECT_NE(lifetime.find(line), std::string::npos) << line << " in " << lifetime;
    EXPECT_EQ(lifetime.find("Easy"), std::string::npos) << lifetime;

    // A difficulty never won takes no line of the column; with no win at all, a dash.
    totals.WinsByDifficulty = {{"easy", 3}};
    const std::string one = RunHistoryScreen::LifetimeText(totals);
    EXPECT_NE(one.find("</b>\nNormal: 3\n<b>"), std::string::npos) << one;
    EXPECT_EQ(one.find("Master"), std::string::npos) << one;
    totals.WinsByDifficulty.clear();
    const std::string none = RunHistoryScreen::LifetimeText(totals);
    EXPECT_NE(none.find("Wins by difficulty</b>\n-\n"), std::string::npos) << none;
}
