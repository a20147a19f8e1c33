#include "progression/NextEnemy.h"

#include "core/SceneManager.h"
#include "engine/core/Log.h"

namespace Quorvane {

void NextEnemy::GoToNextEnemy()
{
    auto* loader = SceneManager::Instance.Get();
    if (!loader) {
        engine::Log::Error("NextEnemy: there is no scene loader to load the fight");
        return;
    }
    // The load runs on the loader, which outlives every scene: run on this component, it would die
    // with this button's scene between the fade-out and the fade-in and leave the curtain closed.
    loader->StartRoutine(loader->LoadSceneAsync(SceneManager::COMBAT_SCENE));
}

} // namespace Quorvane
