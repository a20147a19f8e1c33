// The calendar on the real scene: the days by the run's progress, the timing of the reveals, the
// opening pose-card choice with its difficulty slider, and the ways into the day's fight.
#include <algorithm>

#include "../../menu/MenusFixture.h"
#include "analytics/AnalyticsEvents.h"
#include "engine/ui/Slider.h"
#include "hand/DisplayDeckManager.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Save.h"
#include "scenes/CalendarScene.h"

using Quorvane::AnalyticsClient;
using Quorvane::DisplayDeckManager;
using Quorvane::Progression::PersistentSaveInfo;
using Quorvane::Progression::SaveManager;

namespace {

class CalendarTest : public MenusTest {
protected:
    std::string Day(int i) { return "Calendar Day " + std::to_string(i + 1); }
    engine::Image* Picture(int i) { return Object(Day(i) + " Picture", true)->GetComponent<engine::Image>(); }
    float QuestionAlpha(int i) { return LabelNamed(Day(i) + " Question Mark")->color.a; }
    bool DayButton(int i) { return ButtonNamed(Day(i))->interactable; }
    bool DeckButtonShown() { return DisplayDeckManager::Instance->IsButtonActive(); }
};

// The health carried into today's fight and the run's maximum, as the fight will begin with them.
TEST_F(CalendarTest, ShowsTheHealthCarriedIntoTodaysFight)
{
    EXPECT_EQ(Quorvane::Scenes::CalendarScene::HealthText(Quorvane::Progression::Save()), "20 / 20")
        << "a run that has not been hurt is at full health";
    BootAndSettle();
    Run().BeginNewRun();
    Run().NextEnemy();
    Run().SaveState().RunHealth = 13;
    Run().SaveState().MaxHealth = 25;
    Game().OpenCalendar();
    ASSERT_TRUE(StepUntil([this] { return Calendar() && Calendar()->IsReady(); }, 3.f));
    EXPECT_EQ(LabelNamed("Run Health Label")->text, "13 / 25");
}

class CalendarDaysTest : public CalendarTest, public ::testing::WithParamInterface<int> {};

TEST_P(CalendarDaysTest, BeatenDaysTodayAndTheDaysToCome)
{
    const int n = GetParam();
    BootAndSettle();
    OpenCalendarOnDay(n, false); // the reveals are timed from the moment the days are laid out
    const auto enemies = Run().EnemySequence();
    ASSERT_EQ(static_cast<int>(enemies.size()), n);

    // At once: the days before yesterday carry their beaten pictures, yesterday's starts to fade in.
    for (int i = 0; i < n - 1; ++i) {
        SCOPED_TRACE(Day(i));
        EXPECT_EQ(Picture(i)->sprite, enemies[i]->EnemyBeatenThumbnail);
        EXPECT_EQ(QuestionAlpha(i), 0.f);
        EXPECT_NEAR(Picture(i)->color.a, i < n - 2 ? 1.f : 0.f, 0.01f);
        EXPECT_FALSE(DayButton(i));
    }
    EXPECT_EQ(Picture(n - 1)->sprite, Run().CurrentEnemy()->EnemyThumbnail);
    EXPECT_NEAR(Picture(n - 1)->color.a, 0.f, 0.01f) << "today's client is still hidden";
    EXPECT_TRUE(DayButton(n - 1));
    for (int i = n; i < 5; ++i) {
        SCOPED_TRACE(Day(i));
        EXPECT_EQ(QuestionAlpha(i), 1.f);
        EXPECT_EQ(Picture(i)->color.a, 0.f);
        EXPECT_EQ(Picture(i)->sprite, nullptr);
        EXPECT_FALSE(DayButton(i));
    }
    EXPECT_TRUE(Shown("Go To Work Button"));

    // 1 s on: today's reveal waits 1.25 s when a beaten mark comes first, and none on day 1.
    Seconds(1.f);
    if (n == 1) {
        EXPECT_GT(Picture(0)->color.a, 0.2f);
        EXPECT_LT(Picture(0)->color.a, 1.f);
    } else {
        EXPECT_EQ(Picture(n - 1)->color.a, 0.f);
        EXPECT_EQ(QuestionAlpha(n - 1), 1.f);
        EXPECT_GT(Picture(n - 2)->color.a, 0.2f) << "yesterday's beaten picture is fading in";
        EXPECT_LT(Picture(n - 2)->color.a, 1.f);
    }
    // 3 s on, everything has arrived (1.25 + 1.5 s at the latest).
    Seconds(2.f);
    for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(Day(i));
        EXPECT_FLOAT_EQ(Picture(i)->color.a, 1.f);
        EXPECT_FLOAT_EQ(QuestionAlpha(i), 0.f);
    }

    // A day still to come starts nothing; today's day starts the fight.
    if (n < 5) {
        TapObject(Day(n));
        Settle();
        EXPECT_EQ(Game().State(), GameState::Calendar);
    }
    TapObject(Day(n - 1));
    Settle();
    EXPECT_EQ(Game().State(), GameState::Combat);
}

INSTANTIATE_TEST_SUITE_P(Calendar, CalendarDaysTest, ::testing::Values(1, 3, 5),
                         [](const auto& info) { return "Day" + std::to_string(info.param); });

TEST_F(CalendarTest, TheFirstRunOpensThePoseCardsToTheDraftsWithoutAChoice)
{
    BootAndSettle();
    TapObject("New Run Button");
    ASSERT_TRUE(StepUntil([this] { return Calendar() && Calendar()->IsReady(); }, 2.f))
        << "the days come at once on the very first run";
    EXPECT_FALSE(Object("Pose Draft Canvas", true)->GetComponent<engine::Canvas>()->enabled());
    EXPECT_FALSE(Run().HasChosenPoseCard());
    EXPECT_EQ(Run().SaveState().Difficulty, 0);
    const auto& pool = Run().CardDraftPool();
    for (const auto& pose : Run().PoseDraftPool())
        EXPECT_NE(std::find(pool.begin(), pool.end(), pose), pool.end()) << pose->Name << " can be drafted";
    EXPECT_TRUE(Shown("Go To Work Button"));
    EXPECT_TRUE(DeckButtonShown());

    // The button pulses: dark, then lit after the 0.75 s delay and 0.75 s fade, then dark again.
    auto* glow = Object("Go To Work Glow")->GetComponent<engine::CanvasGroup>();
    EXPECT_LT(glow->alpha, 0.05f);
    Seconds(1.5f);
    EXPECT_GT(glow->alpha, 0.9f);
    Seconds(0.75f);
    EXPECT_LT(glow->alpha, 0.1f);

    TapObject("Go To Work Button");
    Settle();
    EXPECT_EQ(Game().State(), GameState::Combat);
}

TEST_F(CalendarTest, ALaterRunWaitsForThePoseCardAndTheDifficulty)
{
    PersistentSaveInfo played;
    played.FailedRuns = 1;
    SaveManager::Save(played);
    BootAndSettle();
    TapObject("New Run Button");
    Seconds(2.f);
    ASSERT_NE(Calendar(), nullptr);
    EXPECT_FALSE(Calendar()->IsReady());
    EXPECT_TRUE(Object("Pose Draft Canvas", true)->GetComponent<engine::Canvas>()->enabled());
    EXPECT_FALSE(Shown("Go To Work Button"));
    EXPECT_FALSE(DeckButtonShown());
    EXPECT_EQ(Picture(0)->sprite, nullptr) << "no day is laid out yet";
    ASSERT_TRUE(Shown("Difficulty Slider"));

    // The slider's label by value.
    auto* slider = Object("Difficulty Slider")->GetComponent<engine::Slider>();
    engine::Label* level = LabelNamed("Difficulty Text");
    engine::Image* picture = Object("Difficulty Picture")->GetComponent<engine::Image>();
    slider->SetValue(2);
    EXPECT_EQ(level->text, "MASTER");
    const auto hardPicture = picture->sprite;
    const auto hardColour = level->color;
    slider->SetValue(1);
    EXPECT_EQ(level->text, "INTERMEDIATE");
    EXPECT_NE(level->color, hardColour);
    slider->SetValue(0);
    EXPECT_EQ(level->text, "NORMAL");
    EXPECT_NE(picture->sprite, hardPicture);
    slider->SetValue(2);
    EXPECT_EQ(picture->sprite, hardPicture);
    EXPECT_EQ(level->color, hardColour);

    // Look at the second pose card, back out, look again and take it.
    const auto chosen = Run().PoseDraftPool().at(1);
    TapObject("Pose Card 2");
    EXPECT_TRUE(Shown("Pose Card Preview"));
    TapObject("Pose Back Button");
    EXPECT_FALSE(Shown("Pose Card Preview"));
    EXPECT_FALSE(Run().HasChosenPoseCard());
    TapObject("Pose Card 2");
    Frames(2); // the enlarged card's confirm button comes on after its (zero) delay
    AnalyticsClient::Clear();
    TapObject("Confirm Pose Button");

    EXPECT_TRUE(Run().HasChosenPoseCard());
    EXPECT_EQ(Run().SaveState().PoseCards, std::vector<std::uint64_t>{chosen->GetCustomHashcode()});
    EXPECT_EQ(Run().SaveState().Difficulty, 2);
    bool reportedHard = false;
    for (const auto& report : AnalyticsClient::Reports())
        if (report.Name == "DifficultyChosen")
            if (const auto* v = report.Find("Difficulty")) reportedHard = std::get<std::string>(*v) == "hard";
    EXPECT_TRUE(reportedHard);
    const auto& deck = Run().AllPlayerCards();
    EXPECT_NE(std::find(deck.begin(), deck.end(), chosen), deck.end());
    EXPECT_FALSE(Object("Pose Draft Canvas", true)->GetComponent<engine::Canvas>()->enabled());
    EXPECT_FALSE(Shown("Difficulty Slider"));

    ASSERT_TRUE(StepUntil([this] { return Calendar()->IsReady(); }, 1.f));
    EXPECT_TRUE(Shown("Go To Work Button"));
    EXPECT_TRUE(DeckButtonShown());
    EXPECT_TRUE(DayButton(0));
    EXPECT_EQ(Picture(0)->sprite, Run().CurrentEnemy()->EnemyThumbnail);
}

} // namespace
