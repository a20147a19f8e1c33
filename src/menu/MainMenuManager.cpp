#include "menu/MainMenuManager.h"

#include "analytics/AnalyticsEvents.h"
#include "core/GameManager.h"
#include "engine/core/Saturating.h"
#include "engine/ui/UI.h"
#include "progression/ProgressionSystem.h"

namespace Quorvane {

using Progression::ProgressionSystem;

void MainMenuManager::Start()
{
    _progression = ProgressionSystem::Instance.Get();
    ProgressionSystem* progression = _progression.Get();
    _links.Continue->interactable = progression && progression->SaveState().Day > 0;
    _links.HighScoreButton->interactable = progression && progression->Highscores().IsScoreValid();
}

void MainMenuManager::ContinueGame()
{
    AnalyticsEvents::ContinuedRun();
    auto* game = Core::GameManager::Instance.Get();
    if (!game) return;
    // A fight left by closing or killing the game goes on where its turn began, or at its draft
    // when it was won.
    const ProgressionSystem* progression = _progression.Get();
    if (progression && (progression->ResumableFight() || progression->PendingDraft()))
        game->BeginCombatRoutine();
    else
        game->OpenCalendar();
}

void MainMenuManager::BeginNewRun()
{
    AnalyticsEvents::StartedNewRun();
    if (auto* progression = _progression.Get() ? _progression.Get() : ProgressionSystem::Instance.Get()) {
        // BeginNewRun empties the run and stores the counters with it.
        if (progression->SaveState().Day > 0) progression->CountRunEnding(ProgressionSystem::RunEnding::Abandoned);
        progression->BeginNewRun();
    }
    if (auto* game = Core::GameManager::Instance.Get()) game->OpenCalendar();
}

void MainMenuManager::MakeHighScoreAvailable()
{
    _links.HighScoreButton->gameObject()->SetActive(true);
}

} // namespace Quorvane
