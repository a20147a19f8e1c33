/*
 * Opens the calendar between fights: it settles the run's pose card, then lays out the drawn
 * enemies as days and enables today's. The opening is a coroutine because the pose choice waits
 * for the player, and the days are laid out only once that wait is over.
 */
#include "progression/calendar/CalendarManager.h"

#include <string>

#include "core/GameManager.h"
#include "engine/core/Log.h"
#include "engine/ui/UI.h"
#include "hand/DisplayDeckManager.h"
#include "progression/ProgressionSystem.h"
#include "progression/calendar/CalendarOption.h"

namespace Quorvane::Progression::Calendar {

void CalendarManager::Start() { StartRoutine(Opening()); }

engine::Routine CalendarManager::Opening()
{
    _progression = ProgressionSystem::Instance.Get();
    ProgressionSystem* progression = _progression.Get();
    if (!progression) {
        engine::Log::Error("CalendarManager: there is no run progression to show");
        co_return;
    }
    _enemies = progression->EnemySequence();

    if (!progression->HasChosenPoseCard()) {
        if (progression->PersistentSave().HasTotalRuns()) {
            // Reached only when earlier runs are on record; otherwise the null choice below
            // settles the matter without a wait.
            DisplayPoseDraft(true);
            // The choice's confirmation gives the player a pose card; a lost progression ends the wait.
            co_await engine::WaitUntil([this] { return !_progression || _progression->HasChosenPoseCard(); });
            // The system may have gone away during the wait, so the pointer taken before it must
            // not be used again.
            progression = _progression.Get();
            if (!progression) co_return;
        } else {
            // The very first run offers no choice: every pose card may turn up in the drafts instead.
            progression->SelectInitialPoseCard(nullptr);
        }
    }

    if (auto* viewer = DisplayDeckManager::Instance.Get()) viewer->DisplayButtonActive(true);
    _links.GoToWork->SetActive(true);
    LayOutDays();
    // Set last, so it stays unset if the opening ends early.
    _ready = true;
}

void CalendarManager::LayOutDays()
{
    const int n = static_cast<int>(_enemies.size());
    if (n < 1) return; // no run under way: every day stays hidden
    const int options = static_cast<int>(_links.Options.size());
    // Checked before any day is touched, since both the loop and today's entry index Options by
    // enemy position.
    if (options < n) {
        engine::Log::Error("CalendarManager: " + std::to_string(n) + " enemies drawn but only " +
                           std::to_string(options) + " days in the calendar");
        return;
    }
    // The last enemy is today's and the ones before it are beaten. With n = 3, day 0 is marked
    // completed at once, day 1 goes through MarkCompleted as the latest win, and index 2 is today.
    // With n = 1 the loop does not run.
    for (int i = 0; i <= n - 2; ++i) {
        CalendarOption* option = _links.Options[static_cast<size_t>(i)].Get();
        if (!option) continue;
        option->Enemy(_enemies[static_cast<size_t>(i)]);
        option->RevealEnemyInstantaneous();
        if (i < n - 2)
            option->MarkCompletedInstantaneous();
        else
            option->MarkCompleted(0.f); // the fight just won
    }
    if (CalendarOption* today = _links.Options[static_cast<size_t>(n - 1)].Get()) {
        today->Enemy(_progression ? _progression->CurrentEnemy() : _enemies.back());
        // On the first day no win is being marked, so the reveal needs no delay.
        today->RevealEnemy(n < 2 ? 0.f : _delay);
        today->EnableButton();
    }
}

void CalendarManager::GoToWork()
{
    if (auto* game = Core::GameManager::Instance.Get()) game->BeginCombatRoutine();
}

void CalendarManager::DisplayPoseDraft(bool shouldDisplay)
{
    _links.PoseDraft->SetEnabled(shouldDisplay);
}

} // namespace Quorvane::Progression::Calendar
