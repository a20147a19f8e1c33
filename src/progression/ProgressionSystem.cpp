#include "progression/ProgressionSystem.h"

#include "engine/core/Log.h"
#include "progression/SaveManager.h"

namespace Quorvane::Progression {

void ProgressionSystem::Awake()
{
    if (Instance && Instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void ProgressionSystem::Initialize()
{
    _saveState = SaveManager::LoadFromSave<Save>();
    _persistentSave = SaveManager::LoadFromSave<PersistentSaveInfo>();
    _highscores = SaveManager::LoadFromSave<Quorvane::Progression::Highscores>();
}

void ProgressionSystem::BeginNewRun()
{
    ClearProgression();
    NextEnemy();
}

void ProgressionSystem::ClearProgression()
{
    _saveState = Save::Default();
    SaveManager::Save(_saveState);
    SaveManager::Save(_persistentSave);
}

void ProgressionSystem::NextEnemy()
{
    if (_saveState.Day == 5) {
        engine::Log::Info("Player has beat the game! Resetting progress...");
        return;
    }
    _saveState.Day += 1;
    SaveManager::Save(_saveState);
}

} // namespace Quorvane::Progression
