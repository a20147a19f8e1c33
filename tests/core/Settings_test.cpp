// The settings panel on the real scenes: its way out by scene and after the final victory, what each
// way out does to the run and the counters, and the settings stored the moment they change.
#include "../menu/MenusFixture.h"
#include "core/SettingsManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "progression/PersistentSaveInfo.h"
#include "progression/Settings.h"
#include "scenes/MenuScene.h"

using Quorvane::Core::SettingsManager;
using Quorvane::Core::VolumeMixerSettings;
using Quorvane::Progression::PersistentSaveInfo;
using Quorvane::Progression::SaveManager;
using Quorvane::Progression::Settings;
using Quorvane::Scenes::MenuScene;

namespace {

// Reaches the panel through the buttons a player would use. Whether a way out is offered is read
// from the screen, so the checks hold for what is visible and not for the panel's inner state.
class SettingsTest : public MenusTest {
protected:
    SettingsManager& Panel() { return *SettingsManager::Instance; }
    bool AbandonShown() { return Shown(MenuScene::AbandonRunButtonName); }
    bool MenuShown() { return Shown(MenuScene::GoToMenuButtonName); }
    // Checks the gear before tapping it and the panel after, so a failure tells a missing gear
    // from a tap without effect. The ASSERTs leave this helper, not the test that called it.
    void OpenPanel()
    {
        ASSERT_TRUE(Shown(MenuScene::GearName));
        TapObject(MenuScene::GearName);
        ASSERT_TRUE(Panel().IsActive());
    }
};

TEST_F(SettingsTest, TheWayOutFollowsTheScene)
{
    BootAndSettle();
    EXPECT_FALSE(Shown(MenuScene::GearName)) << "no gear on the main menu";
    // Any day above 0 is a run in progress; the calendar then offers the menu, as the run can wait
    // there.
    OpenCalendarOnDay(2);
    OpenPanel();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(AbandonShown());
    TapObject(MenuScene::CloseSettingsButtonName);
    EXPECT_FALSE(Panel().IsActive());

    // In a fight the offer is reversed, and both buttons are checked so that showing the two
    // together would fail.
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
    // The snapshot follows the emptying of the run, which leaves the menu button as the one step
    // that could alter a counter before the comparison.
    const PersistentSaveInfo before = Run().PersistentSave();
    OpenPanel();
    EXPECT_FALSE(AbandonShown());
    EXPECT_TRUE(MenuShown());
    TapObject(MenuScene::GoToMenuButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);
    EXPECT_FALSE(Panel().IsActive());
    EXPECT_EQ(Run().PersistentSave(), before);
    EXPECT_FALSE(Shown(MenuScene::GearName));
}

TEST_F(SettingsTest, GoingToTheMenuKeepsTheRunAndAbandoningEndsIt)
{
    // Day 2 is a value that a new or emptied run does not have, so finding it again after the trip
    // to the menu proves that the run was kept.
    BootAndSettle();
    OpenCalendarOnDay(2);
    OpenPanel();
    TapObject(MenuScene::GoToMenuButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);
    EXPECT_EQ(Run().SaveState().Day, 2) << "the run waits to be continued";
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 0);
    ASSERT_TRUE(ButtonNamed("Continue Button")->interactable);

    // Takes the run up again from the menu, so the fight below belongs to the same run that was
    // left.
    TapObject("Continue Button");
    Settle();
    OpenFight();
    OpenPanel();
    TapObject(MenuScene::AbandonRunButtonName);
    Settle();
    EXPECT_EQ(Game().State(), GameState::Menu);
    EXPECT_EQ(Run().PersistentSave().AbandonedRuns, 1);
    // The loaded record is checked next to the one in memory, since the two could differ if the
    // save were skipped.
    EXPECT_EQ(SaveManager::LoadFromSave<PersistentSaveInfo>().AbandonedRuns, 1);
    EXPECT_EQ(Run().SaveState().Day, 0);
    EXPECT_EQ(SaveManager::LoadFromSave<Quorvane::Progression::Save>().Day, 0) << "the emptied run is stored";
    EXPECT_FALSE(ButtonNamed("Continue Button")->interactable);
}

TEST_F(SettingsTest, StoredSettingsShowOnTheWidgetsAndEveryChangeIsStoredAtOnce)
{
    // Written ahead of the boot with three different levels and the right-hand mode off, so each
    // widget has a value of its own to show.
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
    // Opening the panel moves the sliders to the stored levels, and that must not alter the
    // record.
    EXPECT_EQ(SaveManager::LoadFromSave<Settings>(), Settings(VolumeMixerSettings(0.5f, 0.8f, 0.25f), false))
        << "showing the stored levels writes nothing new";

    TapObject(MenuScene::RightHandToggleName);
    EXPECT_TRUE(Panel().RightHandMode());
    EXPECT_TRUE(SaveManager::LoadFromSave<Settings>().RightHandMode);

    // Each change is looked up in the store straight away, with no frame and no closing of the
    // panel between, so saving cannot be left for later.
    music->SetValue(0.4f);
    EXPECT_FLOAT_EQ(Panel().VolumeSettings().Music, 0.4f);
    EXPECT_FLOAT_EQ(SaveManager::LoadFromSave<Settings>().AudioSettings.Music, 0.4f);
    master->SetValue(1.f);
    effects->SetValue(0.f);
    const VolumeMixerSettings stored = SaveManager::LoadFromSave<Settings>().AudioSettings;
    // Three changes made one after another must add up: the music level of 0.4 survives the saves
    // made for the other two.
    EXPECT_EQ(stored, VolumeMixerSettings(1.f, 0.4f, 0.f));
    EXPECT_FLOAT_EQ(stored.ScaledMusic(), 0.4f);
}

} // namespace
