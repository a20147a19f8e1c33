#include "../support/GameFixture.h"
#include "audio/AudioManager.h"
#include "core/App.h"
#include "core/GameManager.h"
#include "core/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UI.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"

using Quorvane::App;
using Quorvane::Audio::AudioManager;
using Quorvane::Audio::MusicClips;
using Quorvane::Core::GameManager;
using Quorvane::Progression::ProgressionSystem;
using GS = GameManager::GameState;
using Loader = Quorvane::SceneManager;

class GameFlowTest : public GameTest {
protected:
    GameManager& GM() { return *GameManager::Instance; }
    engine::Image* Overlay() { return engine::FindObjectByName("Screen Fade", true)->GetComponent<engine::Image>(); }
    bool SceneIs(int index) { return engine::SceneManager::ActiveSceneBuildIndex() == index; }
    void Settle() { Seconds(2.f); }
};

TEST_F(GameFlowTest, StartUpKeepsOneAppObjectAndFadesTheFirstSceneIn)
{
    Boot();
    ASSERT_TRUE(App::Instance);
    EXPECT_EQ(GM().State(), GS::Menu);
    EXPECT_TRUE(SceneIs(Loader::MENU_SCENE));
    EXPECT_TRUE(Loader::Instance->IsActiveScene(Loader::MENU_SCENE));
    // The opening fade runs without any load: from opaque to clear, then the curtain is put away.
    EXPECT_GT(Overlay()->color.a, 0.5f);
    EXPECT_TRUE(Overlay()->enabled());
    Settle();
    EXPECT_FLOAT_EQ(Overlay()->color.a, 0.f);
    EXPECT_FALSE(Overlay()->enabled());
    // A second bootstrap finds the existing application object instead of making another.
    App::Bootstrap();
    EXPECT_EQ(engine::FindObjectsOfType<App>(true).size(), 1u);
}

TEST_F(GameFlowTest, EveryTransitionOfTheStateTable)
{
    Boot();
    Settle();
    auto& progression = *ProgressionSystem::Instance;
    progression.BeginNewRun();

    GM().OpenCalendar();
    EXPECT_EQ(GM().State(), GS::Calendar) << "the state changes before the new scene has loaded";
    EXPECT_TRUE(SceneIs(Loader::MENU_SCENE));
    GM().OpenCalendar(); // a second request while loading starts nothing
    Settle();
    EXPECT_TRUE(SceneIs(Loader::CALENDAR_MENU_SCENE));

    GM().BeginCombatRoutine();
    Settle();
    EXPECT_EQ(GM().State(), GS::Combat);
    EXPECT_TRUE(SceneIs(Loader::COMBAT_SCENE));
    EXPECT_EQ(AudioManager::Instance->CurrentMusic(), MusicClips::Battle);

    GM().EndCombat(true);
    Settle();
    EXPECT_EQ(GM().State(), GS::Calendar);
    EXPECT_TRUE(SceneIs(Loader::CALENDAR_MENU_SCENE));
    EXPECT_EQ(progression.SaveState().Day, 2) << "a win draws the next enemy";
    EXPECT_EQ(AudioManager::Instance->CurrentMusic(), MusicClips::Menu);

    GM().EndCombat(false); // outside a fight: nothing happens
    EXPECT_EQ(GM().State(), GS::Calendar);

    GM().BeginCombatRoutine();
    Settle();
    int failed = progression.PersistentSave().FailedRuns;
    GM().EndCombat(false);
    Settle();
    EXPECT_EQ(GM().State(), GS::Menu);
    EXPECT_TRUE(SceneIs(Loader::MENU_SCENE));
    EXPECT_EQ(progression.PersistentSave().FailedRuns, failed + 1);
    EXPECT_EQ(progression.SaveState().Day, 0) << "a loss empties the run";

    GM().GoToMenu(); // already there
    EXPECT_EQ(GM().State(), GS::Menu);
}

TEST_F(GameFlowTest, BossDayRequestsBossMusicAndCombatTwiceOnlyRefreshes)
{
    Boot();
    auto& progression = *ProgressionSystem::Instance;
    progression.SaveState().Day = 5;
    GM().BeginCombatRoutine();
    Settle();
    EXPECT_EQ(AudioManager::Instance->CurrentMusic(), MusicClips::BossBattle);
    engine::GameObject* fightTitle = engine::FindObjectByName("Title");
    GM().BeginCombatRoutine(); // requests the music again and stops: no second load
    Settle();
    EXPECT_EQ(engine::FindObjectByName("Title"), fightTitle);
}

TEST_F(GameFlowTest, LoadOfTheActiveSceneEndsAtOnceAndSideScenesAreSingle)
{
    Boot();
    Settle();
    auto& loader = *Loader::Instance;
    engine::GameObject* before = engine::FindObjectByName("Title");
    loader.StartRoutine(loader.LoadSceneAsync(Loader::MENU_SCENE));
    EXPECT_FALSE(Overlay()->enabled()) << "no fade for the scene already shown";
    Settle();
    EXPECT_EQ(engine::FindObjectByName("Title"), before);

    loader.UnloadSideScene(Loader::CALENDAR_MENU_SCENE);
    EXPECT_TRUE(engine::Log::Contains("Attempted to unload side scene where none exists."));
    loader.LoadSideScene(Loader::CALENDAR_MENU_SCENE);
    loader.LoadSideScene(Loader::COMBAT_SCENE);
    EXPECT_TRUE(engine::Log::Contains("Attempted to side load more than one scene."));
    Frames(2);
    EXPECT_TRUE(engine::SceneManager::IsLoaded(Loader::CALENDAR_MENU_SCENE));
    EXPECT_FALSE(engine::SceneManager::IsLoaded(Loader::COMBAT_SCENE));
    loader.UnloadSideScene(Loader::CALENDAR_MENU_SCENE);
    Frames(2);
    EXPECT_FALSE(engine::SceneManager::IsLoaded(Loader::CALENDAR_MENU_SCENE));
    EXPECT_TRUE(SceneIs(Loader::MENU_SCENE));
}

TEST_F(GameFlowTest, FadeOutCoversTheSwapThenFadesIn)
{
    Boot();
    Settle();
    float half = Loader::Instance->FadeDuration();
    GM().OpenCalendar();
    Frames(1);
    EXPECT_TRUE(Overlay()->enabled());
    Seconds(half * 0.5f);
    EXPECT_TRUE(SceneIs(Loader::MENU_SCENE)) << "activation is held back during the fade-out";
    float mid = Overlay()->color.a;
    EXPECT_GT(mid, 0.f);
    EXPECT_LT(mid, 1.f);
    ASSERT_TRUE(StepUntil([&] { return SceneIs(Loader::CALENDAR_MENU_SCENE); }, 2 * half));
    // The loader does not wait for the activation: it lands in the first frames of the fade-in.
    EXPECT_GT(Overlay()->color.a, 0.75f) << "the swap happens behind a near-opaque curtain";
    Settle();
    EXPECT_FALSE(Overlay()->enabled());
}

// A finger quick to the new screen is not lost on the curtain: once the fading-in curtain is more
// clear than not, touches pass it. A change begun then still closes the curtain over its own swap,
// and the overtaken fade-in neither lightens nor puts away the curtain of the new change.
TEST_F(GameFlowTest, AHalfClearCurtainLetsTouchesThroughAndANewChangeTakesItOver)
{
    Boot();
    Settle();
    const float half = Loader::Instance->FadeDuration();
    GM().OpenCalendar();
    ASSERT_TRUE(StepUntil([&] { return SceneIs(Loader::CALENDAR_MENU_SCENE); }, 2 * half));
    EXPECT_TRUE(Overlay()->raycastTarget) << "a near-opaque curtain takes the touch";
    ASSERT_TRUE(StepUntil([&] { return Overlay()->color.a < 0.45f; }, half));
    Frames(1);
    EXPECT_TRUE(Overlay()->enabled()) << "still fading in";
    EXPECT_FALSE(Overlay()->raycastTarget) << "the calendar under a half-clear curtain takes the touch";

    GM().GoToMenu();
    Frames(1);
    EXPECT_TRUE(Overlay()->raycastTarget);
    float lowest = 1.f;
    for (int i = 0; i < 12 && SceneIs(Loader::CALENDAR_MENU_SCENE); ++i) {
        Seconds(half / 12);
        EXPECT_TRUE(Overlay()->enabled()) << "the curtain stays up over the swap";
        if (i > 2) lowest = std::min(lowest, Overlay()->color.a);
    }
    EXPECT_GT(lowest, 0.2f) << "only the new fade-out moves the curtain";
    ASSERT_TRUE(StepUntil([&] { return SceneIs(Loader::MENU_SCENE); }, 2 * half));
    Settle();
    EXPECT_FALSE(Overlay()->enabled());
    EXPECT_EQ(GM().State(), GS::Menu);
}

// Leaving for the menu while the removal reward waits for its choice leaves no removal behind: the
// deck viewer is out of its removal mode and nothing holds the next draft.
TEST_F(GameFlowTest, TheMenuLeavesNoCardRemovalBehind)
{
    Boot();
    Settle();
    auto& progression = *ProgressionSystem::Instance;
    progression.BeginNewRun();
    GM().BeginCombatRoutine();
    Settle();
    for (const auto& reward : progression.RewardDraftDeck().GetAvailableCards())
        if (reward->SpecialReward == Quorvane::Deck::Card::Reward::RemoveCard) progression.ApplySpecialReward(reward);
    auto* viewer = Quorvane::DisplayDeckManager::Instance.Get();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(viewer->IsCardRemoval());
    GM().GoToMenu();
    Settle();
    EXPECT_FALSE(viewer->IsCardRemoval());
    EXPECT_FALSE(viewer->IsDisplayingDeck());
    EXPECT_FALSE(progression.RemovingCard);
}
