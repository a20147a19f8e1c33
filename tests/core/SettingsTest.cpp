// The settings panel on the real scenes: its way out by scene and after the final victory, what each
// way out does to the run and the counters, and the settings stored the moment they change.
#include "../menu/MenusFixture.h"
#include "combat/TurnSystem.h"
#include "combat/characters/Player.h"
#include "core/Accessibility.h"
#include "core/GamePace.h"
#include "core/SettingsManager.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/PrefsStore.h"
#include "progression/AccessSettings.h"
#include "progression/GameSpeedSetting.h"
#include "scenes/CombatScene.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Settings.h"
#include "scenes/MenuScene.h"
#include "summon/MinigameManager.h"
#include "summon/RuneMinigame.h"

using Quorvane::Combat::TurnSystem;
using Quorvane::Core::Accessibility;
using Quorvane::Core::GamePace;
using Quorvane::Progression::ReducedMotionSetting;
using Quorvane::Progression::TextSizeSetting;
using Quorvane::Core::SettingsManager;
using Quorvane::Progression::GameSpeedSetting;
using Quorvane::Core::VolumeMixerSettings;
using Quorvane::Progression::PersistentSaveInfo;
using Quorvane::Progression::SaveManager;
using Quorvane::Progression::Settings;
using Quorvane::Scenes::MenuScene;

namespace {

// Shortcuts to the settings panel on top of the menu fixture. The two way-out queries ask what is
// shown on screen, not what the panel holds, so a button that exists but is hidden counts as
// absent.
class SettingsTest : public MenusTest {
protected:
    // Dereferences the singleton, so the tests reach for it after BootAndSettle.
    SettingsManager& Panel() { return *SettingsManager::Instance; }
    bool AbandonShown() { return Shown(MenuScene::AbandonRunButtonName); }
    bool MenuShown() { return Shown(MenuScene::GoToMenuButtonName); }
    // A failed ASSERT here returns from this helper alone; the calling test carries on with its
    // next line.
    void OpenPanel()
    {
        ASSERT_TRUE(Shown(MenuScene::GearName));
        TapObject(MenuScene::GearName);
        ASSERT_TRUE(Panel().IsActive());
    }
};

// One panel serves each scene with a different way out: none on the main menu, where the gear
// itself is missing, the menu button on the calendar, and the abandon button in a fight.
TEST_F(SettingsTest, TheWayOutFollowsTheScene)
{
    BootAndSettle();
    EXPECT_FALSE(Shown(MenuScene::GearName)) << "no gear on the main menu";
    OpenCalendarOnDay(2);
    OpenPanel();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(AbandonShown());
    TapObject(MenuScene::CloseSettingsButtonName);
    EXPECT_FALSE(Panel().IsActive());

    OpenFight();
    OpenPanel();
    EXPECT_TRUE(AbandonShown());
    EXPECT_FALSE(MenuShown());
    TapObject(MenuScene::GearName); // the gear closes it too
    EXPECT_FALSE(Panel().IsActive());

    // After the final victory the run is already emptied: the fight's panel offers the menu, and
    // using it touches no counter.
    Panel().IsFinalVictory = true;
    Run().ClearProgression();
    // Copied after the run is emptied, so whatever ClearProgression does to the counters is
    // outside the comparison and a later difference can come from the menu button alone.
    const PersistentSaveInfo before = Run().PersistentSave();
    OpenPanel();
    EXPECT_FALSE(AbandonShown());
    EXPECT_TRUE(MenuShown());
    TapObject(MenuScene::GoToMenuButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);
    EXPECT_FALSE(Panel().IsActive());
    // Compares the whole record, so a change to a counter this test does not name fails too.
    EXPECT_EQ(Run().PersistentSave(), before);
    EXPECT_FALSE(Shown(MenuScene::GearName));
}

// The day tells the two ways out apart: 2 is still there after going to the menu, while 0 marks an
// emptied run. The Continue button must agree, usable in the first case and not in the second.
TEST_F(SettingsTest, GoingToTheMenuKeepsTheRunAndAbandoningEndsIt)
{
    BootAndSettle();
    OpenCalendarOnDay(2);
    OpenPanel();
    TapObject(MenuScene::GoToMenuButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);
    EXPECT_EQ(Run().SaveState().Day, 2) << "the run waits to be continued";
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 0);
    ASSERT_TRUE(ButtonNamed("Continue Button")->interactable);

    TapObject("Continue Button");
    Settle();
    OpenFight();
    OpenPanel();
    TapObject(MenuScene::AbandonRunButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Combat) << "Abandon Run only asks";
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 0);
    // Backing out has to undo the question and nothing else: the panel stays open, and the second
    // tap on Abandon Run must be able to ask again.
    TapObject(MenuScene::KeepPlayingButtonName);
    EXPECT_TRUE(Panel().IsActive()) << "keeping on leaves the panel open";
    EXPECT_FALSE(Panel().IsAskingToAbandon());
    TapObject(MenuScene::AbandonRunButtonName);
    TapObject(MenuScene::ConfirmAbandonButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 1);
    // Read back through the save manager as well as from memory, since a count raised in memory
    // alone would be lost when the game closes.
    EXPECT_EQ(SaveManager::LoadFromSave<PersistentSaveInfo>().AbandonedRuns, 1);
    EXPECT_EQ(Run().SaveState().Day, 0);
    EXPECT_EQ(SaveManager::LoadFromSave<Quorvane::Progression::Save>().Day, 0) << "the emptied run is stored";
    EXPECT_FALSE(ButtonNamed("Continue Button")->interactable);
}

TEST_F(SettingsTest, StoredSettingsShowOnTheWidgetsAndEveryChangeIsStoredAtOnce)
{
    // Saved before the boot, so the widgets can have these values from loading alone. The three
    // levels differ from each other, which shows up a slider tied to the wrong channel.
    SaveManager::Save(Settings(VolumeMixerSettings(0.5f, 0.8f, 0.25f), false));
    BootAndSettle();
    OpenCalendarOnDay(1);
    OpenPanel();
    auto* toggle = Object(MenuScene::RightHandToggleName)->GetComponent<engine::Toggle>();
    auto* master = Object("Master Volume Slider")->GetComponent<engine::Slider>();
    auto* music = Object("Music Volume Slider")->GetComponent<engine::Slider>();
    auto* effects = Object("Sound Effects Volume Slider")->GetComponent<engine::Slider>();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(Panel().RightHandMode());
    EXPECT_FLOAT_EQ(master->value(), 0.5f);
    EXPECT_FLOAT_EQ(music->value(), 0.8f);
    EXPECT_FLOAT_EQ(effects->value(), 0.25f);
    // Filling a slider from the record could itself report a change; the stored record must still
    // equal the one saved before the boot.
    EXPECT_EQ(SaveManager::LoadFromSave<Settings>(), Settings(VolumeMixerSettings(0.5f, 0.8f, 0.25f), false))
        << "showing the stored levels writes nothing new";

    TapObject(MenuScene::RightHandToggleName);
    EXPECT_TRUE(Panel().RightHandMode());
    EXPECT_TRUE(SaveManager::LoadFromSave<Settings>().RightHandMode);

    // Set on the widget rather than by a tap, which gives an exact level to compare.
    music->SetValue(0.4f);
    EXPECT_FLOAT_EQ(Panel().VolumeSettings().Music, 0.4f);
    EXPECT_FLOAT_EQ(SaveManager::LoadFromSave<Settings>().AudioSettings.Music, 0.4f);
    master->SetValue(1.f);
    effects->SetValue(0.f);
    const VolumeMixerSettings stored = SaveManager::LoadFromSave<Settings>().AudioSettings;
    // The whole mixer is compared after three separate changes: each slider has to keep what the
    // others stored, so the music level is still 0.4 once master and effects have moved.
    EXPECT_EQ(stored, VolumeMixerSettings(1.f, 0.4f, 0.f));
    // With the master level at 1 the scaled music level equals the plain one.
    EXPECT_FLOAT_EQ(stored.ScaledMusic(), 0.4f);
}

} // namespace

// Stops a fight in the middle of the enemy's turn, lets five seconds go by with the panel open,
// and expects phase, health and both game clocks to be where they were. Closing the panel must
// then let the same turn run out.
TEST_F(SettingsTest, TheOpenPanelHoldsTheEnemysTurnStillAndClosingItGoesOnFromThere)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    OpenFight();
    auto* turns = engine::FindObjectOfType<TurnSystem>();
    auto* player = engine::FindObjectOfType<Quorvane::Combat::CharacterSystem::Player>();
    // The phase, the player's own wait and the button have to agree before the tap, or it could
    // land on a button that does not take it yet. The lookup result is tested before it is used,
    // as the button may not be found.
    ASSERT_TRUE(StepUntil([&] {
        auto* endTurn = ButtonNamed(Quorvane::Scenes::CombatScene::EndTurnButtonName);
        return turns->Phase() == TurnSystem::TurnPhase::Play && player->IsAwaitingEndOfTurn() && endTurn && endTurn->gameObject()->activeInHierarchy() &&
               endTurn->IsInteractable();
    }, 5.f));
    TapObject(Quorvane::Scenes::CombatScene::EndTurnButtonName);
    ASSERT_TRUE(StepUntil([&] { return turns->Phase() == TurnSystem::TurnPhase::EnemyTurn; }, 3.f));
    // Moves a little way into the turn, so the panel interrupts something already under way.
    Seconds(0.3f);

    OpenPanel();
    // Taken after the panel is open. The clocks are compared exactly further down, without a
    // tolerance, because a clock that stands still adds nothing that could be rounded.
    const double gameTime = engine::Time::GameTimeD(), realTime = engine::Time::RealTimeD();
    const int health = player->CurrentHealth();
    Seconds(5.f);
    EXPECT_EQ(turns->Phase(), TurnSystem::TurnPhase::EnemyTurn);
    EXPECT_EQ(player->CurrentHealth(), health);
    EXPECT_EQ(engine::Time::GameTimeD(), gameTime) << "no scaled wait or tween moves";
    EXPECT_EQ(engine::Time::RealTimeD(), realTime) << "nor a real-time wait of the rules";

    TapObject(MenuScene::CloseSettingsButtonName);
    EXPECT_FALSE(GamePace::Instance->Paused());
    EXPECT_TRUE(StepUntil([&] { return turns->Phase() == TurnSystem::TurnPhase::Play; }, 10.f))
        << "the enemy's turn runs on to the player's";
}

TEST_F(SettingsTest, TheGameSpeedIsStoredUnderItsOwnKeyAndRunsTheClocksFaster)
{
    BootAndSettle();
    OpenCalendarOnDay(1);
    // The raw text is kept, not the loaded values, so even a rewrite with a different layout would
    // be noticed.
    const std::string settingsBefore = engine::PrefsStore::GetString("Settings");
    OpenPanel();
    TapObject(MenuScene::GameSpeedButtonName(3));
    EXPECT_EQ(GamePace::Instance->Speed(), 3);
    EXPECT_EQ(SaveManager::LoadFromSave<GameSpeedSetting>().Speed, 3);
    EXPECT_EQ(engine::PrefsStore::GetString("Settings"), settingsBefore) << "the settings record keeps its text";
    TapObject(MenuScene::CloseSettingsButtonName);

    // The starting points are read once the panel is closed, since an open panel holds the game
    // clocks. Each clock is then measured against what the wall clock really gained: if that is
    // 1.01 s, both must have gained 3.03 s, to within a thousandth.
    const double wall = engine::Time::WallTimeD(), game = engine::Time::GameTimeD(), real = engine::Time::RealTimeD();
    Seconds(1.f);
    EXPECT_NEAR(engine::Time::GameTimeD() - game, 3.0 * (engine::Time::WallTimeD() - wall), 1e-3);
    EXPECT_NEAR(engine::Time::RealTimeD() - real, 3.0 * (engine::Time::WallTimeD() - wall), 1e-3);
}

// A rune's marks come and go at the pace a finger can follow: at 3x the game runs at one times while
// the rune is traced, and at its chosen speed again once the rune has ended or been taken away.
TEST_F(SettingsTest, ARuneIsTracedAtOneTimesWhateverTheGameSpeed)
{
    BootAndSettle();
    // Set on the pace object itself; the buttons of the panel have their own test above.
    GamePace::Instance->SetSpeed(3);
    OpenCalendarOnDay(1);
    OpenFight();
    auto* minigames = engine::FindObjectOfType<Quorvane::MinigameManager>(true);
    ASSERT_NE(minigames, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 3.f);
    using Quorvane::Deck::Card::EffectType;
    // No frame runs between this call and the next pace check, so starting the rune has to slow
    // the game down within the call. The callback ignores its result, as the score plays no part
    // here.
    Quorvane::RuneMinigame* rune = minigames->BeginMinigame(EffectType::Summon_Attack, [](int) {});
    ASSERT_NE(rune, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 1.f);
    ASSERT_TRUE(StepUntil([rune] { return rune->HasEnded(); }, 30.f)) << "untouched, every mark expires";
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 3.f);
    // The chosen speed was never lowered, just the pace in force; that is what lets the game
    // return to 3 without remembering it elsewhere.
    EXPECT_EQ(GamePace::Instance->Speed(), 3);

    rune = minigames->BeginMinigame(EffectType::Summon_Defense, [](int) {});
    ASSERT_NE(rune, nullptr);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 1.f);
    // This rune never reaches its end, so the pace has to come back through its removal. Two
    // frames give the destruction time to take effect.
    engine::Destroy(rune->gameObject());
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 3.f) << "a rune taken away mid-trace";
}

// The text size and reduced motion each live under a key of their own; a stored choice shows on the
// panel and is in force from the start, and every tap is in force and stored at once.
TEST_F(SettingsTest, TheTextSizeAndReducedMotionAreStoredUnderTheirOwnKeysAndTakeEffectAtOnce)
{
    // Both records are saved before the boot, which makes the first checks prove that the game
    // applies them on its own, before any panel has been opened.
    TextSizeSetting large;
    large.Size = TextSizeSetting::Large;
    SaveManager::Save(large);
    ReducedMotionSetting motion;
    motion.On = true;
    SaveManager::Save(motion);
    BootAndSettle();
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.2f) << "the stored size is in force from the start";
    EXPECT_TRUE(Accessibility::ReducedMotion());
    OpenCalendarOnDay(1);
    const std::string settingsBefore = engine::PrefsStore::GetString("Settings");
    OpenPanel();
    auto* toggle = Object(MenuScene::ReducedMotionToggleName)->GetComponent<engine::Toggle>();
    EXPECT_TRUE(toggle->isOn());
    // Looks the button up anew at each call, so the same lambda reads the tint before and after a
    // tap. White stands for a size that is not chosen.
    auto tint = [&](int size) {
        return Object(MenuScene::TextSizeButtonName(size))->GetComponent<engine::Image>()->color;
    };
    EXPECT_NE(tint(TextSizeSetting::Large), engine::Color::White()) << "the size in force is lit";
    EXPECT_EQ(tint(TextSizeSetting::Largest), engine::Color::White());

    TapObject(MenuScene::TextSizeButtonName(TextSizeSetting::Largest));
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.4f);
    EXPECT_EQ(SaveManager::LoadFromSave<TextSizeSetting>().Size, TextSizeSetting::Largest);
    // Choosing a size must also put out the one lit before, or two would look chosen at once.
    EXPECT_EQ(tint(TextSizeSetting::Large), engine::Color::White());
    TapObject(MenuScene::ReducedMotionToggleName);
    EXPECT_FALSE(Accessibility::ReducedMotion());
    EXPECT_FALSE(SaveManager::LoadFromSave<ReducedMotionSetting>().On);
    TapObject(MenuScene::TextSizeButtonName(TextSizeSetting::Normal));
    EXPECT_FLOAT_EQ(engine::Label::TextScale(), 1.f);
    EXPECT_EQ(engine::PrefsStore::GetString("Settings"), settingsBefore) << "the settings record keeps its text";
    // Literal text pins the stored form: a renamed or added field fails here even if loading would
    // still cope with it. Normal is stored as 0.
    EXPECT_EQ(engine::PrefsStore::GetString("TextSize"), R"({"Size":0})");
    EXPECT_EQ(engine::PrefsStore::GetString("ReducedMotion"), R"({"On":false})");
}

TEST(TextSizeSettingTest, AStoredSizeOutsideTheOfferedOnesShowsNormal)
{
    // 0, 1 and 2 are the offered sizes. 3 and -1 lie just outside either end, and the largest int
    // shows that a wild value also falls back to a scale of 1 instead of being clamped to Largest.
    const struct {
        int stored;
        float scale;
    } cases[] = {{0, 1.f}, {1, 1.2f}, {2, 1.4f}, {3, 1.f}, {-1, 1.f}, {2147483647, 1.f}};
    for (const auto& c : cases) {
        TextSizeSetting setting;
        setting.Size = c.stored;
        EXPECT_FLOAT_EQ(setting.Scale(), c.scale) << c.stored;
    }
}

TEST(GameSpeedSettingTest, AStoredSpeedOutsideTheOfferedOnesPlaysAtOneTimes)
{
    // The offered speeds are 1 to 3 and play as stored. Anything else plays at 1, so 4 does not
    // become 3 and a negative speed cannot run the game backwards.
    const struct {
        int stored, played;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 1}, {4, 1}, {-7, 1}, {2147483647, 1}};
    for (const auto& c : cases) {
        GameSpeedSetting setting;
        setting.Speed = c.stored;
        EXPECT_EQ(setting.Effective(), c.played) << c.stored;
    }
}

// The same fight, from the same seed, played by ending every turn until the client wins: at 3× it
// lasts about a third of the wall time and ends the same way.
TEST_F(SettingsTest, AFightAtThreeTimesTakesAThirdOfTheTimeAndEndsTheSame)
{
    // What one fight leaves behind for comparison: its length on the wall clock, how often End
    // Turn was tapped, and the player's health when the loop stopped.
    struct Outcome {
        double wallSeconds;
        int turns;
        int health;
    };
    // Plays one whole fight at the given speed. Seeding comes before the boot, so both fights draw
    // the same random numbers from the first one on and differ in speed alone.
    auto play = [&](int speed) {
        engine::Random::Seed(78); // a day-1 client that lasts long enough for the unscaled entrance not to dominate
        BootAndSettle();
        GamePace::Instance->SetSpeed(speed);
        OpenCalendarOnDay(1);
        OpenFight();
        auto* turns = engine::FindObjectOfType<TurnSystem>();
        auto* player = engine::FindObjectOfType<Quorvane::Combat::CharacterSystem::Player>();
        const double start = engine::Time::WallTimeD();
        int ended = 0;
        // The limit of 600 wall seconds keeps a fight that never ends from hanging the test; the
        // health check after the two fights then fails for it.
        while (player->CurrentHealth() > 0 && engine::Time::WallTimeD() - start < 600.0) {
            auto* endTurn = ButtonNamed(Quorvane::Scenes::CombatScene::EndTurnButtonName);
            if (turns->Phase() == TurnSystem::TurnPhase::Play && player->IsAwaitingEndOfTurn() && endTurn &&
                endTurn->gameObject()->activeInHierarchy() && endTurn->IsInteractable()) {
                TapObject(Quorvane::Scenes::CombatScene::EndTurnButtonName);
                ++ended;
            } else {
                // Nothing to tap yet, so a single frame passes and the conditions are looked at
                // again.
                Frames(1);
            }
        }
        return Outcome{engine::Time::WallTimeD() - start, ended, player->CurrentHealth()};
    };
    const Outcome normal = play(1);
    // The second fight needs a game of its own, so the fixture is taken down and set up by hand.
    // The framework's own teardown afterwards closes this second game.
    TearDown();
    SetUp();
    const Outcome fast = play(3);
    // Fatal, because a player still alive means the time limit cut the fight short and its
    // duration says nothing.
    ASSERT_LE(normal.health, 0) << "the client wins a fight the player never plays";
    EXPECT_GT(normal.turns, 1);
    EXPECT_EQ(fast.turns, normal.turns);
    EXPECT_EQ(fast.health, normal.health);
    // Parts of a fight that do not speed up pull the ratio away from a third, hence the allowance:
    // if the normal fight takes 90 s, the fast one may take from 25.5 to 34.5 s.
    EXPECT_NEAR(fast.wallSeconds / normal.wallSeconds, 1.0 / 3.0, 0.05)
        << normal.wallSeconds << " s at 1x, " << fast.wallSeconds << " s at 3x";
}

// Follows one finger through press, hold and release, with a frame after each step so that the
// input is seen. The skip needs a press that begins while the window is open, and it ends with the
// window.
TEST_F(SettingsTest, ATapInASummonsWaitHurriesItOnUntilTheNextStepThatNeedsThePlayer)
{
    BootAndSettle();
    using K = engine::Input::Event::Kind;
    const engine::Vec2 middle = engine::Input::ScreenSize() * 0.5f;
    // A finger still down from the rune when the wait begins is not a tap.
    engine::Input::Push({K::Down, middle});
    Frames(1);
    // The press was seen one frame earlier, so during the next three frames the finger is merely
    // held and the pace must not change.
    GamePace::OpenSkipWindow();
    Frames(3);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 1.f);
    // Released and pressed again with a frame between, which turns the held finger into a fresh
    // tap.
    engine::Input::Push({K::Up, middle});
    Frames(1);
    engine::Input::Push({K::Down, middle});
    Frames(1);
    EXPECT_TRUE(GamePace::Instance->Skipping());
    EXPECT_FLOAT_EQ(engine::Time::Pace(), GamePace::SkipPace);
    engine::Input::Push({K::Up, middle});
    // Closing the window has to end the skip by itself, without waiting for another tap.
    GamePace::CloseSkipWindow();
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 1.f) << "the rune or the hand is back at the player's speed";
    engine::Input::Push({K::Down, middle});
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::Pace(), 1.f) << "a tap outside the wait hurries nothing";
    engine::Input::Push({K::Up, middle});
    Frames(1);
}
