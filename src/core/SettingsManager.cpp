/*
 * Keeps one settings record in memory, loaded in Awake and saved whole by each setter, and runs
 * the panel over it. IsActive(bool) is the hub: it shows or hides the panel, closes the abandon
 * question, pauses or resumes the game and picks the exit button for the current scene. Both exits
 * finish by calling it with false, so leaving also ends the pause.
 */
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
    // Set without notifying and before the listener is added, so loading doesn't write the record
    // straight back.
    _links.RightHandToggle->SetIsOnWithoutNotify(_settings.RightHandMode);
    _links.RightHandToggle->onValueChanged.AddListener([this](bool on) { RightHandMode(on); });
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

bool SettingsManager::IsActive() const { return _links.Panel->activeSelf(); }

void SettingsManager::IsActive(bool value)
{
    _links.Panel->SetActive(value);
    // Runs on opening too, so the panel does not come up with an old question showing.
    KeepPlaying();
    // The game stands still behind the open panel, so nothing of a turn runs on unseen.
    if (auto* pace = GamePace::Instance.Get()) pace->SetPaused(value);
    auto* loader = Quorvane::SceneManager::Instance.Get();
    InBattleScene(loader && loader->IsActiveScene(Quorvane::SceneManager::COMBAT_SCENE));
    InCalendarScene(loader && loader->IsActiveScene(Quorvane::SceneManager::CALENDAR_MENU_SCENE));
}

void SettingsManager::SetGearActive(bool isActive)
{
    _links.Gear->SetActive(isActive);
}

void SettingsManager::InBattleScene(bool isInBattle)
{
    // Returning early leaves the buttons alone, so the battle and calendar calls in IsActive don't
    // undo each other.
    if (!isInBattle) return;
    _links.AbandonRun->SetActive(!IsFinalVictory);
    _links.GoToMenu->SetActive(IsFinalVictory);
}

void SettingsManager::InCalendarScene(bool isInCalendar)
{
    if (!isInCalendar) return;
    _links.GoToMenu->SetActive(true);
    _links.AbandonRun->SetActive(false);
}

void SettingsManager::GoToMenu()
{
    _links.AbandonRun->SetActive(false);
    if (auto* game = GameManager::Instance.Get()) game->GoToMenu();
    IsActive(false);
}

void SettingsManager::AskAbandonRun()
{
    _links.AbandonConfirm->SetActive(true);
}

void SettingsManager::KeepPlaying()
{
    _links.AbandonConfirm->SetActive(false);
}

bool SettingsManager::IsAskingToAbandon() const { return _links.AbandonConfirm->activeSelf(); }

void SettingsManager::AbandonRun()
{
    _links.AbandonRun->SetActive(false);
    if (auto* progression = Progression::ProgressionSystem::Instance.Get()) {
        // Counted before ClearProgression, which does the storing; the other way round the new
        // count would miss that save.
        progression->CountRunEnding(Progression::ProgressionSystem::RunEnding::Abandoned);
        progression->ClearProgression(); // stores the emptied run and the counters
    }
    if (auto* game = GameManager::Instance.Get()) game->GoToMenu();
    IsActive(false);
}

} // namespace Quorvane::Core
