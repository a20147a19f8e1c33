// The main menu on the real scene: continue only with a run under way, a new run that replaces one
// counts it as abandoned, and the high-score window with and without a won run.
#include "MenusFixture.h"
#include "menu/HighScore.h"
#include "progression/Highscores.h"
#include "progression/PersistentSaveInfo.h"

using Quorvane::Progression::Highscores;
using Quorvane::Progression::PersistentSaveInfo;
using Quorvane::Progression::SaveManager;

namespace {

class MainMenuTest : public MenusTest {
protected:
    void BackToMenu()
    {
        Game().GoToMenu();
        Settle();
        ASSERT_EQ(Game().State(), GameState::Menu);
    }
};

TEST_F(MainMenuTest, ContinueFollowsTheRunAndANewRunCountsTheOneItReplaces)
{
    BootAndSettle();
    ASSERT_NE(ButtonNamed("Continue Button"), nullptr);
    EXPECT_FALSE(ButtonNamed("Continue Button")->interactable) << "no saved run";

    TapObject("Continue Button"); // refused: nothing happens
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);

    TapObject("New Run Button");
    Settle();
    EXPECT_EQ(Game().State(), GameState::Calendar);
    EXPECT_EQ(Run().SaveState().Day, 1);
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 0) << "no run was under way";

    BackToMenu();
    EXPECT_TRUE(ButtonNamed("Continue Button")->interactable) << "day 1 is a run under way";
    TapObject("Continue Button");
    Settle();
    EXPECT_EQ(Game().State(), GameState::Calendar);
    EXPECT_EQ(Run().SaveState().Day, 1) << "continue keeps the run";

    BackToMenu();
    TapObject("New Run Button");
    Settle();
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 1);
    EXPECT_EQ(SaveManager::LoadFromSave<PersistentSaveInfo>().AbandonedRuns, 1) << "stored at once";
    EXPECT_EQ(Run().SaveState().Day, 1) << "a fresh run";
}

// Whether a run has been won: the stored best scores decide the button and the window's text.
class HighScoreWindowTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HighScoreWindowTest, ShowsTheBestRunOrSaysThereIsNone)
{
    const bool won = GetParam();
    if (won) {
        Highscores best(40, 30, 15, 85);
        best.IsValid = true;
        SaveManager::Save(best);
    }
    BootAndSettle();
    EXPECT_EQ(ButtonNamed("High Score Button")->interactable, won);
    EXPECT_FALSE(Shown("High Score Window"));

    if (won) {
        TapObject("High Score Button");
    } else {
        TapObject("High Score Button"); // refused
        EXPECT_FALSE(Shown("High Score Window"));
        // The window itself, however a scene reaches it, tells the truth.
        engine::FindObjectOfType<Quorvane::Menu::HighScore>()->OpenHighScoreWindow();
        Frames(1);
    }
    EXPECT_TRUE(Shown("High Score Window"));
    const std::string expected = won ? "Total Mana Used: 40\nTotal Cards Used: 30\nTotal Turns Used: 15\n"
                                       "Lowest Overall Score: 85"
                                     : "No scores available";
    EXPECT_EQ(LabelNamed("High Score Text")->text, expected);

    TapObject("Close High Score Button");
    EXPECT_FALSE(Shown("High Score Window"));
}

INSTANTIATE_TEST_SUITE_P(Menu, HighScoreWindowTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("AfterAWin") : std::string("NoWinYet"); });

} // namespace
