#include "core/SettingsManager.h"

#include "core/GameManager.h"
#include "core/GamePace.h"
#include "core/SceneManager.h"
#include "engine/core/Saturating.h"
#include "engine/ui/Toggle.h"
#include "progression/ProgressionSystem.h"
#include "progression/SaveManager.h"

namespace Quorvane::Core {

void SettingsManager::Awake()
{
    if (!ClaimInstance()) return;
    _settings = Progression::SaveManager::LoadFromSave<Progression::Settings>();
    if (auto* toggle = _rightHandToggle.Get()) {
        toggle->SetIsOnWithoutNotify(_settings.RightHandMode);
        toggle->onValueChanged.AddListener([this](bool on) { RightHandMode(on); });
    }
}

void SettingsManager::VolumeSettings(VolumeMixerSettings value)
{
    _settings.AudioSettings = value;
    Progression::SaveManager::Save(_settings);
}

void SettingsManager::RightHandMode(bool value)
{
    _settings.RightHandMode = value;
    Progression::SaveManager::Save(_settings);
}

bool SettingsManager::IsActive() const { return _panel && _panel->activeSelf(); }

void SettingsManager::IsActive(bool value)
{
    if (auto* panel = _panel.Get()) panel->SetActive(value);
    KeepPlaying();
    // The game stands still behind the open panel, so nothing of a turn runs on unseen.
    if (auto* pace = GamePace::Instance.Get()) pace->SetPaused(value);
    auto* loader = Quorvane::SceneManager::Instance.Get();
    InBattleScene(loader && loader->IsActiveScene(Quorvane::SceneManager::COMBAT_SCENE));
    InCalendarScene(loader && loader->IsActiveScene(Quorvane::SceneManager::CALENDAR_MENU_SCENE));
}

void SettingsManager::SetGearActive(bool isActive)
{
    if (auto* gear = _gear.Get()) gear->SetActive(isActive);
}

void SettingsManager::InBattleScene(bool isInBattle)
{
    if (!isInBattle) return;
    if (auto* button = _abandonRun.Get()) button->SetActive(!IsFinalVictory);
    if (auto* button = _goToMenu.Get()) button->SetActive(IsFinalVictory);
}

void SettingsManager::InCalendarScene(bool isInCalendar)
{
    if (!isInCalendar) return;
    if (auto* button = _goToMenu.Get()) button->SetActive(true);
    if (auto* button = _abandonRun.Get()) button->SetActive(false);
}

void SettingsManager::GoToMenu()
{
    if (auto* button = _abandonRun.Get()) button->SetActive(false);
    if (auto* game = GameManager::Instance.Get()) game->GoToMenu();
    IsActive(false);
}

void SettingsManager::AskAbandonRun()
{
    if (auto* confirm = _abandonConfirm.Get()) confirm->SetActive(true);
}

void SettingsManager::KeepPlaying()
{
    if (auto* confirm = _abandonConfirm.Get()) confirm->SetActive(false);
}

bool SettingsManager::IsAskingToAbandon() const { return _abandonConfirm && _abandonConfirm->activeSelf(); }

void SettingsManager::AbandonRun()
{
    if (auto* button = _abandonRun.Get()) button->SetActive(false);
    if (auto* progression = Progression::ProgressionSystem::Instance.Get()) {
        engine::AddSaturating(progression->PersistentSave().AbandonedRuns, 1);
        progression->ClearProgression(); // stores the emptied run and the counters
    }
    if (auto* game = GameManager::Instance.Get()) game->GoToMenu();
    IsActive(false);
}

} // namespace Quorvane::Core
