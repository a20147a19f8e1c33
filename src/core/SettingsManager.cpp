#include "core/SettingsManager.h"

#include "progression/SaveManager.h"

namespace Quorvane::Core {

void SettingsManager::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    _settings = Progression::SaveManager::LoadFromSave<Progression::Settings>();
}

void SettingsManager::SetGearActive(bool isActive)
{
    if (_gear) _gear->SetActive(isActive);
}

void SettingsManager::InBattleScene(bool isInBattle)
{
    if (!isInBattle) return;
    if (_abandonRun) _abandonRun->SetActive(!IsFinalVictory);
    if (_goToMenu) _goToMenu->SetActive(IsFinalVictory);
}

void SettingsManager::InCalendarScene(bool isInCalendar)
{
    if (!isInCalendar) return;
    if (_goToMenu) _goToMenu->SetActive(true);
    if (_abandonRun) _abandonRun->SetActive(false);
}

} // namespace Quorvane::Core
